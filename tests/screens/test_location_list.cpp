// The location list in the main screen's scene area: cards one a frame in the map's order,
// the distance line at the vehicle's speed, the explore buttons, and every card button through
// the world (the trip, the delete confirmation, the horde and vehicle actions), with their
// refusals changing nothing.

#include <gtest/gtest.h>

#include <tuple>

#include "core/disabled_look.h"
#include "core/events.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "core/ui.h"
#include "data/fixed.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "save/store.h"
#include "screens/base/building_card.h"
#include "screens/base/delete_location.h"
#include "screens/base/horde_card.h"
#include "screens/base/horde_encounter.h"
#include "screens/base/location_list.h"
#include "screens/base/main_screen.h"
#include "screens/base/rename_location.h"
#include "screens/base/vehicle_card.h"
#include "screens/location/interior.h"
#include "slot_fixture.h"
#include "world/game_in_play.h"
#include "world/travel.h"

namespace 测试 {
namespace {

class 据点列表测试 : public 存档测试 {
 protected:
  void SetUp() override {
    存档测试::SetUp();
    p->据点列表.clear();
    p->所在地图->探索度 = 30;
    p->所在地图->当前探索度 = 3;
  }
  std::shared_ptr<据点> 加建筑(const std::string& 名称, int32_t 路程) {
    auto j = std::make_shared<据点>(资源::单例().家, 据点类型::建筑);
    j->名称 = 名称;
    j->路程 = 路程;
    p->据点列表.insert(j->索引, j);
    return j;
  }
  std::shared_ptr<据点> 加车(int32_t 表键) {
    auto r = std::make_shared<据点>(深拷贝(资源::单例().道具字典.at(表键)));
    p->据点列表.insert(r->索引, r);
    return r;
  }
  std::shared_ptr<据点> 加尸潮(bool 有领主) {
    auto& 表 = 资源::单例().尸潮字典;
    auto h = 有领主 ? std::make_shared<据点>(表.at(0), 资源::单例().僵尸字典.begin()->first)
                    : std::make_shared<据点>(1, 表.at(0));
    p->据点列表.insert(h->索引, h);
    return h;
  }
  // The main screen with the list filled (one card a frame).
  主页据点* 打开列表() {
    z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    EXPECT_NE(z, nullptr);
    驱动.frames(static_cast<int>(p->据点列表.size()) + 2);
    return 列表();
  }
  主页据点* 列表() const {
    auto 内容 = z->获取对象("场景").children();
    return 内容.size() == 1 ? 内容[0]->get<主页据点>() : nullptr;
  }
  plat::Node* 卡(主页据点& l, int32_t 键) {
    auto it = l.据点字典.find(键);
    return it == l.据点字典.end() ? nullptr : it->second.get();
  }
  static std::string 字(plat::Node& 卡, const char* 路径) { return 卡.find(路径)->get<plat::Text>()->text; }
  // Presses a card's action button as a tap would.
  static void 按(plat::Node& 卡, const char* 按钮) {
    plat::Node* b = 卡.find(std::string("按钮列表/") + 按钮);
    ASSERT_NE(b, nullptr) << 按钮;
    ASSERT_TRUE(b->get<plat::Button>()->click()) << 按钮;
  }
  int64_t 保存次数() {
    存档::单例().等待写完();
    return 存档::单例().统计数据().保存次数;
  }
  int32_t 持有(int32_t k) const { return p->背包.at(k)->数量; }
  void 超重() { p->背包.at(302)->数量 = 100000; }

  游戏主页* z = nullptr;
};

TEST_F(据点列表测试, 卡牌按地图顺序每帧一张且只添加) {
  auto 家 = 加建筑("家", 0);
  家->类型 = 据点类型::家;
  auto 楼 = 加建筑("仓库", 9);
  auto 车 = 加车(801);
  auto 潮 = 加尸潮(false);
  auto 主 = 加尸潮(true);
  z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
  auto* l = 列表();
  ASSERT_NE(l, nullptr) << "the scene area holds the list itself";
  auto& 容器 = l->获取对象("据点列表");
  for (int 帧 = 1; 帧 <= 5; ++帧) {
    驱动.frames(1);
    // The first card comes with the opening, then one more a frame.
    EXPECT_LE(容器.childCount(), 帧 + 1) << "at most one new card a frame";
  }
  驱动.frames(2);
  ASSERT_EQ(容器.childCount(), 5);
  const std::shared_ptr<据点> 顺序[] = {家, 楼, 车, 潮, 主};
  for (int i = 0; i < 5; ++i) {
    plat::Node& c = *容器.child(i);
    EXPECT_EQ(字(c, "背景/标题"), 顺序[i]->名称);
    EXPECT_EQ(字(c, "背景/介绍/介绍文本"), 顺序[i]->介绍());
    EXPECT_EQ(c.get<主页据点父>()->r, 顺序[i]);
  }
  EXPECT_NE(容器.child(0)->get<建筑据点>(), nullptr) << "the home is a building card";
  EXPECT_NE(容器.child(1)->get<建筑据点>(), nullptr);
  EXPECT_NE(容器.child(2)->get<载具据点>(), nullptr);
  EXPECT_NE(容器.child(3)->get<僵尸据点>(), nullptr);
  EXPECT_NE(容器.child(4)->get<僵尸据点>(), nullptr);
  EXPECT_EQ(l->获取组件<plat::Text>("探索度")->text, "青石镇探索度：10%");

  // Asking again adds only what is new; a location gone some other way takes its card along.
  auto 新 = 加建筑("医院", 3);
  p->据点列表.erase(楼->索引);
  事件::单例().触发事件("据点列表已变");
  驱动.frames(8);
  EXPECT_EQ(容器.childCount(), 5);
  EXPECT_EQ(卡(*l, 楼->索引), nullptr);
  ASSERT_NE(卡(*l, 新->索引), nullptr);
  EXPECT_EQ(容器.child(4), 卡(*l, 新->索引)) << "added at the end";
  驱动.screenshot(截图("location_list_kinds.png"));
}

// The plain distance struck through, the real hours beside it: speed 2 halves 9 to 4; a
// stopped car (no fuel) and no car at all count as speed 1. Vehicles show no distance.
TEST_F(据点列表测试, 路程行按车速算小时) {
  struct 例 {
    int32_t 车, 燃油;
    float 速度;
    int32_t 路程;
    const char* 当前;
  };
  for (const 例& e : {例{805, 10, 2.0f, 9, "4h"}, 例{805, 0, 2.0f, 9, "9h"}, 例{0, 0, 0, 9, "9h"},
                      例{805, 10, 0.5f, 9, "18h"}, 例{805, 10, 4.0f, 0, "0h"}}) {
    SCOPED_TRACE(::testing::Message() << "speed " << e.速度 << " fuel " << e.燃油 << " car " << e.车);
    p->据点列表.clear();
    p->载具 = e.车 ? 深拷贝(资源::单例().道具字典.at(e.车)) : nullptr;
    if (p->载具) p->载具->速度(e.速度);
    p->背包.at(固定道具::燃油)->数量 = e.燃油;
    auto j = 加建筑("仓库", e.路程);
    auto 车 = 加车(801);
    auto* l = 打开列表();
    ASSERT_NE(l, nullptr);
    plat::Node* c = 卡(*l, j->索引);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(字(*c, "背景/介绍/路程/划掉小时"), "　" + std::to_string(e.路程) + "h　");
    EXPECT_EQ(字(*c, "背景/介绍/路程/当前小时"), e.当前);
    EXPECT_FALSE(卡(*l, 车->索引)->find("背景/介绍/路程")->activeSelf());
    z->关闭();
    驱动.frames(1);
  }
}

// Blocked on a full map or with a horde on it (0.2, not clickable); resting stays; every
// click saves; ten hours one short of full add exactly one card.
TEST_F(据点列表测试, 探索按钮与休息) {
  auto& 图 = *p->所在地图;
  auto* l = 打开列表();
  ASSERT_NE(l, nullptr);
  // Whether it takes presses, whether it wears the grey look, and the reason under the list.
  auto 状态 = [&](const char* 名) {
    auto& n = l->获取对象(名);
    const auto& 提示 = l->获取对象("探索提示");
    return std::tuple{n.get<plat::Button>()->interactable, 显示为禁用(n),
                      提示.activeSelf() ? l->获取组件<plat::Text>("探索提示")->text : std::string()};
  };
  const std::tuple 可用{true, false, std::string()};
  EXPECT_EQ(状态("探索1小时"), 可用);

  // One short of full, with a vehicle certain every hour.
  图.载具概率 = 1.0f;
  图.载具价值 = "5000-5000";
  图.尸潮概率 = 0.0f;
  图.当前探索度 = 图.探索度 - 1;
  const auto 时 = p->时间();
  auto 存前 = 保存次数();
  ASSERT_TRUE(驱动.press("探索10小时"));
  驱动.frames(4);
  EXPECT_EQ(p->时间(), 时 + 10);
  EXPECT_EQ(p->据点列表.size(), 1u);
  EXPECT_EQ(l->获取对象("据点列表").childCount(), 1);
  EXPECT_EQ(l->获取组件<plat::Text>("探索度")->text, "青石镇探索度：100%");
  const std::tuple 探完{false, true, std::string(主页据点::已探索完提示)};
  EXPECT_EQ(状态("探索1小时"), 探完);
  EXPECT_EQ(状态("探索10小时"), 探完);
  EXPECT_GT(保存次数(), 存前);
  EXPECT_FALSE(驱动.press("探索1小时")) << "a blocked button takes no press";
  EXPECT_EQ(p->时间(), 时 + 10);

  // Resting: an hour and ten, stamina one an hour, each saved.
  p->_疲劳 = 40;
  存前 = 保存次数();
  ASSERT_TRUE(驱动.press("休息1小时"));
  ASSERT_TRUE(驱动.press("休息10小时"));
  驱动.frames(1);
  EXPECT_EQ(p->时间(), 时 + 21);
  EXPECT_EQ(p->_疲劳, 51);
  EXPECT_GT(保存次数(), 存前);

  // Room again, but a horde stands on the map: still blocked until it is gone.
  图.当前探索度 = 0;
  auto h = 加尸潮(false);
  事件::单例().触发事件("探索条件已变");
  EXPECT_EQ(状态("探索1小时"), (std::tuple{false, true, std::string(主页据点::尸潮挡路提示)}));
  p->据点列表.erase(h->索引);
  事件::单例().触发事件("探索条件已变");
  EXPECT_EQ(状态("探索1小时"), 可用);

  // A map that can produce nothing reads as fully explored, not as a broken figure.
  图.探索度 = 0;
  图.当前探索度 = 0;
  事件::单例().触发事件("据点列表已变");
  驱动.frames(1);
  EXPECT_EQ(l->获取组件<plat::Text>("探索度")->text, "青石镇探索度：100%");
  EXPECT_EQ(状态("探索1小时"), 探完);
}

// The trip in: time, then fuel (油耗 3 with 20 held: 30 wanted, 20 taken), then wear; the
// interior takes the list's place inside the scene margins. Overloaded, nothing happens.
TEST_F(据点列表测试, 前往探索开车进去) {
  p->载具 = 深拷贝(资源::单例().道具字典.at(813));  // 消防车: 3 fuel an hour
  p->载具->速度(2.0f);
  p->载具->耐久 = 50;
  p->背包.at(固定道具::燃油)->数量 = 20;
  auto j = 加建筑("仓库", 20);
  auto* l = 打开列表();
  ASSERT_NE(l, nullptr);
  plat::Node* c = 卡(*l, j->索引);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(字(*c, "背景/介绍/路程/当前小时"), "10h");

  超重();
  const auto 时 = p->时间();
  按(*c, "前往探索");
  驱动.frames(1);
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"负重已满"});
  EXPECT_EQ(p->时间(), 时);
  EXPECT_EQ(p->主页类型, 主页类型::据点列表);
  EXPECT_EQ(列表(), l) << "the list stays";

  p->背包.at(302)->数量 = 0;
  j->当前探索层数 = 2;
  按(*c, "前往探索");
  驱动.frames(1);
  EXPECT_EQ(p->时间(), 时 + 10);
  EXPECT_EQ(持有(固定道具::燃油), 0);
  EXPECT_EQ(p->载具->耐久, 40);
  EXPECT_EQ(p->主页类型, 主页类型::据点内);
  EXPECT_EQ(p->玩家所在据点索引, j->索引);
  EXPECT_EQ(j->当前探索层数, 0);
  auto 内容 = z->获取对象("场景").children();
  ASSERT_EQ(内容.size(), 1u);
  ASSERT_NE(内容[0]->get<据点内页面>(), nullptr);
  EXPECT_EQ(内容[0]->rect().offsetMin(), 游戏主页::场景左下);
  EXPECT_EQ(内容[0]->rect().offsetMax(), 游戏主页::场景右上);

  // The interior's own way out leads back to the list.
  ASSERT_TRUE(驱动.press("返回据点"));
  驱动.frames(3);
  EXPECT_EQ(p->主页类型, 主页类型::据点列表);
  ASSERT_NE(列表(), nullptr);
}

TEST_F(据点列表测试, 删除据点先问再删) {
  auto j = 加建筑("仓库", 3);
  auto* l = 打开列表();
  ASSERT_NE(l, nullptr);
  plat::Node* c = 卡(*l, j->索引);
  按(*c, "删除据点");
  驱动.frames(1);
  ASSERT_NE(UI::单例().层级(0).find("删除据点/窗口"), nullptr);
  驱动.screenshot(截图("delete_location.png"));
  ASSERT_TRUE(驱动.press("取消"));
  驱动.frames(1);
  EXPECT_EQ(UI::单例().层级(0).find("删除据点/窗口"), nullptr);
  EXPECT_TRUE(p->据点列表.contains(j->索引));

  按(*c, "删除据点");
  驱动.frames(1);
  const auto 存前 = 保存次数();
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(1);
  EXPECT_FALSE(p->据点列表.contains(j->索引));
  EXPECT_EQ(卡(*l, j->索引), nullptr) << "the card closed";
  EXPECT_EQ(l->获取对象("据点列表").childCount(), 0);
  EXPECT_GT(保存次数(), 存前);
}

// The home's delete asks in words of its own: that this is the home and what goes with it; any
// other building keeps the plain question.
TEST_F(据点列表测试, 删除家时说明这是家) {
  auto 家 = 加建筑("家", 0);
  家->类型 = 据点类型::家;
  auto 楼 = 加建筑("仓库", 3);
  auto* l = 打开列表();
  ASSERT_NE(l, nullptr);
  struct 例 {
    std::shared_ptr<据点> 对象;
    const char* 标题;
    const char* 说明开头;
  };
  for (const 例& e : {例{家, 删除据点::家标题, "这是你的家！"}, 例{楼, "删除据点", "删除后这个据点会从地图上消失"}}) {
    SCOPED_TRACE(e.标题);
    按(*卡(*l, e.对象->索引), "删除据点");
    驱动.frames(1);
    plat::Node* 窗 = UI::单例().层级(0).find("删除据点/窗口");
    ASSERT_NE(窗, nullptr);
    const auto 字 = [&](const char* 名) { return 窗->find(名)->get<plat::Text>()->text; };
    EXPECT_EQ(字("标题"), e.标题);
    EXPECT_EQ(字("说明").rfind(e.说明开头, 0), 0u) << 字("说明");
    if (e.对象 == 家) 驱动.screenshot(截图("delete_home.png"));
    ASSERT_TRUE(驱动.press("取消"));
    驱动.frames(1);
  }
  EXPECT_TRUE(p->据点列表.contains(家->索引));
}

// "前往消灭" hands the horde and its card to the encounter; "绕过尸潮" drives the detour, sends
// a lord back to the map's list and opens exploring again. Overloaded, nothing happens.
TEST_F(据点列表测试, 尸潮卡前往消灭与绕过) {
  auto h = 加尸潮(true);
  const int32_t 领主 = h->领主索引;
  p->所在地图->领主索引列表.clear();
  p->所在地图->已出现领主 = {领主};
  auto* l = 打开列表();
  ASSERT_NE(l, nullptr);
  plat::Node* c = 卡(*l, h->索引);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(l->获取对象("探索1小时").get<plat::Button>()->interactable);

  按(*c, "前往消灭");
  驱动.frames(1);
  EXPECT_EQ(对局::单例().操作据点, h);
  EXPECT_EQ(UI::单例().操作对象.get(), c);
  auto* 遭遇 = 驱动.tryFind("遭遇尸潮");
  ASSERT_NE(遭遇, nullptr);
  ASSERT_NE(遭遇->get<遭遇尸潮>(), nullptr);
  EXPECT_EQ(p->遭遇尸潮, h);
  // The encounter has no way back; the test takes it away to try the card's other button.
  遭遇->get<遭遇尸潮>()->关闭();
  驱动.frames(1);

  超重();
  按(*c, "绕过尸潮");
  驱动.frames(1);
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"负重已满"});
  EXPECT_TRUE(p->据点列表.contains(h->索引));

  p->背包.at(302)->数量 = 0;
  const auto 时 = p->时间();
  按(*c, "绕过尸潮");
  驱动.frames(1);
  EXPECT_EQ(p->时间(), 时 + 行动::行程小时(*p, h->路程));
  EXPECT_FALSE(p->据点列表.contains(h->索引));
  EXPECT_EQ(p->所在地图->领主索引列表, std::vector<int32_t>{领主});
  EXPECT_TRUE(p->所在地图->已出现领主.empty());
  EXPECT_EQ(卡(*l, h->索引), nullptr);
  EXPECT_TRUE(l->获取对象("探索1小时").get<plat::Button>()->interactable);
}

// "替换" refused by the driving skill changes nothing; taken, the card shows the old vehicle
// under the same key. "拆卸" of a vehicle worth 250 gives 2 parts that fly to the backpack.
TEST_F(据点列表测试, 载具卡替换与拆卸) {
  auto r = 加车(802);
  r->d->驾驶需求 = 5;
  p->驾驶 = 4;
  auto 旧车 = p->载具;
  auto* l = 打开列表();
  ASSERT_NE(l, nullptr);
  plat::Node* c = 卡(*l, r->索引);
  ASSERT_NE(c, nullptr);
  按(*c, "替换");
  驱动.frames(1);
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"人力三轮车需要驾驶技能达到5"});
  EXPECT_EQ(p->载具, 旧车);
  EXPECT_EQ(p->据点列表.at(r->索引), r);

  p->驾驶 = 5;
  按(*c, "替换");
  驱动.frames(1);
  EXPECT_EQ(p->载具->名字, "人力三轮车");
  auto 留下 = p->据点列表.at(r->索引);
  EXPECT_EQ(留下->d, 旧车);
  EXPECT_EQ(卡(*l, r->索引), c) << "the same card, redrawn";
  EXPECT_EQ(字(*c, "背景/标题"), 旧车->名字);
  EXPECT_EQ(c->get<主页据点父>()->r, 留下);
  EXPECT_EQ(c->getAll<主页据点父>().size(), 1u);
  EXPECT_EQ(z->获取组件<plat::Text>("载具文本")->text.rfind("人力三轮车　", 0), 0u);

  留下->d->价值 = 250;
  const auto 零件 = 持有(固定道具::载具零件);
  按(*c, "拆卸");
  驱动.frames(1);
  EXPECT_EQ(持有(固定道具::载具零件), 零件 + 2);
  EXPECT_FALSE(p->据点列表.contains(r->索引));
  EXPECT_EQ(卡(*l, r->索引), nullptr);
  plat::Node& 背包 = z->获取对象("背包");
  ASSERT_EQ(数节点(背包, "图标"), 2) << "the button's own icon and the flying one";
  plat::Node* 飞 = nullptr;
  for (auto& ch : 背包.children())
    if (ch->name() == "图标") 飞 = ch.get();
  ASSERT_NE(飞, nullptr);
  EXPECT_EQ(飞->find("数量文本")->get<plat::Text>()->text, "×2");
  驱动.frames(40);  // 0.5 s and more at 60 frames a second
  EXPECT_EQ(数节点(背包, "图标"), 1) << "landed and gone";

  // Worth less than a hundred: no parts, and no part flying to the backpack as if there were.
  auto 便宜 = 加车(802);
  便宜->d->价值 = 80;
  l = 打开列表();
  ASSERT_NE(l, nullptr);
  plat::Node* c2 = 卡(*l, 便宜->索引);
  ASSERT_NE(c2, nullptr);
  按(*c2, "拆卸");
  驱动.frames(1);
  EXPECT_EQ(持有(固定道具::载具零件), 零件 + 2);
  EXPECT_FALSE(p->据点列表.contains(便宜->索引));
  EXPECT_EQ(数节点(背包, "图标"), 1);
}

// Opened through the registry as the interior will open it: an empty entry keeps the name.
TEST_F(据点列表测试, 据点改名) {
  auto j = 加建筑("仓库", 3);
  对局::单例().操作据点 = j;
  int 改名次数 = 0;
  事件::单例().添加监听事件("据点已改名", 监听键{this, "据点已改名"}, std::function<void()>([&] { ++改名次数; }));
  auto 开 = [&] {
    auto* d = dynamic_cast<据点改名*>(面板注册表::打开(据点改名::模板, UI::单例().层级(1)));
    驱动.frames(1);
    return d;
  };
  auto* d = 开();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->获取组件<plat::InputField>("输入框")->text(), "仓库");
  d->获取组件<plat::InputField>("输入框")->setText("");
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(1);
  EXPECT_EQ(j->名称, "仓库");
  EXPECT_EQ(改名次数, 0);
  EXPECT_EQ(驱动.tryFind("据点改名"), nullptr) << "any button closes it";

  d = 开();
  d->获取组件<plat::InputField>("输入框")->setText("老仓库");
  驱动.screenshot(截图("rename_location.png"));
  const auto 存前 = 保存次数();
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(1);
  EXPECT_EQ(j->名称, "老仓库");
  EXPECT_EQ(改名次数, 1);
  EXPECT_GT(保存次数(), 存前);
  事件::单例().移除监听事件<>("据点已改名", 监听键{this, "据点已改名"});
  对局::单例().操作据点 = nullptr;
}

TEST_F(据点列表测试, 关闭后监听全部撤回) {
  const char* 名称[] = {"探索条件已变", "关闭主页据点", "据点列表已变", "更新据点UI", "移动道具携程"};
  std::vector<std::size_t> 前;
  for (const char* 名 : 名称) 前.push_back(事件::单例().监听数量(名));
  auto* l = 打开列表();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(事件::单例().监听数量("更新据点UI"), 前[3] + 1);
  事件::单例().触发事件("关闭主页据点");
  驱动.frames(1);
  EXPECT_EQ(列表(), nullptr);
  for (std::size_t i = 0; i < std::size(名称); ++i) EXPECT_EQ(事件::单例().监听数量(名称[i]), 前[i]) << 名称[i];
}

}  // namespace
}  // namespace 测试
