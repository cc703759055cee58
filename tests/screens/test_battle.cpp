// The battle on a seeded game with fixed frame steps: entry waves and their clock, the party in
// relays, the three kinds' queues, the equipment texts, pause, the finger, shots and their
// range, damage numbers, the end of a battle (party losses, the lord rule) and escape; the
// pace, the pause while the backpack is open, where the labels stand, whom the skyline shows
// and the mark a fallen fighter leaves.

#include <gtest/gtest.h>

#include "battle/battle.h"
#include "battle/damage_text.h"
#include "battle/defeat.h"
#include "battle/fallen.h"
#include "battle/player_unit.h"
#include "battle/projectile.h"
#include "battle/survivor_unit.h"
#include "battle/unit_labels.h"
#include "battle/zombie_unit.h"
#include "core/events.h"
#include "core/panel_registry.h"
#include "core/random.h"
#include "core/ui.h"
#include "data/fixed.h"
#include "platform/base/settings.h"
#include "platform/device/input.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/hit_box.h"
#include "platform/ui/image.h"
#include "platform/templates/templates.h"
#include "platform/ui/text.h"
#include "core/format.h"
#include "screens/base/main_screen.h"
#include "slot_fixture.h"
#include "world/card.h"
#include "world/location.h"

namespace 测试 {
namespace {

constexpr float 帧 = 0.05f;  // fixed frame step

class 战斗测试 : public 存档测试 {
 protected:
  void SetUp() override {
    存档测试::SetUp();
    驱动.setDt(帧);
    随机源::全局().设种子(7);
    p->_生命 = p->生命上限 = 100000;  // nobody dies unless a test wants it
    z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    驱动.frames(1);
  }

  // A zombie record far from dying, slow enough to stay where it entered for a while.
  static std::shared_ptr<::僵尸> 新僵尸(int 血 = 1000, int 移速 = 0) {
    auto r = std::make_shared<::僵尸>();
    r->名字 = "测试尸";
    r->等级 = 1;
    r->血量 = r->血量上限 = 血;
    r->伤害 = 3;
    r->移速 = 移速;
    r->射程 = 100;
    r->飞行速度 = 600;
    return r;
  }
  void 尸潮(int 数量, bool 领主 = false) {
    auto h = std::make_shared<据点>();
    h->类型 = 领主 ? 据点类型::领主尸潮 : 据点类型::尸潮;
    for (int i = 0; i < 数量; ++i) h->僵尸列表.push_back(新僵尸());
    if (领主) {
      h->存在领主 = true;
      h->尸潮领主 = 新僵尸();
      h->尸潮领主->名字 = "尸王";
      h->领主索引 = 91;
    }
    p->遭遇尸潮 = h;
  }
  // A location the player stands in, its ground floor holding these cards.
  据点::楼层& 当前楼层() {
    auto j = std::make_shared<据点>();
    j->索引 = 77;
    j->据点内卡牌.insert(0, 据点::楼层{});
    p->据点列表.insert_or_assign(77, j);
    p->玩家所在据点索引 = 77;
    p->主页类型 = 主页类型::据点内;
    return j->据点内卡牌.at(0);
  }
  static std::shared_ptr<npc> 幸存者(int 血 = 1000) {
    auto n = std::make_shared<npc>(1);
    n->血量 = n->血量上限 = 血;
    n->移速 = 0;
    return n;
  }
  战斗& 开战(int 类型) {
    b = 打开面板<战斗>(战斗::模板, *UI::单例().战斗父级.get());
    b->初始化(类型);
    return *b;
  }
  void 走(float 秒) {
    驱动.frames(static_cast<int>(秒 / 帧 + 0.5f));
  }
  // Units standing at entry point n / in slot n.
  int 入口上(int n) { return 数单位(b->入口(n)); }
  static int 数单位(plat::Node& at) {
    int k = 0;
    for (auto& c : at.children()) k += c->get<单位>() != nullptr;
    return k;
  }
  int 场上敌人() {
    int k = 0;
    for (int n = 0; n < 战斗::入口数; ++n) k += 入口上(n);
    return k;
  }
  游戏主页* z = nullptr;
  战斗* b = nullptr;
};

TEST_F(战斗测试, 每秒一波第一波在第一帧暂停推迟同样的时间) {
  尸潮(10);
  开战(0);
  EXPECT_EQ(b->待命敌人数量, 10);
  EXPECT_EQ(场上敌人(), 0) << "nothing enters before the first frame";
  驱动.frames(1);
  EXPECT_EQ(场上敌人(), 3);
  EXPECT_EQ(b->上阵敌人数量 + b->待命敌人数量, 10);
  走(0.9f);
  EXPECT_EQ(场上敌人(), 3) << "still inside the first second";
  走(0.15f);
  EXPECT_EQ(场上敌人(), 6);
  // Paused for three seconds: the clock stops, so the next wave comes exactly that much later.
  ASSERT_TRUE(驱动.press("暂停按钮"));
  EXPECT_EQ(驱动.text("暂停文本"), "开始");
  走(3.0f);
  EXPECT_EQ(场上敌人(), 6);
  ASSERT_TRUE(驱动.press("暂停按钮"));
  EXPECT_EQ(驱动.text("暂停文本"), "暂停");
  EXPECT_TRUE(b->游戏开始);
  走(0.85f);
  EXPECT_EQ(场上敌人(), 6);
  走(0.2f);
  EXPECT_EQ(场上敌人(), 9);
  走(1.0f);
  EXPECT_EQ(场上敌人(), 10) << "one left: the wave places it and its other attempts do nothing";
  EXPECT_EQ(b->待命敌人数量, 0);
  驱动.screenshot(截图("battle_horde.png"));
}

TEST_F(战斗测试, 十五个敌对幸存者先占满十三个入口再从头排) {
  auto& 楼层 = 当前楼层();
  for (int i = 0; i < 15; ++i) {
    auto c = std::make_shared<据点2>();
    c->类型 = 卡牌类型::幸存者;
    c->npc = 幸存者();
    c->索引 = i;
    楼层.insert(i, c);
  }
  // A zombie card on the same floor does not join a survivor fight.
  auto zc = std::make_shared<据点2>();
  zc->类型 = 卡牌类型::室内僵尸;
  zc->僵尸列表 = {新僵尸()};
  zc->索引 = 99;
  楼层.insert(99, zc);
  开战(2);
  EXPECT_EQ(b->待命敌人数量, 15);
  驱动.frames(1);
  for (int n = 0; n < 13; ++n) EXPECT_EQ(入口上(n), 1) << n;
  走(1.05f);
  EXPECT_EQ(入口上(0), 2);
  EXPECT_EQ(入口上(1), 2);
  EXPECT_EQ(入口上(2), 1);
  EXPECT_EQ(b->待命敌人数量, 0);
}

TEST_F(战斗测试, 领主最后入场室内战只取僵尸卡) {
  尸潮(4, true);
  开战(0);
  ASSERT_EQ(b->僵尸列表.size(), 5u);
  EXPECT_EQ(b->僵尸列表.back()->名字, "尸王");

  auto& 楼层 = 当前楼层();
  for (int i = 0; i < 2; ++i) {
    auto c = std::make_shared<据点2>();
    c->类型 = 卡牌类型::室内僵尸;
    c->僵尸列表 = {新僵尸(), 新僵尸()};
    c->索引 = i;
    楼层.insert(i, c);
  }
  auto s = std::make_shared<据点2>();
  s->类型 = 卡牌类型::幸存者;
  s->npc = 幸存者();
  楼层.insert(5, s);
  b->关闭();
  开战(1);
  EXPECT_EQ(b->待命敌人数量, 4);
  EXPECT_EQ(b->僵尸列表[0], 楼层.at(0)->僵尸列表[0]) << "the records are shared, not copied";
}

TEST_F(战斗测试, 十个队友轮番上阵补进空出的位置) {
  for (int i = 0; i < 10; ++i) {
    auto n = 幸存者();
    n->名称 = "队友" + std::to_string(i);
    p->参战npc.insert(100 + i, n);
    p->npc列表.insert(100 + i, n);
  }
  尸潮(0);
  开战(0);
  for (int s = 0; s < 9; ++s) EXPECT_EQ(数单位(b->槽位(s)), 1) << s;
  EXPECT_EQ(b->上阵队友索引累计, 8);
  auto* 队友 = b->槽位(2).child(0)->get<队友单位>();
  ASSERT_NE(队友, nullptr);
  EXPECT_EQ(队友->npc->名称, "队友2");
  EXPECT_FLOAT_EQ(队友->node().rect().anchoredPosition.y, -战斗::队友入场距离);
  队友->被攻击(100000);
  驱动.frames(1);  // the first wave: slot 2 is free now
  ASSERT_EQ(数单位(b->槽位(2)), 1);
  EXPECT_EQ(b->槽位(2).child(0)->get<队友单位>()->npc->名称, "队友8");
  EXPECT_EQ(b->上阵队友索引累计, 9);
  // The battle ends by escape; the fallen one leaves party and friends only at a real end.
  b->战斗结束(1);
  EXPECT_FALSE(p->参战npc.count(102));
  EXPECT_FALSE(p->npc列表.count(102));
  EXPECT_EQ(p->参战npc.size(), 9u);
}

TEST_F(战斗测试, 装备文字按技能折算) {
  struct 例 {
    int 伤害, 射击需求, 近战, 射击;
    float 冷却;
    const char* 实际;
    const char* 冷却字;
  } 例表[] = {
      {10, 0, 100, 0, 0.5f, "15", "冷却0.5s"},
      {10, 1, 100, 0, 1.0f, "10", "冷却1s"},
      {10, 1, 0, 100, 0.7f, "15", "冷却0.7s"},
  };
  尸潮(0);
  for (const auto& c : 例表) {
    auto& w = *p->背包.at(302);
    w.伤害 = c.伤害;
    w.射击需求 = c.射击需求;
    w.冷却 = c.冷却;
    p->武器 = 302;
    p->近战 = c.近战;
    p->射击 = c.射击;
    开战(0);
    EXPECT_EQ(驱动.text("武器伤害"), "10");
    EXPECT_EQ(驱动.text("武器伤害2"), c.实际);
    EXPECT_EQ(驱动.text("武器冷却"), c.冷却字);
    EXPECT_EQ(驱动.text("武器名称"), w.名字);
    b->关闭();
    驱动.frames(1);
  }
  p->近战 = 100;
  p->背包.at(502)->防御 = 30;
  p->防具 = 502;
  开战(0);
  EXPECT_EQ(驱动.text("防具防御2"), "45");
  EXPECT_EQ(驱动.text("防具耐久"), 格式化("耐久：{0}/{1}", p->背包.at(502)->耐久, p->背包.at(502)->耐久上限));
}

TEST_F(战斗测试, 按住手指按冷却开火按钮上按下的不算) {
  尸潮(1);
  开战(0);
  auto& in = plat::InputState::instance();
  auto* 玩家 = b->槽位(7).child(0)->get<玩家单位>();
  ASSERT_NE(玩家, nullptr);
  auto 射出 = [&] {
    int k = 0;
    for (auto& 层 : b->战场().children())
      for (auto& c : 层->children()) k += c->get<攻击文本>() != nullptr;
    return k;
  };
  // Pressed on the pause button and dragged over the field: never a shot.
  plat::Vec2 暂停处 = b->获取对象("暂停按钮").rect().position();
  plat::Vec2 场上 = 玩家->位置() + plat::Vec2{0, 600};
  in.injectPointerDown(暂停处);
  驱动.frames(1);
  in.injectPointerMove(场上);
  走(1.0f);
  EXPECT_EQ(射出(), 0);
  in.injectPointerUp(场上);
  驱动.frames(1);
  EXPECT_TRUE(b->游戏开始) << "the release landed off the button";
  // Held on the field: one shot per cooldown of the weapon (拳头, 0.7 s), aimed at the finger.
  p->武器 = 固定道具::默认武器;
  int 耐久 = p->背包.at(固定道具::默认武器)->耐久;
  in.injectPointerDown(场上);
  驱动.frames(1);
  EXPECT_EQ(射出(), 1);
  EXPECT_EQ(p->背包.at(固定道具::默认武器)->耐久, 耐久 - 1) << "every shot wears the weapon";
  走(0.6f);
  EXPECT_EQ(射出(), 0) << "the fist's shot ends at its reach of 140";
  走(0.15f);
  in.injectPointerUp(场上);
  驱动.frames(1);
  EXPECT_EQ(p->背包.at(固定道具::默认武器)->耐久, 耐久 - 2);
}

TEST_F(战斗测试, 射击穿过己方命中第一个敌人射程外即消失) {
  尸潮(0);
  p->参战npc.insert(5, 幸存者());
  开战(0);
  b->僵尸列表.push_back(新僵尸(50));
  b->待命敌人数量 = 1;
  驱动.frames(1);
  auto* 玩家 = b->槽位(7).child(0)->get<玩家单位>();
  auto* ally = b->槽位(0).child(0) ? b->槽位(0).child(0)->get<队友单位>() : nullptr;
  ASSERT_NE(ally, nullptr);
  僵尸单位* zom = nullptr;
  for (int n = 0; n < 战斗::入口数; ++n)
    if (b->入口(n).child(0)) zom = b->入口(n).child(0)->get<僵尸单位>();
  ASSERT_NE(zom, nullptr);
  // The ally straight above the player, the zombie above the ally.
  ally->node().rect().setPosition(玩家->位置() + plat::Vec2{0, 250});
  zom->node().rect().setPosition(玩家->位置() + plat::Vec2{0, 500});
  int 血 = zom->僵尸->血量;
  auto& w = *p->背包.at(402);
  p->武器 = 402;  // a bow: reach 900
  p->射击 = 0;
  auto& in = plat::InputState::instance();
  in.injectPointerDown(zom->位置());
  驱动.frames(1);
  in.injectPointerUp(zom->位置());
  走(1.0f);
  EXPECT_EQ(ally->npc->血量, ally->npc->血量上限) << "through the ally";
  EXPECT_EQ(zom->僵尸->血量, 血 - std::max(w.伤害 - zom->僵尸->防御, 1));
  // A shot that starts farther from where its range counts than its range: gone at once.
  auto* 射 = [&]() -> 攻击文本* {
    auto shot = plat::Templates::instance().instantiate("预制体/战斗/攻击文本");
    shot->setParent(&b->战场());
    shot->rect().setPosition(玩家->位置() + plat::Vec2{0, 300});
    auto* a = shot->add<攻击文本>();
    a->初始化(*b, 1, 1, 100, 200, 玩家->位置() + plat::Vec2{0, 1000}, 玩家->位置());
    return a;
  }();
  plat::NodeRef 射ref = 射->node().ref();
  驱动.frames(1);
  EXPECT_FALSE(射ref.alive());
}

TEST_F(战斗测试, 伤害数字沿曲线漂走逐步变淡字小一号) {
  尸潮(0);
  开战(0);
  auto t = plat::Templates::instance().instantiate("预制体/战斗/受伤文本");
  t->setParent(&b->槽位(7));
  auto* text = t->get<plat::Text>();
  float 字号 = text->fontSize;
  auto* d = t->add<受伤文字>();
  d->初始化(*b);
  EXPECT_TRUE(b->战场().isAncestorOf(*t)) << "it floats in the battle's container";
  ASSERT_EQ(d->l.size(), 100u);
  EXPECT_NEAR(d->l[50].y - d->l[0].y, 25, 0.01f);
  EXPECT_NEAR(d->l[99].x - d->l[0].x, 99, 0.01f);
  plat::NodeRef ref = t->ref();
  驱动.frames(6);  // three steps
  EXPECT_EQ(d->n1, 3);
  EXPECT_FLOAT_EQ(text->fontSize, 字号 - 1);
  驱动.frames(194);
  EXPECT_EQ(d->n, 100);
  EXPECT_NEAR(t->get<plat::FadeGroup>()->alpha, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(text->fontSize, 字号 - 1) << "only once";
  驱动.frames(2);
  EXPECT_FALSE(ref.alive());
}

TEST_F(战斗测试, 最后一个倒下才结束领主倒下解锁下一座城) {
  struct 例 {
    int 已解锁;
    bool 提示;
  } 例表[] = {{2, true}, {7, true}, {8, false}};
  for (const auto& c : 例表) {
    尸潮(1, true);
    p->所在地图 = 深拷贝(资源::单例().地图字典.at(0));
    p->所在地图->领主索引列表.clear();
    p->所在地图->已出现领主 = {91};
    p->解锁地图数量 = c.已解锁;
    开战(0);
    驱动.frames(1);
    std::vector<僵尸单位*> 场上;
    for (int n = 0; n < 战斗::入口数; ++n)
      for (auto& ch : b->入口(n).children())
        if (auto* u = ch->get<僵尸单位>()) 场上.push_back(u);
    ASSERT_EQ(场上.size(), 2u);
    // The ordinary zombie first: the lord is still out there, no end.
    auto* 先 = 场上[0]->僵尸->名字 == "尸王" ? 场上[1] : 场上[0];
    auto* 王 = 先 == 场上[0] ? 场上[1] : 场上[0];
    清弹条();
    先->被攻击(100000);
    EXPECT_TRUE(b->游戏开始);
    王->被攻击(100000);
    EXPECT_FALSE(b->游戏开始);
    EXPECT_EQ(p->解锁地图数量, c.已解锁 + 1);
    EXPECT_TRUE(p->所在地图->已出现领主.empty());
    驱动.frames(1);
    auto toasts = 当前弹条();
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "新的地图已解锁"), c.提示 ? 1 : 0) << c.已解锁;
    驱动.frames(3);
    for (int i = 0; i < 4; ++i) UI::单例().层级(i).destroyChildren();
    z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    驱动.frames(1);
  }
}

TEST_F(战斗测试, 逃跑清理幸存者并打开逃跑的失败面板) {
  尸潮(2);
  开战(0);
  驱动.frames(1);
  // Inside a location: a survivor who fell leaves the floor, one standing stays.
  auto& 层 = 当前楼层();
  auto 倒下的 = std::make_shared<据点2>(1);
  auto 站着的 = std::make_shared<据点2>(1);
  倒下的->npc->血量 = 0;
  站着的->npc->血量 = 5;
  层.insert(倒下的->索引, 倒下的);
  层.insert(站着的->索引, 站着的);
  plat::NodeRef 战场 = b->node().ref();
  ASSERT_TRUE(驱动.press("逃跑按钮"));
  驱动.frames(3);
  EXPECT_FALSE(层.contains(倒下的->索引));
  EXPECT_TRUE(层.contains(站着的->索引));
  EXPECT_FALSE(战场.alive()) << "the battle is gone";
  战斗失败* f = nullptr;
  for (auto& c : UI::单例().战斗父级.get()->children())
    if (auto* x = c->get<战斗失败>()) f = x;
  ASSERT_NE(f, nullptr) << "beside where the battle was";
  EXPECT_EQ(f->失败类型, 1);
  EXPECT_EQ(f->获取组件<plat::Text>("标题")->text, "战斗失败");
  EXPECT_EQ(f->获取组件<plat::Text>("失败按钮文本")->text, "确定");
  EXPECT_FALSE(驱动.enabled("满血复活"));
}

TEST_F(战斗测试, 一场真打到底队友帮忙最后一个倒下打开胜利面板) {
  // Six zombies that walk in and fight; two allies with bows; the player holds the finger just
  // above itself with a bow of its own. Zombie drops go into the spoils as they fall.
  auto h = std::make_shared<据点>();
  for (int i = 0; i < 6; ++i) {
    auto r = 新僵尸(40, 160);
    r->等级 = 1;
    h->僵尸列表.push_back(r);
  }
  p->遭遇尸潮 = h;
  for (int i = 0; i < 2; ++i) {
    auto n = 幸存者(400);
    n->名称 = i ? "老周" : "阿梅";
    n->移速 = 200;
    n->武器 = std::make_shared<道具>(*资源::单例().道具字典.at(402));
    n->武器->射程 = 1400;
    p->参战npc.insert(200 + i, n);
  }
  p->武器 = 402;
  p->射击 = 50;
  开战(0);
  plat::NodeRef 战场 = b->node().ref();
  auto* 玩家 = b->槽位(7).child(0)->get<玩家单位>();
  auto& in = plat::InputState::instance();
  const plat::Vec2 指点 = 玩家->位置() + plat::Vec2{0, 400};
  in.injectPointerDown(指点);
  走(2.5f);
  驱动.screenshot(截图("battle_melee.png"));
  for (int i = 0; i < 40 && 战场.alive(); ++i) 走(0.5f);
  in.injectPointerUp(指点);
  EXPECT_FALSE(战场.alive()) << "won and closed";
  for (auto& z : h->僵尸列表) EXPECT_LE(z->血量, 0);
  int 收获 = 0;
  for (auto& [k, v] : p->战斗收获) 收获 += v;
  EXPECT_EQ(p->背包.at(201)->数量, p->战斗收获.count(201) ? p->战斗收获.at(201) : 0);
  EXPECT_GE(收获, 0);
  EXPECT_EQ(p->参战npc.size(), 2u) << "nobody fell";
}

}  // namespace
}  // namespace 测试

namespace 测试 {
namespace {

// The wait before anything happens, and the pace control: seconds on screen from the start of a
// battle until the first enemy stands within its reach of someone on the player's side, with
// the first zombies of the table; and what a few seconds of fighting leave of everyone.
class 节奏测试 : public 战斗测试 {
 protected:
  struct 结果 {
    float 接触秒 = -1;
    int 僵尸血 = 0, 队友血 = 0, 生命 = 0;
    bool operator==(const 结果&) const = default;
  };
  结果 跑(int 速度, float 屏幕秒) {
    for (int i = 0; i < 4; ++i) UI::单例().层级(i).destroyChildren();
    驱动.frames(1);
    z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    随机源::全局().设种子(7);
    plat::Settings::setInt(战斗::速度设置, 速度);
    auto h = std::make_shared<据点>();
    for (int k : {11, 12, 13, 11, 12, 13}) h->僵尸列表.push_back(深拷贝(资源::单例().僵尸字典.at(k)));
    p->遭遇尸潮 = h;
    p->生命(1000);
    p->参战npc = {};
    for (int i = 0; i < 2; ++i) {
      auto n = 幸存者(300);
      n->武器 = std::make_shared<道具>(*资源::单例().道具字典.at(402));
      p->参战npc.insert(300 + i, n);
    }
    开战(0);
    结果 r;
    plat::NodeRef 战场 = b->node().ref();
    for (int f = 1; f <= 屏幕秒 / 帧 + 0.5f && 战场.alive(); ++f) {
      驱动.frames(1);
      if (r.接触秒 < 0 && 战场.alive())
        for (auto& e : b->阵营单位(0))
          for (auto& mine : b->阵营单位(1))
            if (e && mine && (e->位置() - mine->位置()).length() <= e->射程) r.接触秒 = f * 帧;
    }
    for (auto& zr : h->僵尸列表) r.僵尸血 += zr->血量;
    for (auto& [k, n] : p->参战npc) r.队友血 += n->血量;
    r.生命 = p->生命();
    return r;
  }
};

TEST_F(节奏测试, 开战几秒就短兵相接加速只是少等) {
  结果 常速 = 跑(1, 6);
  std::cout << "first contact at x1: " << 常速.接触秒 << " s\n";
  EXPECT_GT(常速.接触秒, 0);
  EXPECT_LE(常速.接触秒, 5.0f) << "the dead reach the front row within a few seconds";
  EXPECT_LT(常速.僵尸血 + 常速.队友血, 6 * 30 + 600) << "six seconds in, the fight is on";
  for (int 速度 : {2, 3}) {
    结果 快 = 跑(速度, 6.0f / 速度);
    std::cout << "first contact at x" << 速度 << ": " << 快.接触秒 << " s\n";
    EXPECT_NEAR(快.接触秒, 常速.接触秒 / 速度, 帧) << 速度;
    // The same fight, only sooner: every shot lands on whom it landed on at x1.
    EXPECT_EQ(快.僵尸血, 常速.僵尸血) << 速度;
    EXPECT_EQ(快.队友血, 常速.队友血) << 速度;
    EXPECT_EQ(快.生命, 常速.生命) << 速度;
  }
  EXPECT_EQ(plat::Settings::getInt(战斗::速度设置), 3) << "kept with the settings";
}

TEST_F(战斗测试, 换武器的背包开着时战斗停下关上再接着打) {
  // A zombie in reach of the player, striking every second.
  尸潮(0);
  开战(0);
  b->僵尸列表.push_back(新僵尸());
  b->待命敌人数量 = 1;
  驱动.frames(1);
  auto* 玩家 = b->玩家();
  ASSERT_NE(玩家, nullptr);
  auto& 尸 = *b->阵营单位(0).front();
  尸.node().rect().setPosition(玩家->位置() + plat::Vec2{0, 95});
  走(1.5f);
  const int 开着前 = p->生命();
  ASSERT_LT(开着前, 100000) << "the zombie is hitting";
  struct 例 {
    bool 先暂停;
    bool 关后在打;
  } 例表[] = {{false, true}, {true, false}};
  for (const auto& c : 例表) {
    if (c.先暂停) {
      ASSERT_TRUE(驱动.press("暂停按钮"));
    }
    const int 前 = p->生命();
    ASSERT_TRUE(驱动.press("武器切换按钮"));
    EXPECT_FALSE(b->游戏开始) << "from the press on, before the backpack has even loaded";
    走(3.0f);
    ASSERT_NE(驱动.tryFind("物品视口"), nullptr);
    EXPECT_EQ(p->生命(), 前) << "nothing hits while the backpack covers the field";
    ASSERT_TRUE(驱动.press("关闭按钮"));
    走(1.5f);
    EXPECT_EQ(b->游戏开始, c.关后在打) << c.先暂停;
    EXPECT_EQ(p->生命() < 前, c.关后在打) << "a pause of the player's own stays";
  }
}

TEST_F(战斗测试, 背景画出对手倒下的留个残影一会儿就散) {
  struct 例 {
    int 类型;
    bool 领主;
    const char* 图;
  } 例表[] = {{0, false, "图片/卡牌/尸潮"}, {0, true, "图片/卡牌/尸潮boss"}, {1, false, "图片/卡牌/尸潮"}, {2, false, "图片/卡牌/幸存者"}};
  for (const auto& c : 例表) {
    尸潮(2, c.领主);
    开战(c.类型);
    EXPECT_EQ(b->获取组件<plat::Image>("场景图")->sprite, c.图) << c.类型;
    b->关闭();
    驱动.frames(1);
  }
  尸潮(3);
  开战(0);
  驱动.frames(1);
  auto& 先 = *b->阵营单位(0).front();
  plat::NodeRef 单位ref = 先.node().ref();
  先.被攻击(100000);
  EXPECT_FALSE(单位ref.alive()) << "the unit itself leaves at once";
  auto 残影 = [&] {
    std::vector<plat::Node*> r;
    for (auto& 层 : b->战场().children())
      for (auto& c : 层->children())
        if (c->get<倒下残影>()) r.push_back(c.get());
    return r;
  };
  ASSERT_EQ(残影().size(), 1u);
  plat::Node& 影 = *残影().front();
  EXPECT_EQ(影.get<plat::HitBox>(), nullptr) << "nothing can hit it";
  EXPECT_TRUE(影.tag().empty());
  EXPECT_EQ(影.find("名字")->get<plat::Text>()->text, "测试尸");
  驱动.frames(3);
  EXPECT_LT(影.get<plat::FadeGroup>()->alpha, 1.0f);
  驱动.screenshot(截图("battle_fallen.png"));
  走(倒下残影::时长 + 0.1f);
  EXPECT_TRUE(残影().empty());
}

// Where the labels of a crowded fight stand: inside the field, apart from each other, and the
// rules of reach untouched.
class 站位测试 : public 战斗测试 {
 protected:
  static plat::Rect 框(const plat::Node& n) {
    plat::Vec2 c = n.rect().position(), h = n.rect().size() / 2;
    return plat::Rect::fromMinMax(c - h, c + h);
  }
  // One label covering a real part of another (a sliver along an edge, while they walk in a
  // converging stream, hides nothing).
  static bool 叠(const 单位& a, const 单位& b) {
    plat::Rect r = 框(a.node()).intersect(框(b.node()));
    return r.w > 12 && r.h > 12;
  }
  static bool 在内(const plat::Rect& 里, const plat::Rect& 外) {
    return 里.x >= 外.x && 里.y >= 外.y && 里.xMax() <= 外.xMax() && 里.yMax() <= 外.yMax();
  }
  // Enemies on the field, with a zombie or two put where a test wants them.
  std::vector<单位*> 敌人们() {
    std::vector<单位*> r;
    for (auto& u : b->阵营单位(0))
      if (u) r.push_back(u.get());
    return r;
  }
};

TEST_F(站位测试, 同一处进场的散开够得着的仍够得着走着的照样走到) {
  // Four that walk in on one spot: they part while walking, and each still reaches the player.
  尸潮(0);
  开战(0);
  for (int i = 0; i < 4; ++i) b->僵尸列表.push_back(新僵尸(1000, 100));
  b->待命敌人数量 = 4;
  随机源::全局().设种子(3);
  驱动.frames(1);
  auto 敌 = 敌人们();
  ASSERT_EQ(敌.size(), 3u);
  auto* 玩家 = b->玩家();
  const plat::Vec2 入口 = 敌[0]->位置();
  for (auto* u : 敌) u->node().rect().setPosition(入口);
  走(1.1f);
  敌 = 敌人们();
  ASSERT_EQ(敌.size(), 4u);
  敌.back()->node().rect().setPosition(敌[0]->位置());
  走(1.0f);
  for (size_t i = 0; i < 敌.size(); ++i)
    for (size_t j = i + 1; j < 敌.size(); ++j)
      if ((敌[i]->位置() - 玩家->位置()).length() > 300) {
        EXPECT_FALSE(叠(*敌[i], *敌[j])) << i << " " << j;
      }
  走(10.0f);
  for (auto* u : 敌) EXPECT_LE((u->位置() - 玩家->位置()).length(), u->射程) << "held back by the others";
  // Four in reach, put on one spot: they step round the player, never out of its reach.
  for (auto* u : 敌) u->node().rect().setPosition(玩家->位置() + plat::Vec2{0, 95});
  for (int f = 0; f < 60; ++f) {
    驱动.frames(1);
    for (auto* u : 敌) ASSERT_LE((u->位置() - 玩家->位置()).length(), u->射程) << f;
  }
  int 分开的 = 0;
  for (size_t i = 1; i < 敌.size(); ++i) 分开的 += (敌[i]->位置() - 敌[0]->位置()).length() > 60;
  EXPECT_EQ(分开的, 3) << "no two of them left on one spot";
}

// A zombie striking the player from beside steps round it, still in reach, until the
// player's label (drawn over it) leaves the zombie's name clear; one from below as well.
TEST_F(站位测试, 从旁边打玩家的绕到上下名字露出来) {
  尸潮(0);
  开战(0);
  b->僵尸列表.push_back(新僵尸(1000, 0));
  b->待命敌人数量 = 1;
  驱动.frames(1);
  auto* 玩家 = b->玩家();
  ASSERT_FALSE(敌人们().empty());
  auto* 尸 = 敌人们().front();
  for (plat::Vec2 旁 : {plat::Vec2{95, 0}, plat::Vec2{-95, -20}}) {
    尸->node().rect().setPosition(玩家->位置() + 旁);
    ASSERT_TRUE(框(玩家->node()).overlaps(框(*尸->node().find("名字")))) << "starts covered";
    走(3.0f);
    EXPECT_LE((尸->位置() - 玩家->位置()).length(), 尸->射程) << 旁.x;
    EXPECT_FALSE(框(玩家->node()).overlaps(框(*尸->node().find("名字")))) << 旁.x;
  }
}

// The party's rows stand far enough apart that a number below a front-row label clears the
// label of the row behind it.
TEST_F(站位测试, 前排队友的伤害数字不碰后排的牌子) {
  for (int i = 0; i < 8; ++i) {
    auto n = 幸存者();
    n->名称 = "队友" + std::to_string(i);
    p->参战npc.insert(100 + i, n);
    p->npc列表.insert(100 + i, n);
  }
  尸潮(0);
  开战(0);
  走(3.0f);  // into their slots
  for (int 前 : {0, 1, 2, 3, 4, 5}) {
    auto* 前排 = b->槽位(前).child(0)->get<单位>();
    auto* 后排 = b->槽位(前 + 3).child(0)->get<单位>();
    ASSERT_NE(前排, nullptr);
    ASSERT_NE(后排, nullptr);
    前排->被攻击(1);
    plat::Node* t = nullptr;
    for (auto& 层 : b->战场().children())
      for (auto& c : 层->children())
        if (c->get<受伤文字>()) t = c.get();
    ASSERT_NE(t, nullptr);
    plat::Rect r = 框(*t);
    plat::Rect 全程 = plat::Rect::fromMinMax(r.min(), r.max() + plat::Vec2{100, 25});
    EXPECT_FALSE(全程.overlaps(框(后排->node()))) << "slot " << 前;
    t->destroy();
  }
}

TEST_F(站位测试, 名字和伤害数字都在场内且不压名字) {
  尸潮(0);
  开战(0);
  const std::string 长名 = "腐烂发臭的屠宰场壮尸";
  b->僵尸列表.push_back(新僵尸(1000, 0));
  b->僵尸列表.back()->名字 = 长名;
  b->待命敌人数量 = 1;
  驱动.frames(1);
  plat::Rect 场 = b->场地();
  for (int n : {0, 6, 12}) {
    auto* o = b->生成对象("单位", b->入口(n), {0, 0}, 长名);
    战斗标签::设单位(*o, 长名, 战斗标签::种类::领主);
    b->放进场地(*o);
    EXPECT_TRUE(在内(框(*o), 场)) << "entry point " << n;
    o->destroy();
  }
  const plat::Vec2 边上[] = {{场.x, 场.yMax()}, {场.xMax(), 场.yMax()}, {场.x, 场.center().y}};
  // Hits on a zombie pushed to each corner and on the player: the number starts off the
  // label (above theirs, below ours) and its whole drift stays on the field.
  auto* 玩家 = b->玩家();
  auto* 尸 = 敌人们().empty() ? nullptr : 敌人们().front();
  ASSERT_NE(尸, nullptr);
  auto 新数字 = [&](单位& u) -> plat::Node* {
    std::vector<plat::Node*> all;
    for (auto& 层 : b->战场().children())
      for (auto& c : 层->children())
        if (c->get<受伤文字>()) all.push_back(c.get());
    return all.empty() ? nullptr : all.back();
  };
  for (plat::Vec2 at : 边上) {
    尸->node().rect().setPosition(at);
    b->放进场地(尸->node());
    尸->被攻击(5);
    plat::Node* t = 新数字(*尸);
    ASSERT_NE(t, nullptr);
    plat::Rect r = 框(*t);
    EXPECT_FALSE(r.overlaps(框(*尸->node().find("名字")))) << at.x << "," << at.y;
    plat::Rect 全程 = plat::Rect::fromMinMax(r.min(), r.max() + plat::Vec2{100, 25});
    EXPECT_TRUE(在内(全程, 场)) << at.x << "," << at.y;
    t->get<受伤文字>()->步进();  // keeps the next search on the newest
    t->destroy();
  }
  玩家->被攻击(5);
  plat::Node* t = 新数字(*玩家);
  ASSERT_NE(t, nullptr);
  EXPECT_LT(框(*t).yMax(), 框(玩家->node()).y) << "below the player's label";
  EXPECT_NE(t->get<plat::Text>()->color, 尸->node().find("名字")->get<plat::Text>()->color);
}

TEST_F(战斗测试, 速度按钮依次切换并存进设置下一场照用) {
  plat::Settings::setInt(战斗::速度设置, 1);
  尸潮(1);
  开战(0);
  EXPECT_EQ(驱动.text("速度文本"), "×1");
  const char* 依次[] = {"×2", "×3", "×1", "×2"};
  for (const char* 字 : 依次) {
    ASSERT_TRUE(驱动.press("速度按钮"));
    EXPECT_EQ(驱动.text("速度文本"), 字);
  }
  EXPECT_EQ(plat::Settings::getInt(战斗::速度设置), 2);
  b->关闭();
  驱动.frames(1);
  开战(0);
  EXPECT_EQ(b->速度, 2) << "set once, kept for every battle after";
  EXPECT_EQ(驱动.text("速度文本"), "×2");
  plat::Settings::setInt(战斗::速度设置, 9);
  b->关闭();
  驱动.frames(1);
  开战(0);
  EXPECT_EQ(b->速度, 3) << "a stored value out of range is read as the nearest pace";
}

}  // namespace
}  // namespace 测试
