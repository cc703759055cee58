// The horde encounter and the victory panel: the ram estimate and when the ram is offered,
// the ram from the horde card through the victory panel to the spoils in the backpack and the
// horde gone from the list, doubling by advert (watched, closed early), and what a battle's
// victory fires inside a location.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/victory.h"
#include "core/ads.h"
#include "core/events.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/ui.h"
#include "platform/ads/scripted_ads.h"
#include "platform/base/settings.h"
#include "platform/base/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "save/store.h"
#include "screens/base/horde_card.h"
#include "screens/base/horde_encounter.h"
#include "screens/base/location_list.h"
#include "screens/base/main_screen.h"
#include "slot_fixture.h"
#include "world/game_in_play.h"
#include "world/ids.h"
#include "world/notices.h"
#include "world/ram.h"

namespace 测试 {
namespace {

class 尸潮胜利测试 : public 存档测试 {
 protected:
  void SetUp() override {
    存档测试::SetUp();
    p->据点列表.clear();
    p->手工 = 0;
    for (const char* 名 : {"隐藏战斗面板", "载具已变", "背包已变", "探索条件已变"})
      事件::单例().添加监听事件(名, 监听键{this, 名}, std::function<void()>([this, 名] { 事件.emplace_back(名); }));
  }
  void TearDown() override {
    for (const char* 名 : {"隐藏战斗面板", "载具已变", "背包已变", "探索条件已变"})
      事件::单例().移除监听事件<>(名, 监听键{this, 名});
    替身().setNext(plat::ScriptedAdService::Outcome::Reward);
    存档测试::TearDown();
  }
  static plat::ScriptedAdService& 替身() {
    return dynamic_cast<plat::ScriptedAdService&>(plat::AdService::instance());
  }

  // A level-1 horde of four shipped zombies: 伤害 4 + 4 + 6 + 7 = 21, 血量 25, 18, 38, 55.
  std::shared_ptr<据点> 加尸潮() {
    auto h = std::make_shared<据点>(1, 资源::单例().尸潮字典.at(0));
    h->僵尸列表.clear();
    for (int32_t k : {11, 12, 21, 31}) h->僵尸列表.push_back(深拷贝(资源::单例().僵尸字典.at(k)));
    p->据点列表.insert(h->索引, h);
    return h;
  }
  std::shared_ptr<据点> 加领主尸潮() {
    auto h = std::make_shared<据点>(资源::单例().尸潮字典.at(0), 901);
    p->据点列表.insert(h->索引, h);
    return h;
  }
  // The encounter as the horde card opens it, straight through the registry.
  遭遇尸潮* 遭遇(const std::shared_ptr<据点>& h) {
    对局::单例().操作据点 = h;
    return dynamic_cast<遭遇尸潮*>(面板注册表::打开(遭遇尸潮::模板, UI::单例().层级(2)));
  }
  // The main screen with its list, and the horde card's "前往消灭" pressed.
  plat::Node* 从卡牌遭遇(const std::shared_ptr<据点>& h) {
    z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    EXPECT_NE(z, nullptr);
    驱动.frames(static_cast<int>(p->据点列表.size()) + 2);
    auto 内容 = z->获取对象("场景").children();
    auto* l = 内容.size() == 1 ? 内容[0]->get<主页据点>() : nullptr;
    EXPECT_NE(l, nullptr);
    if (!l || !l->据点字典.contains(h->索引)) return nullptr;
    plat::Node* 卡 = l->据点字典.at(h->索引).get();
    卡->find("按钮列表/前往消灭")->get<plat::Button>()->click();
    驱动.frames(1);
    return 卡;
  }
  static 战斗胜利* 胜利面板() {
    auto* n = plat::Scene::current().root().findDeep("战斗胜利");
    return n ? n->get<战斗胜利>() : nullptr;
  }
  int64_t 保存次数() {
    存档::单例().等待写完();
    return 存档::单例().统计数据().保存次数;
  }
  int32_t 持有(int32_t k) const { return p->背包.at(k)->数量; }
  // The backpack count of item k in the save file on disk.
  int32_t 存档中持有(int32_t k) {
    存档::单例().等待写完();
    auto 读 = 存档::单例().读取存档文件(存档::单例().获取存档路径());
    return 读 && 读->玩家() ? 读->玩家()->背包.at(k)->数量 : -1;
  }

  // What the player reads in a text: without the joiners that keep an entry on one line.
  std::string 读到(const std::string& 名) { return plat::utf8::withoutJoiners(驱动.text(名)); }

  std::vector<std::string> 事件;
  游戏主页* z = nullptr;
};

TEST_F(尸潮胜利测试, 预估损失与撞过去的条件) {
  auto h = 加尸潮();
  struct 例 {
    int32_t 手工, 耐久;
    bool 领主, 可撞;
    int32_t 损失;
    const char* 提示含;
  };
  for (const 例& e : {例{0, 300, false, true, 21, "撞倒的丧尸"}, 例{100, 15, false, true, 15, "撞倒的丧尸"},
                      例{100, 14, false, false, 15, "耐久只剩14"}, 例{0, 300, true, false, 0, "领主"}}) {
    SCOPED_TRACE(::testing::Message() << "手工 " << e.手工 << ", 耐久 " << e.耐久 << ", lord " << e.领主);
    p->手工 = e.手工;
    p->载具->耐久 = e.耐久;
    auto 潮 = e.领主 ? 加领主尸潮() : h;
    auto* f = 遭遇(潮);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(p->遭遇尸潮, 潮);
    if (!e.领主) {
      EXPECT_EQ(f->损失耐久, e.损失);
      EXPECT_EQ(驱动.text("尸潮名称"), "1级尸潮");
      EXPECT_EQ(f->获取组件<plat::Text>("战斗消耗")->text,
                "载具撞击 120\n\n预估损失耐久<color=#ff0000>" + std::to_string(e.损失) + "</color>");
    }
    EXPECT_EQ(驱动.enabled("撞过去"), e.可撞);
    EXPECT_NE(f->获取组件<plat::Text>("撞击提示")->text.find(e.提示含), std::string::npos)
        << f->获取组件<plat::Text>("撞击提示")->text;
    if (e.领主) 驱动.screenshot(截图("horde_encounter_lord.png"));
    if (!e.可撞 && !e.领主) 驱动.screenshot(截图("horde_encounter_worn.png"));
    // A disabled ram does nothing even when tapped; there is no way back by the back key.
    if (!e.可撞) {
      EXPECT_FALSE(驱动.press("撞过去"));
    }
    EXPECT_FALSE(按下返回键());
    f->关闭();
    驱动.frames(1);
  }
}

// The whole ram: card → encounter → victory beside it → "领取": durability paid, the spoils
// rolled when the panel opened in the backpack with a toast each, the horde and its card gone,
// and all of it saved.
TEST_F(尸潮胜利测试, 撞过去领取收获) {
  auto h = 加尸潮();
  plat::Node* 卡 = 从卡牌遭遇(h);
  ASSERT_NE(卡, nullptr);
  auto* 遭遇节点 = 驱动.tryFind("遭遇尸潮");
  ASSERT_NE(遭遇节点, nullptr);
  plat::Node* 父级 = 遭遇节点->parent();

  事件.clear();
  ASSERT_TRUE(驱动.press("撞过去"));
  auto* v = 胜利面板();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->node().parent(), 父级) << "beside the encounter";
  EXPECT_TRUE(事件.empty()) << "nothing changed yet: the ram costs the vehicle when the spoils are taken";
  驱动.frames(1);
  EXPECT_EQ(驱动.tryFind("遭遇尸潮"), nullptr);
  EXPECT_EQ(v->胜利类型, 0);
  EXPECT_EQ(v->载具损失耐久, 21);
  ASSERT_EQ(v->道具字典.size(), 10u);
  const auto 收获 = v->道具字典;
  EXPECT_EQ(读到("收获"), "收获：" + 行动::收获文本(收获) + "。\n载具损失耐久：21");
  驱动.screenshot(截图("victory_ram.png"));

  std::vector<int32_t> 前;
  for (const auto& [k, n] : 收获) 前.push_back(持有(k));
  const auto 存前 = 保存次数();
  事件.clear();
  ASSERT_TRUE(驱动.press("领取"));
  驱动.frames(1);
  EXPECT_EQ(p->载具->耐久, 300 - 21);
  std::vector<std::string> 弹条;
  int i = 0;
  for (const auto& [k, n] : 收获) {
    EXPECT_EQ(持有(k), 前[i++] + n) << "item " << k;
    if (n > 0) 弹条.push_back("获得" + 资源::单例().道具字典.at(k)->名字 + "×" + std::to_string(n));
  }
  EXPECT_EQ(当前弹条(), 弹条);
  EXPECT_FALSE(p->据点列表.contains(h->索引));
  EXPECT_EQ(UI::单例().操作对象.get(), nullptr) << "the horde card is gone";
  EXPECT_EQ(胜利面板(), nullptr);
  // The vehicle box redraws after the durability and again once the spoils weigh in the load.
  const std::vector<std::string> 顺序{"隐藏战斗面板", "载具已变", "背包已变", "探索条件已变"};
  EXPECT_EQ(事件, 顺序);
  EXPECT_GT(保存次数(), 存前);
  EXPECT_EQ(z->获取对象("场景").children()[0]->get<主页据点>()->获取组件<plat::Button>("探索1小时")->interactable, true)
      << "no horde left: exploring opens again";
}

// "下车战斗": the battle against 玩家.遭遇尸潮 opens in the main screen's battle area on a later
// frame, and the encounter is gone.
TEST_F(尸潮胜利测试, 下车战斗开战并关闭) {
  auto h = 加尸潮();
  ASSERT_NE(从卡牌遭遇(h), nullptr);
  plat::Node* 战场 = UI::单例().战斗父级.get();
  ASSERT_NE(战场, nullptr);
  const auto 原有 = 战场->childCount();
  ASSERT_TRUE(驱动.press("下车战斗"));
  驱动.frames(2);
  EXPECT_EQ(驱动.tryFind("遭遇尸潮"), nullptr);
  EXPECT_EQ(战场->childCount(), 原有 + 1) << "the battle (or its stand-in) is there";
  EXPECT_EQ(p->遭遇尸潮, h);
  EXPECT_TRUE(p->据点列表.contains(h->索引)) << "the horde stays until it is beaten";
}

// "双倍领取" with adverts on: a watched video doubles the spoils on a later frame and that is
// saved; a video closed early gives nothing and leaves the panel for the single take.
TEST_F(尸潮胜利测试, 双倍领取看完与中途关闭) {
  plat::Settings::setInt(免广告设置键, 0);
  for (auto 结果 : {plat::ScriptedAdService::Outcome::Reward, plat::ScriptedAdService::Outcome::CloseEarly}) {
    const bool 看完 = 结果 == plat::ScriptedAdService::Outcome::Reward;
    SCOPED_TRACE(看完 ? "watched" : "closed early");
    auto h = 加尸潮();
    p->载具->耐久 = 300;
    对局::单例().操作据点 = h;
    行动::遭遇尸潮(*p, h);
    auto* v = dynamic_cast<战斗胜利*>(面板注册表::打开(战斗胜利::模板, UI::单例().层级(2)));
    ASSERT_NE(v, nullptr);
    // The four zombies all fall to the car; reroll until something came in, so there is
    // something to double.
    for (int 次 = 0; 次 < 20 && !行动::有收获(v->道具字典); ++次) v->初始化(21);
    ASSERT_TRUE(行动::有收获(v->道具字典));
    const auto 收获 = v->道具字典;
    const int32_t 键 = [&] {
      for (const auto& [k, n] : 收获)
        if (n > 0) return k;
      return 0;
    }();
    const int32_t 前 = 持有(键);

    替身().setNext(结果);
    ASSERT_TRUE(驱动.press("双倍领取"));
    驱动.frames(2);
    if (看完) {
      EXPECT_EQ(持有(键), 前 + 2 * 收获.at(键));
      EXPECT_EQ(p->载具->耐久, 300 - 21) << "durability paid once";
      EXPECT_FALSE(p->据点列表.contains(h->索引));
      EXPECT_EQ(胜利面板(), nullptr);
      EXPECT_EQ(存档中持有(键), 前 + 2 * 收获.at(键)) << "the doubled spoils are on disk";
    } else {
      EXPECT_EQ(持有(键), 前);
      EXPECT_EQ(p->载具->耐久, 300);
      EXPECT_TRUE(p->据点列表.contains(h->索引));
      ASSERT_EQ(胜利面板(), v) << "the panel stays for the single take";
      ASSERT_TRUE(驱动.press("领取"));
      驱动.frames(1);
      EXPECT_EQ(持有(键), 前 + 收获.at(键));
      EXPECT_EQ(存档中持有(键), 前 + 收获.at(键));
    }
    清弹条();
  }
}

// A car too weak to flatten anything: the line says in a sentence that nothing was found, the
// note how to do better, and there is no advert for twice nothing; the ram still costs its
// durability.
TEST_F(尸潮胜利测试, 撞过去空手而归) {
  auto h = 加尸潮();
  p->载具->撞击 = 10;
  auto* f = 遭遇(h);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(驱动.press("撞过去"));
  驱动.frames(1);
  auto* v = 胜利面板();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(驱动.text("收获"), "这一路什么也没捡到。\n载具损失耐久：21");
  EXPECT_EQ(驱动.text("说明"), "撞击更强的载具才撞得倒更多丧尸。");
  EXPECT_FALSE(v->获取对象("收获视口").activeSelf());
  EXPECT_FALSE(驱动.enabled("双倍领取"));
  EXPECT_TRUE(v->获取对象("空手").activeSelf());
  驱动.screenshot(截图("victory_ram_empty.png"));
  ASSERT_TRUE(驱动.press("领取"));
  EXPECT_EQ(p->载具->耐久, 300 - 21);
}

// After a battle inside a location the beaten cards leave the floor (zombies for code 1,
// survivors for 2) and the page hears of each; on the list, or opened without a code, nothing
// goes.
TEST_F(尸潮胜利测试, 战斗胜利按代码移除卡牌) {
  auto 楼 = std::make_shared<据点>(资源::单例().家, 据点类型::建筑);
  p->据点列表.insert(楼->索引, 楼);
  p->玩家所在据点索引 = 楼->索引;
  struct 例 {
    const char* 方式;
    int32_t 主页类型;
    bool 僵尸走, 幸存者走;
  };
  for (const 例& e : {例{"1", 主页类型::据点内, true, false}, 例{"2", 主页类型::据点内, false, true},
                      例{"1", 主页类型::据点列表, false, false}, 例{"2", 主页类型::据点列表, false, false},
                      例{"", 主页类型::据点内, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "code \"" << e.方式 << "\", page " << e.主页类型);
    auto& 层 = 楼->据点内卡牌[楼->当前探索层数];
    层.clear();
    auto 尸 = std::make_shared<据点2>();
    尸->索引 = 索引分配::新索引();
    尸->类型 = 卡牌类型::室内僵尸;
    auto 人 = std::make_shared<据点2>(1);
    层.insert(尸->索引, 尸);
    层.insert(人->索引, 人);
    p->主页类型 = e.主页类型;
    std::vector<int32_t> 移走;
    事件::单例().添加监听事件<int32_t>(记录事件::卡牌已移除.名称, 监听键{this, "移走"},
                                      [&](const int32_t& k) { 移走.push_back(k); });
    auto* v = dynamic_cast<战斗胜利*>(面板注册表::打开(战斗胜利::模板, UI::单例().层级(2), e.方式));
    事件::单例().移除监听事件<int32_t>(记录事件::卡牌已移除.名称, 监听键{this, "移走"});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(层.contains(尸->索引), !e.僵尸走);
    EXPECT_EQ(层.contains(人->索引), !e.幸存者走);
    std::vector<int32_t> 期望;
    if (e.僵尸走) 期望.push_back(尸->索引);
    if (e.幸存者走) 期望.push_back(人->索引);
    EXPECT_EQ(移走, 期望);
    EXPECT_EQ(驱动.text("标题"), "战斗胜利");
    v->关闭();
    驱动.frames(1);
  }
}

// A battle's spoils are in the backpack already: "领取" adds nothing, "双倍领取" (adverts
// off here) adds them once more with one toast each; inside a location no location leaves.
TEST_F(尸潮胜利测试, 战斗收获双倍领取) {
  auto 楼 = std::make_shared<据点>(资源::单例().家, 据点类型::建筑);
  p->据点列表.insert(楼->索引, 楼);
  对局::单例().操作据点 = 楼;
  p->主页类型 = 主页类型::据点内;
  p->战斗收获 = {{201, 2}, {202, 0}};
  p->背包.at(201)->数量 = 2;
  auto* v = dynamic_cast<战斗胜利*>(面板注册表::打开(战斗胜利::模板, UI::单例().层级(2), "1"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(读到("收获"), "收获：腐烂的指甲*2。");
  驱动.screenshot(截图("victory_battle.png"));
  ASSERT_TRUE(驱动.press("双倍领取"));
  EXPECT_EQ(持有(201), 4);
  EXPECT_EQ(持有(202), 0);
  驱动.frames(1);
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"获得腐烂的指甲×2"});
  EXPECT_TRUE(p->据点列表.contains(楼->索引));
  EXPECT_EQ(胜利面板(), nullptr);

  清弹条();
  v = dynamic_cast<战斗胜利*>(面板注册表::打开(战斗胜利::模板, UI::单例().层级(2), "1"));
  ASSERT_TRUE(驱动.press("领取"));
  EXPECT_EQ(持有(201), 4);
  驱动.frames(1);
  EXPECT_TRUE(当前弹条().empty());
}

}  // namespace
}  // namespace 测试

namespace 测试 {
namespace {

// Fifteen kinds won: every one has its tile (two rows show, the rest scroll up into the window,
// and a note says how many there are), the line names each whole, and no count sits on the
// picture's own corner badge. An empty battle says so in one sentence and no note.
TEST_F(尸潮胜利测试, 十五种战利品都看得到) {
  p->主页类型 = 主页类型::据点列表;
  p->战斗收获 = {};
  std::vector<int32_t> 键;
  for (const auto& [k, d] : 资源::单例().道具字典) {
    if (键.size() == 15) break;
    if (!d || k == 0) continue;
    键.push_back(k);
    p->战斗收获.insert(k, static_cast<int32_t>(键.size()));
  }
  ASSERT_EQ(键.size(), 15u);
  auto* v = dynamic_cast<战斗胜利*>(面板注册表::打开(战斗胜利::模板, UI::单例().层级(2), "2"));
  ASSERT_NE(v, nullptr);
  驱动.frames(2);
  auto& 列表 = v->获取对象("收获列表");
  ASSERT_EQ(列表.childCount(), 15u);
  auto& 视口 = v->获取对象("收获视口");
  const auto 窗 = 视口.rect().worldRect();
  EXPECT_NEAR(窗.h, 2 * 190 + 14, 1) << "two rows stand in the window";
  EXPECT_GT(列表.rect().worldRect().h, 窗.h + 150) << "the third row lies below, to scroll to";
  EXPECT_TRUE(v->获取对象("更多收获").activeSelf());
  EXPECT_EQ(驱动.text("更多收获"), "共15种战利品，上下滑动看全部");
  const std::string 行 = 驱动.text("收获");
  for (int32_t k : 键) {
    const auto 条 = 格式化("{0}*{1}", 资源::单例().道具字典.at(k)->名字, p->战斗收获.at(k));
    EXPECT_NE(行.find(plat::utf8::unbreakable(条)), std::string::npos) << 条 << " is glued whole";
  }
  for (const auto& o : 列表.children()) {
    // The generated pictures put their badge in the bottom-right corner, past 62 % of the side.
    const auto 图 = o->find("格子/图标")->rect().worldRect();
    const auto 数 = o->find("格子/数量")->rect().worldRect();
    EXPECT_LT(数.x + 数.w, 图.x + 0.62f * 图.w) << o->name() << ": the count ends left of the badge";
  }
  // The line and the note under it stay clear of the buttons, even when the names run long
  // (as they do in English): the line takes a smaller hand.
  auto 说明离按钮 = [&](战斗胜利& w) {
    return w.获取对象("说明").rect().worldRect().y - w.获取对象("双倍领取").rect().worldRect().yMax();
  };
  EXPECT_GT(说明离按钮(*v), 0.0f);
  驱动.screenshot(截图("victory_fifteen_spoils.png"));
  v->关闭();
  驱动.frames(1);
  std::vector<std::string> 原名;
  for (int32_t k : 键) {
    auto& 名 = 资源::单例().道具字典.at(k)->名字;
    原名.push_back(名);
    名 += "又长又长的名字";
  }
  v = dynamic_cast<战斗胜利*>(面板注册表::打开(战斗胜利::模板, UI::单例().层级(2), "2"));
  ASSERT_NE(v, nullptr);
  驱动.frames(2);
  EXPECT_GT(说明离按钮(*v), 0.0f) << "long names";
  EXPECT_LT(v->获取组件<plat::Text>("收获")->fontSize, 36.0f);
  for (size_t i = 0; i < 键.size(); ++i) 资源::单例().道具字典.at(键[i])->名字 = 原名[i];
  v->关闭();
  驱动.frames(1);

  p->战斗收获 = {};
  v = dynamic_cast<战斗胜利*>(面板注册表::打开(战斗胜利::模板, UI::单例().层级(2), "2"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(驱动.text("收获"), "这一仗什么也没捡到。");
  EXPECT_FALSE(v->获取对象("说明").activeSelf());
  EXPECT_FALSE(v->获取对象("更多收获").activeSelf());
}

}  // namespace
}  // namespace 测试
