// The inside of a location in the main screen's scene area: floors and their buttons, the card
// list one card a frame, the scavenging cards (cabinet, zombies, bed, survivor, pile) and the
// clean-up after battles; the home fixtures' cycle, crafting and upgrades; the kitchen.

#include <gtest/gtest.h>

#include "battle/battle.h"
#include "screens/location/barter.h"

#include <algorithm>
#include <map>

#include "core/disabled_look.h"
#include "core/events.h"
#include "core/format.h"
#include "core/random.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "core/ui.h"
#include "data/fixed.h"
#include "platform/base/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/text.h"
#include "save/store.h"
#include "screens/base/location_list.h"
#include "screens/base/main_screen.h"
#include "screens/location/interior.h"
#include "slot_fixture.h"
#include "world/backpack_ops.h"
#include "world/explore.h"
#include "world/game_in_play.h"
#include "world/ids.h"
#include "world/interior.h"
#include "world/notices.h"
#include "world/workshop.h"

namespace 测试 {
namespace {

// Each test sets up one building and plays it through the real main screen. SetUp puts the player
// inside an empty three-floor building, the test lays cards on floors with 放, and 打开 then opens
// the screen and waits for the list. After that the press helpers act on the page, and checks
// compare three things: the data in 楼 and p, the cards on show through 卡, and toasts or battles.
// Cards go in before 打开 because 放 writes only to the data and tells no open page.
class 据点内测试 : public 存档测试 {
 protected:
  // The base SetUp has to run first, since it supplies p. Fatigue starts at 500 of 1000 so that a
  // test can move it either way without touching a limit.
  void SetUp() override {
    存档测试::SetUp();
    p->据点列表.clear();
    p->疲劳上限 = 1000;
    p->_疲劳 = 500;
    楼 = std::make_shared<据点>(资源::单例().家, 据点类型::建筑);
    楼->名称 = "仓库";
    楼->层数 = 3;
    楼->据点内卡牌.clear();
    // The bare subscript is there for its side effect: it creates an empty entry for floors 0, 1
    // and 2 after the clear.
    for (int32_t f = 0; f < 3; ++f) 楼->据点内卡牌[f];
    p->据点列表.insert(楼->索引, 楼);
    // The page type and the location index together make the main screen open on the interior;
    // with the index pointing at a missing location it falls back to the list.
    p->主页类型 = 主页类型::据点内;
    p->玩家所在据点索引 = 楼->索引;
    楼->当前探索层数 = 0;
  }

  std::shared_ptr<地图据点内卡牌刷新规则> 规则(const char* 名) { return 资源::单例().家->据点规则字典.at(名); }
  std::shared_ptr<据点2> 放(int32_t 层, std::shared_ptr<据点2> c) {
    楼->据点内卡牌[层].insert(c->索引, c);
    return c;
  }
  // The default of 2 hours a search is what the time checks multiply by, so three finds cost 6
  // hours.
  std::shared_ptr<据点2> 柜子(int32_t 个数, int32_t 搜索时间 = 2) {
    auto c = std::make_shared<据点2>(规则("旧储物柜"));
    c->个数 = 个数;
    c->搜索时间 = 搜索时间;
    // Fuel rides in the tank and weighs nothing; the searches here check that the load grows, so
    // every find of this cabinet weighs something.
    for (auto& [类别, 列表] : c->道具字典预处理字典)
      std::erase_if(列表, [](const auto& d) { return !d || d->重量 <= 0; });
    return c;
  }
  // 惊动概率 is the chance that a search wakes these zombies: 0 keeps them asleep, 1 makes the very
  // first search fail. The card is built by hand, so it needs its own fresh index to live in the
  // floor's dictionary.
  static std::shared_ptr<据点2> 僵尸(float 惊动概率) {
    auto c = std::make_shared<据点2>();
    c->索引 = 索引分配::新索引();
    c->类型 = 卡牌类型::室内僵尸;
    c->名字 = "丧尸";
    c->等级 = "2";
    c->个数 = 3;
    c->惊动概率 = 惊动概率;
    return c;
  }
  // The item is copied before its count is set; writing to the table's own entry would change that
  // item for everything else that reads the table.
  static std::shared_ptr<据点2> 堆(int32_t 道具键, int32_t 数量) {
    auto d = 深拷贝(资源::单例().道具字典.at(道具键));
    d->数量 = 数量;
    return std::make_shared<据点2>(d);
  }
  // Without 级 the card keeps the workbench its constructor gave it; a test passes a row when it
  // needs known costs and times.
  std::shared_ptr<据点2> 设施(const char* 名, std::shared_ptr<工作台等级> 级 = {}) {
    auto c = std::make_shared<据点2>(规则(名));
    if (级) c->工作台 = 级;
    return c;
  }
  // 填 runs last, so a test can override the level and the usable flag as well as add its own
  // figures.
  static std::shared_ptr<工作台等级> 等级行(int32_t 等级, const std::function<void(工作台等级&)>& 填) {
    auto w = std::make_shared<工作台等级>();
    w->等级 = 等级;
    w->可以使用 = 1;
    填(*w);
    return w;
  }

  // The main screen, with the interior in its scene area and its list built.
  据点内页面* 打开() {
    z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    EXPECT_NE(z, nullptr);
    // The list gains one card a frame, so the wait grows with the floor: one frame for each card
    // and two to spare.
    驱动.frames(static_cast<int>(当前层().size()) + 2);
    return 页();
  }
  // Looked up afresh on each call, because the scene area swaps its content. Null means that the
  // area does not hold exactly one child, or that the child is another page such as the location
  // list.
  据点内页面* 页() const {
    auto 内容 = z->获取对象("场景").children();
    return 内容.size() == 1 ? 内容[0]->get<据点内页面>() : nullptr;
  }
  据点::楼层& 当前层() { return 楼->据点内卡牌[楼->当前探索层数]; }
  // Null means the card is not on show, which is how the tests see a removal. The floor's data is
  // checked separately, as the two could disagree.
  plat::Node* 卡(int32_t 键) {
    auto it = 页()->据点字典.find(键);
    return it == 页()->据点字典.end() ? nullptr : it->second.get();
  }
  static std::string 字(plat::Node& n, const std::string& 路径) { return n.find(路径)->get<plat::Text>()->text; }
  std::string 介绍(int32_t 键) { return 字(*卡(键), "背景/介绍/介绍文本"); }
  std::string 标题() { return 页()->获取组件<plat::Text>("探索度")->text; }
  // Presses a card's action button as a tap would.
  void 按(int32_t 键, const std::string& 按钮) {
    // A failed ASSERT ends only this helper, not the calling test, so later failures in the same
    // test may just follow from a press that never happened.
    plat::Node* c = 卡(键);
    ASSERT_NE(c, nullptr) << "card " << 键;
    plat::Node* b = c->find("背景/按钮列表/" + 按钮);
    ASSERT_NE(b, nullptr) << 按钮;
    ASSERT_TRUE(b->get<plat::Button>()->click()) << 按钮;
  }
  void 按页(const char* 名) { ASSERT_TRUE(页()->获取组件<plat::Button>(名)->click()) << 名; }
  bool 可按(const char* 名) { return 页()->获取组件<plat::Button>(名)->interactable; }
  // Greyed as a player sees it: the disabled look, never faded out.
  bool 灰(const char* 名) {
    // A button without a fade group counts as fully opaque. The opacity check runs whether or not
    // the button is greyed.
    auto& n = 页()->获取对象(名);
    auto* f = n.get<plat::FadeGroup>();
    EXPECT_FLOAT_EQ(f ? f->alpha : 1.0f, 1.0f) << 名;
    return 显示为禁用(n);
  }
  std::string 楼层提示() {
    const auto& n = 页()->获取对象("楼层提示");
    return n.activeSelf() ? 页()->获取组件<plat::Text>("楼层提示")->text : std::string();
  }
  std::vector<std::string> 按钮名(int32_t 键) {
    std::vector<std::string> out;
    for (const auto& b : 卡(键)->find("背景/按钮列表")->children()) out.push_back(b->name());
    return out;
  }
  // Icons in flight: the backpack button's own children that carry a count.
  int 飞行图标() {
    int n = 0;
    // The condition adds 1 only for a child with the icon's name and a count text.
    for (const auto& c : UI::单例().背包父级->children()) n += c->name() == "图标" && c->find("数量文本");
    return n;
  }
  // The stand-in panel opened under 父级 for a screen not built yet, or "".
  static std::string 待建(plat::Node* 父级) {
    if (!父级) return {};
    for (const auto& c : 父级->children())
      if (auto* w = c->get<待建页面>()) return w->界面();
    return {};
  }
  // The kind of the battle opened under 父级, or -1 for none.
  static int32_t 开战类型(plat::Node* 父级) {
    // Only the first battle found is reported, so a test that starts a second one must clear the
    // parent before asking again.
    if (!父级) return -1;
    for (const auto& c : 父级->children())
      if (auto* b = c->get<战斗>()) return b->战斗类型;
    return -1;
  }
  int32_t 持有(int32_t k) const { return p->背包.at(k)->数量; }
  int64_t 保存次数() {
    // Waiting for the writer first keeps a save still under way from being missed in the count.
    存档::单例().等待写完();
    return 存档::单例().统计数据().保存次数;
  }

  // The same object sits in the player's location list, so changes made through 楼 are what the
  // game sees.
  std::shared_ptr<据点> 楼;
  // Not owned here: the node tree holds the screen, and the pointer is good only until that screen
  // is closed.
  游戏主页* z = nullptr;
};

// Floor indexes start at 0 while the title counts from 1, and 去往下层 raises the index. 已探索层数 counts
// floors reached, so it goes 1, 2, 3 and does not move when a known floor is entered again.
TEST_F(据点内测试, 楼层标题与按钮且僵尸锁住楼梯) {
  auto 床 = 放(0, std::make_shared<据点2>(规则("床")));
  auto z1 = 放(1, 僵尸(0.0f));
  auto 柜 = 放(1, 柜子(3));
  auto* 内 = 打开();
  ASSERT_NE(内, nullptr);
  EXPECT_EQ(楼->已探索层数, 1) << "the ground floor counts as explored";
  EXPECT_EQ(标题(), "仓库(第1层/共3层)");
  EXPECT_TRUE(可按("返回据点"));
  EXPECT_TRUE(可按("去往下层"));
  EXPECT_FALSE(灰("去往下层"));
  EXPECT_FALSE(可按("去往上层"));
  EXPECT_TRUE(灰("去往上层"));
  EXPECT_EQ(楼层提示(), "") << "the top of the building needs no words";
  ASSERT_NE(卡(床->索引), nullptr);

  // Down to the zombies: the list starts over, one card a frame, and the way down locks; the
  // stairs back up stay open.
  按页("去往下层");
  EXPECT_EQ(楼->当前探索层数, 1);
  EXPECT_EQ(楼->已探索层数, 2);
  EXPECT_EQ(标题(), "仓库(第2层/共3层)");
  // Checked before a frame runs: the old floor's cards must already be gone, with at most the
  // first new one in place.
  EXPECT_LE(内->获取对象("据点列表").childCount(), 1);
  驱动.frames(3);
  EXPECT_EQ(内->据点字典.size(), 2u);
  EXPECT_EQ(卡(床->索引), nullptr);
  EXPECT_FALSE(可按("去往下层"));
  EXPECT_TRUE(可按("去往上层"));
  EXPECT_TRUE(灰("去往下层"));
  EXPECT_FALSE(灰("去往上层"));
  EXPECT_FALSE(可按("返回据点")) << "only the ground floor has the way out";
  EXPECT_TRUE(灰("返回据点"));
  EXPECT_EQ(楼层提示(), std::string(据点内页面::僵尸守下楼提示) + "\n" + 据点内页面::离开提示);

  // The victory over them: their card goes, the way down opens again.
  行动::移除丧尸卡牌(*p);
  // No frame runs between the removal and these checks, so the page has to drop the card and
  // unlock the stairs within the call itself.
  EXPECT_FALSE(楼->据点内卡牌[1].contains(z1->索引));
  EXPECT_EQ(卡(z1->索引), nullptr);
  EXPECT_NE(卡(柜->索引), nullptr);
  EXPECT_TRUE(可按("去往下层"));
  EXPECT_TRUE(可按("去往上层"));
  EXPECT_FALSE(灰("去往下层"));
  EXPECT_EQ(楼层提示(), 据点内页面::离开提示);

  // Up and down again leaves 已探索层数 where it was; the deepest floor has no way down.
  按页("去往上层");
  按页("去往下层");
  EXPECT_EQ(楼->已探索层数, 2);
  按页("去往下层");
  EXPECT_EQ(楼->已探索层数, 3);
  EXPECT_EQ(标题(), "仓库(第3层/共3层)");
  EXPECT_FALSE(可按("去往下层"));
  EXPECT_TRUE(灰("去往下层"));
}

// Each locked floor button says why, in one hint; the ends of the building say nothing.
TEST(楼层提示, 每个锁住的按钮说出原因) {
  using 页 = 据点内页面;
  struct 例 {
    // The three flags are, in order, the way out, the way down and the way up. On floor 1 with
    // zombies, {false, false, true} therefore means that only the way down is locked.
    行动::楼层按钮 b;
    bool 有僵尸;
    int32_t 层;
    std::string 提示;
  } 例表[] = {
      {{true, true, false}, false, 0, ""},
      {{true, false, false}, true, 0, 页::僵尸守下楼提示},
      {{false, false, false}, true, 1, std::string(页::僵尸守梯提示) + "\n" + 页::离开提示},
      {{false, false, true}, true, 1, std::string(页::僵尸守下楼提示) + "\n" + 页::离开提示},
      {{false, false, false}, true, 2, std::string(页::僵尸守上楼提示) + "\n" + 页::离开提示},
      {{false, false, true}, false, 2, 页::离开提示},
  };
  // The last argument, 2, is the index of the deepest floor. There a missing way down is no
  // zombie's doing, so with both stairs shut on floor 2 the hint blames the zombies for the way up
  // alone.
  for (const auto& c : 例表) EXPECT_EQ(页::楼层提示文本(c.b, c.有僵尸, c.层, 2), c.提示) << "floor " << c.层;
}

TEST_F(据点内测试, 换层中途的列表只留新层的卡牌) {
  for (int i = 0; i < 6; ++i) 放(0, 柜子(2));
  auto 下 = 放(1, 柜子(2));
  // Opened by hand instead of through 打开, which would wait for all six cards. After two frames the
  // old floor's list is still being built, and the eight frames after the switch give a leftover
  // build time to show itself.
  z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
  驱动.frames(2);
  按页("去往下层");
  驱动.frames(8);
  ASSERT_EQ(页()->据点字典.size(), 1u);
  EXPECT_NE(卡(下->索引), nullptr);
  EXPECT_EQ(页()->获取对象("据点列表").childCount(), 1);
}

TEST_F(据点内测试, 返回据点换上列表且不再收听事件) {
  auto z1 = 放(0, 僵尸(0.0f));
  打开();
  EXPECT_TRUE(可按("返回据点")) << "zombies never block the ground floor's exit";
  按页("返回据点");
  驱动.frames(3);
  EXPECT_EQ(p->主页类型, 主页类型::据点列表);
  auto 内容 = z->获取对象("场景").children();
  ASSERT_EQ(内容.size(), 1u);
  EXPECT_NE(内容[0]->get<主页据点>(), nullptr);
  EXPECT_EQ(内容[0]->rect().offsetMin(), (plat::Vec2{50, 660}));
  // Gone with its listeners: a card leaving the floor now has nobody to tell.
  EXPECT_EQ(事件::单例().监听数量(记录事件::卡牌已移除.名称), 0u);
  EXPECT_NO_THROW(记录事件::卡牌已移除.触发(z1->索引));
  // The event only announces a removal; firing it does not take the card out of the floor's data.
  EXPECT_TRUE(楼->据点内卡牌[0].contains(z1->索引));
}

TEST_F(据点内测试, 出发去别的地图时关闭且丢失的据点回到列表) {
  打开();
  事件::单例().触发事件("关闭页面");
  驱动.frames(1);
  EXPECT_TRUE(z->获取对象("场景").children().empty());
  z->关闭();
  驱动.frames(1);

  // A save that says "inside" about a location that is gone opens the list instead.
  p->据点列表.clear();
  z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
  驱动.frames(2);
  // The page type is corrected in the player's data too, not just on screen.
  EXPECT_EQ(p->主页类型, 主页类型::据点列表);
  auto 内容 = z->获取对象("场景").children();
  ASSERT_EQ(内容.size(), 1u);
  EXPECT_NE(内容[0]->get<主页据点>(), nullptr);
}

TEST_F(据点内测试, 改名对话改好标题) {
  打开();
  按页("改名");
  驱动.frames(2);
  plat::Node* 对话 = UI::单例().层级(0).findDeep("据点改名");
  ASSERT_NE(对话, nullptr);
  // The dialogue learns which location to rename from 操作据点, so the press must have set it. The
  // test then writes the name itself and fires the event, which checks the title's redraw apart
  // from the dialogue.
  EXPECT_EQ(对局::单例().操作据点, 楼);
  楼->名称 = "老仓库";
  事件::单例().触发事件("据点已改名");
  EXPECT_EQ(标题(), "老仓库(第1层/共3层)");
}

TEST_F(据点内测试, 柜子的搜索) {
  struct 例 {
    const char* 名;
    int32_t 个数;
    float 惊动;  // < 0: no zombie card
    bool 超重;
    int32_t 次数;
    // The number of searches expected to succeed, from which the rest follows. Ten asked of a
    // cabinet holding 3 gives 3 searches, 6 hours, 3 icons and an empty cabinet whose card goes. A
    // full load or a certain alert gives 0 and costs no time.
    int32_t 应搜;
    bool 应移除;
    bool 应开战;
  };
  const 例 表[] = {
      {"十次搜三个", 3, -1, false, 10, 3, true, false},
      {"一次", 5, -1, false, 1, 1, false, false},
      {"负重已满", 5, -1, true, 10, 0, false, false},
      {"必被惊动", 5, 1.0f, false, 10, 0, false, true},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.名);
    楼->据点内卡牌[0].clear();
    auto c = 放(0, 柜子(e.个数, 2));
    if (e.惊动 >= 0) 放(0, 僵尸(e.惊动));
    // This many of one item puts the load over the limit, so the search must stop before its first
    // find.
    if (e.超重) p->背包.at(302)->数量 = 100000;
    打开();
    清弹条();
    const int32_t 时 = p->时间();
    const int32_t 载重 = p->当前载重();
    按(c->索引, e.次数 == 10 ? "搜索十次" : "搜索");
    EXPECT_EQ(p->时间() - 时, e.应搜 * 2) << "hours paid once, for the searches made";
    EXPECT_EQ(c->个数, e.个数 - e.应搜);
    EXPECT_EQ(卡(c->索引) == nullptr, e.应移除);
    EXPECT_EQ(楼->据点内卡牌[0].contains(c->索引), !e.应移除);
    if (!e.应移除) {
      EXPECT_EQ(介绍(c->索引), 格式化("搜索：2h\n数量：{0}", e.个数 - e.应搜));
    }
    EXPECT_EQ(飞行图标(), e.应搜);
    if (e.应搜 > 0) {
      EXPECT_GT(p->当前载重(), 载重);
    }
    // A run of finds is told in one toast as well; a single find only flies.
    const auto 弹 = 当前弹条();
    if (e.超重) {
      EXPECT_EQ(弹, std::vector<std::string>{"负重已满"});
    } else if (e.应搜 > 1) {
      ASSERT_EQ(弹.size(), 1u);
      EXPECT_EQ(弹[0].rfind(格式化("搜索{0}次，找到：", e.应搜), 0), 0u) << 弹[0];
    } else {
      EXPECT_EQ(弹, std::vector<std::string>{});
    }
    // The battle opens in the frames after the press, not during it.
    驱动.frames(2);
    EXPECT_EQ(开战类型(UI::单例().战斗父级.get()), e.应开战 ? 1 : -1);
    if (e.超重) p->背包.at(302)->数量 = 0;
    // Rebuilds the whole fixture so that no case inherits the time, load or battle of the one
    // before. The SetUp after the last case is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(据点内测试, 第四次搜索惊动丧尸) {
  auto c = 放(0, 柜子(10, 2));
  放(0, 僵尸(0.2f));
  打开();
  // A seed whose fourth alert roll is the first to hit, found on a copy of the survivor.
  auto& 源 = 随机源::全局();
  // 起点 keeps the generator's state from before each trial. The trial searches a deep copy of the
  // player, so the real cabinet stays at 10, and it passes when exactly 3 finds leave 7.
  随机源 起点 = 源;
  bool 找到 = false;
  for (uint64_t s = 1; s < 500 && !找到; ++s) {
    源.设种子(s);
    起点 = 源;
    auto 试 = 深拷贝(p);
    const auto& 柜 = 试->当前所在据点()->据点内卡牌[0].at(c->索引);
    找到 = 行动::搜索物资(*试, 10, 柜).找到.size() == 3 && 柜->个数 == 7;
  }
  ASSERT_TRUE(找到);
  // Rewinds the generator so the real press draws the same numbers as the trial. Nothing that
  // could draw a number may come between this line and the press.
  源 = 起点;
  const int32_t 时 = p->时间();
  按(c->索引, "搜索十次");
  EXPECT_EQ(c->个数, 7);
  EXPECT_EQ(p->时间() - 时, 6);
  EXPECT_EQ(飞行图标(), 3);
  驱动.frames(2);
  EXPECT_EQ(开战类型(UI::单例().战斗父级.get()), 1) << "the alerted zombies attack";
  EXPECT_EQ(介绍(c->索引), "搜索：2h\n数量：7");
}

// Five finds fly at once, each from its own spot on the card (one path would show one icon),
// and land in a second; the toast sums them by item, as the backpack gained them.
TEST_F(据点内测试, 飞行图标一秒落进背包) {
  auto c = 放(0, 柜子(5));
  打开();
  清弹条();
  // The finds are random, so the expected toast is worked out from the difference between these
  // counts and those after the search.
  std::map<int32_t, int32_t> 前;
  for (const auto& [k, d] : p->背包) 前[k] = d->数量;
  按(c->索引, "搜索十次");
  ASSERT_EQ(飞行图标(), 5) << "several at once";
  std::vector<plat::Vec2> 起点;
  for (const auto& o : UI::单例().背包父级->children())
    if (o->name() == "图标") 起点.push_back(o->rect().worldRect().center());
  for (std::size_t i = 0; i < 起点.size(); ++i)
    for (std::size_t j = i + 1; j < 起点.size(); ++j)
      EXPECT_GT((起点[i] - 起点[j]).length(), 100) << "icons " << i << " and " << j << " start on one spot";
  std::vector<std::string> 应, 报;
  for (const auto& [k, d] : p->背包)
    if (d->数量 > 前[k]) 应.push_back(格式化("{0}×{1}", d->名字, d->数量 - 前[k]));
  ASSERT_EQ(当前弹条().size(), 1u);
  // The toast's text carries invisible joiners that would break a plain comparison.
  const std::string 弹 = plat::utf8::withoutJoiners(当前弹条()[0]);
  const std::string 头 = "搜索5次，找到：";
  ASSERT_EQ(弹.rfind(头, 0), 0u) << 弹;
  // Cuts the rest of the toast at each separator. For the last item b is the string's end, so a
  // moves past the end and the loop stops.
  for (std::size_t a = 头.size(), b; a <= 弹.size(); a = b + std::string("、").size()) {
    b = std::min(弹.find("、", a), 弹.size());
    报.push_back(弹.substr(a, b - a));
  }
  // Both lists are sorted because only the items and their sums matter here, not the order in
  // which the toast names them.
  std::sort(应.begin(), 应.end());
  std::sort(报.begin(), 报.end());
  EXPECT_EQ(报, 应) << 弹;
  驱动.frames(30);
  EXPECT_EQ(飞行图标(), 5);
  驱动.frames(35);
  EXPECT_EQ(飞行图标(), 0);
}

TEST_F(据点内测试, 床上休息按倍率回疲劳) {
  auto 床 = 放(0, std::make_shared<据点2>(规则("床")));
  床->休息倍率 = 3;
  p->_疲劳 = 100;
  打开();
  EXPECT_EQ(介绍(床->索引), "休息倍率：3");
  EXPECT_EQ(按钮名(床->索引), (std::vector<std::string>{"休息1h", "休息10h"}));
  const int32_t 时 = p->时间();
  const auto 存过 = 保存次数();
  // Ten hours at a rate of 3 give back 30, taking fatigue from 100 to 130.
  按(床->索引, "休息10h");
  EXPECT_EQ(p->时间() - 时, 10);
  EXPECT_EQ(p->疲劳(), 130);
  EXPECT_GT(保存次数(), 存过) << "every card action ends with a save";
}

TEST_F(据点内测试, 丢弃物品堆的拾取与加堆) {
  auto 一 = 放(0, 堆(101, 1));
  auto 五 = 放(0, 堆(102, 5));
  auto 全 = 放(0, 堆(103, 4));
  打开();
  EXPECT_EQ(介绍(五->索引), "数量：5");
  const int32_t a = 持有(101), b = 持有(102), c = 持有(103);
  按(一->索引, "拾取一个");
  EXPECT_EQ(卡(一->索引), nullptr);
  EXPECT_FALSE(当前层().contains(一->索引));
  按(五->索引, "拾取一个");
  EXPECT_EQ(介绍(五->索引), "数量：4");
  按(全->索引, "全部拾取");
  EXPECT_EQ(卡(全->索引), nullptr);
  EXPECT_EQ(持有(101) - a, 1);
  EXPECT_EQ(持有(102) - b, 1);
  EXPECT_EQ(持有(103) - c, 4);

  // Dropping more of the same item raises the pile on show; a new item starts a card at the end.
  const auto 张数 = 页()->据点字典.size();
  p->背包.at(102)->数量 = 3;
  // Two of the three held go onto the pile of 4, which makes 6 on the existing card and leaves the
  // number of cards unchanged.
  行动::丢弃道具(*p, 102, 2);
  EXPECT_EQ(页()->据点字典.size(), 张数);
  EXPECT_EQ(介绍(五->索引), "数量：6");
  p->背包.at(104)->数量 = 1;
  const auto r = 行动::丢弃道具(*p, 104, 1);
  ASSERT_NE(r.道具牌, nullptr);
  ASSERT_NE(卡(r.道具牌->索引), nullptr);
  EXPECT_EQ(卡(r.道具牌->索引)->siblingIndex(), 页()->获取对象("据点列表").childCount() - 1);
  EXPECT_EQ(介绍(r.道具牌->索引), "数量：1");
}

TEST_F(据点内测试, 僵尸与幸存者卡牌开战或交易) {
  auto z1 = 放(0, 僵尸(0.25f));
  auto 人 = 放(0, std::make_shared<据点2>(1));
  打开();
  EXPECT_EQ(介绍(z1->索引), "等级：2\n数量：3\n惊动概率：25%");
  const auto& n = *人->npc;
  EXPECT_EQ(介绍(人->索引), 格式化("等级：{0}\n武器：{1}\n防具：{2}\n好感：{3}\n喜好：{4}", n.等级,
                                   n.武器 ? n.武器->名字 : "无", n.防具 ? n.防具->名字 : "无", n.好感(),
                                   n.喜好 ? n.喜好->名字 : "无"));
  EXPECT_EQ(按钮名(人->索引), (std::vector<std::string>{"交易", "\"交\"流"}));

  按(z1->索引, "发起攻击");
  EXPECT_EQ(p->遭遇丧尸, z1);
  EXPECT_EQ(UI::单例().操作对象.get(), 卡(z1->索引));
  驱动.frames(2);
  EXPECT_EQ(开战类型(UI::单例().战斗父级.get()), 1);
  // Clears the zombie battle, since 开战类型 would otherwise find it first and hide the survivor's
  // battle of type 2.
  UI::单例().战斗父级->destroyChildren();

  按(人->索引, "\"交\"流");
  // Despite its name, 遭遇丧尸 also holds a survivor's card when the fight is with one.
  EXPECT_EQ(p->遭遇丧尸, 人);
  驱动.frames(2);
  EXPECT_EQ(开战类型(UI::单例().战斗父级.get()), 2);

  按(人->索引, "交易");
  驱动.frames(2);
  交易* 谈 = nullptr;
  for (auto& c : UI::单例().顶级父级.get()->children())
    if (auto* t = c->get<交易>()) 谈 = t;
  ASSERT_NE(谈, nullptr) << "the barter panel, full-size on the top layer";
  EXPECT_EQ(谈->交易对象, 人->npc);
  EXPECT_EQ(谈->交易类型, 0);
  谈->关闭();
  EXPECT_EQ(对局::单例().操作卡牌, 人);

  // The barter's callbacks: a changed affection shows, a new friend leaves the floor.
  auto [移除npc, 更新好感] = 页()->交易回调(人, 卡(人->索引)->ref());
  人->npc->_好感 = 42;
  更新好感();
  EXPECT_NE(介绍(人->索引).find("好感：42"), std::string::npos);
  清弹条();
  移除npc();
  // Befriending moves the survivor: the card leaves both the page and the floor, while the same
  // npc turns up in the friend list.
  EXPECT_EQ(卡(人->索引), nullptr);
  EXPECT_FALSE(当前层().contains(人->索引));
  EXPECT_TRUE(p->npc列表.contains(人->npc->索引));
  EXPECT_EQ(当前弹条(), std::vector<std::string>{人->npc->名称 + "已出现在你的好友列表中"});
}

TEST_F(据点内测试, 战斗之后清理幸存者) {
  auto 死 = 放(0, std::make_shared<据点2>(1));
  auto 活 = 放(0, std::make_shared<据点2>(1));
  auto 柜 = 放(0, 柜子(2));
  死->npc->血量 = 0;
  活->npc->血量 = 5;
  打开();
  // Outside a location (主页类型::据点列表) the survivor clean-ups do nothing.
  p->主页类型 = 主页类型::据点列表;
  行动::清理npc(*p);
  EXPECT_TRUE(当前层().contains(死->索引));
  p->主页类型 = 主页类型::据点内;
  // This clean-up takes only the dead, so the survivor with 5 health stays. The later call takes
  // the remaining survivors whatever their health, and neither touches the cabinet.
  行动::清理npc(*p);
  EXPECT_FALSE(当前层().contains(死->索引));
  EXPECT_EQ(卡(死->索引), nullptr);
  EXPECT_NE(卡(活->索引), nullptr);
  行动::移除当前层全部npc(*p);
  EXPECT_FALSE(当前层().contains(活->索引));
  EXPECT_EQ(卡(活->索引), nullptr);
  EXPECT_NE(卡(柜->索引), nullptr);
}

// ---- home fixtures ----

TEST_F(据点内测试, 种植周期二十四小时产出五) {
  // A row with its own figures keeps the cycle readable: 1 hour to start, 24 to grow, 5 to
  // collect.
  auto 种 = 放(0, 设施("种植", 等级行(0, [](工作台等级& w) {
                  w.布置时间 = 1;
                  w.生长时间 = 24;
                  w.产出 = 5;
                  w.升级 = 3;
                })));
  打开();
  EXPECT_EQ(按钮名(种->索引), (std::vector<std::string>{"布置", "升级"}));
  const int32_t 时 = p->时间();
  按(种->索引, "布置");
  EXPECT_EQ(p->时间() - 时, 1) << "starting costs 布置时间";
  EXPECT_EQ(按钮名(种->索引)[0], "24h后领取");
  EXPECT_EQ(页()->据点按钮.count(种->索引), 1u);
  行动::休息(*p, 10);
  EXPECT_EQ(按钮名(种->索引)[0], "14h后领取");
  按(种->索引, "14h后领取");
  EXPECT_EQ(按钮名(种->索引)[0], "14h后领取") << "counting down, a press does nothing";
  // 20 hours against the 14 left overshoots by 6; the button must turn to collecting and not count
  // below zero.
  行动::休息(*p, 20);
  EXPECT_EQ(按钮名(种->索引)[0], "领取");
  const int32_t 有 = 持有(固定道具::种植产出);
  按(种->索引, "领取");
  EXPECT_EQ(持有(固定道具::种植产出) - 有, 5);
  EXPECT_EQ(按钮名(种->索引)[0], "布置");
  EXPECT_FALSE(p->生长据点.contains(种->索引));
  // Collected means idle for good: more hours never mark it ready again.
  行动::休息(*p, 30);
  EXPECT_EQ(种->据点状态, 0);
  EXPECT_EQ(按钮名(种->索引)[0], "布置");
}

TEST_F(据点内测试, 升级的研究折扣与满级) {
  for (int32_t 研究 : {0, 100}) {
    SCOPED_TRACE(研究);
    p->研究 = 研究;
    楼->据点内卡牌[0].clear();
    auto w = 设施("武器台");
    w->工作台 = 等级行(0, [](工作台等级& r) {
      r.升级 = 20;
      r.制作时间 = 4;
      r.消耗 = 2;
    });
    放(0, w);
    打开();
    // 100 research takes a quarter off the 20 materials, leaving 15. One short of the price must
    // be refused with the level unchanged, and the exact price must pass and leave nothing.
    const int32_t 价 = 研究 == 0 ? 20 : 15;
    EXPECT_NE(介绍(w->索引).find(格式化("升级：{0}建材\n", 价)), std::string::npos) << 介绍(w->索引);
    p->背包.at(固定道具::建材)->数量 = 价 - 1;
    清弹条();
    按(w->索引, "升级");
    EXPECT_EQ(当前弹条(), std::vector<std::string>{"材料不足"});
    EXPECT_EQ(w->工作台->等级, 0);
    p->背包.at(固定道具::建材)->数量 = 价;
    按(w->索引, "升级");
    EXPECT_EQ(持有(固定道具::建材), 0) << "the card's figure is what is taken";
    EXPECT_EQ(w->工作台->等级, 1);
    EXPECT_EQ(介绍(w->索引).rfind("等级：1\n", 0), 0u) << "redrawn at the new level";
    TearDown();
    SetUp();
  }
  // The loop ended with a SetUp, so the top-level case starts on a clean building.
  auto 顶 = 放(0, 设施("武器台"));
  顶->工作台 = 资源::单例().工作台类型_等级_字典.at(卡牌类型::武器台).at(10);
  打开();
  EXPECT_EQ(介绍(顶->索引).substr(0, std::string("等级：10\n升级：已满级\n").size()), "等级：10\n升级：已满级\n");
  EXPECT_NE(介绍(顶->索引).find("下一等级：已满级\n"), std::string::npos);
  清弹条();
  p->背包.at(固定道具::建材)->数量 = 1000;
  按(顶->索引, "升级");
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"工作台已满级"});
  EXPECT_EQ(持有(固定道具::建材), 1000);
}

TEST_F(据点内测试, 制作在价值窗口内只得一件) {
  auto w = 放(0, 设施("武器台", 等级行(0, [](工作台等级& r) {
                  r.制作时间 = 2;
                  r.消耗 = 1;
                  r.最小倍率 = 2;
                  r.最大倍率 = 5;
                })));
  // The item's value must lie between 手工 times the two multipliers: 10 × 2 = 20 up to 10 × 5 = 50.
  // The crafts are random, so twelve are made and every gain is checked against that window.
  p->手工 = 10;
  const int 次 = 12;
  p->背包.at(固定道具::武器零件)->数量 = 次;
  std::map<int32_t, int32_t> 之前;
  for (const auto& [k, d] : p->背包) 之前[k] = d->数量;
  打开();
  const int32_t 时 = p->时间();
  for (int i = 0; i < 次; ++i) 按(w->索引, "武器制作");
  EXPECT_EQ(p->时间() - 时, 2 * 次);
  EXPECT_EQ(持有(固定道具::武器零件), 0) << "exactly 消耗 is enough";
  int 得到 = 0;
  for (const auto& [k, d] : p->背包) {
    const int32_t 多 = d->数量 - 之前[k];
    if (多 <= 0) continue;
    EXPECT_EQ(d->类别, "武器") << k;
    EXPECT_GE(d->价值, 20) << k;
    EXPECT_LE(d->价值, 50) << k;
    得到 += 多;
  }
  EXPECT_EQ(得到, 次) << "one item a craft";
  清弹条();
  // The thirteenth press has no parts left: it gives the toast and must not cost the 2 hours.
  按(w->索引, "武器制作");
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"材料不足"});
  EXPECT_EQ(p->时间() - 时, 2 * 次);
}

// ---- kitchen ----

class 厨房测试 : public 据点内测试 {
 protected:
  // The backpack is filled before this call where a test needs the kitchen drawn with those
  // ingredients. The extra frames let the overlay open.
  std::shared_ptr<据点2> 开厨房(int32_t 等级) {
    auto k = 放(0, 设施("厨房"));
    k->工作台 = 资源::单例().工作台类型_等级_字典.at(卡牌类型::厨房).at(等级);
    打开();
    按(k->索引, "烹饪");
    驱动.frames(3);
    return k;
  }
  plat::Node& 档(int v) { return *页()->获取对象("厨艺成品概率展示").find(格式化("档位{0}", v)); }
  // This overload hides the base class's one-argument 可按 inside the kitchen tests, so a page
  // button cannot be asked about by name alone here.
  bool 可按(plat::Node& 档位, const char* 路径) { return 档位.find(路径)->get<plat::Button>()->interactable; }
  void 按档(int v, const char* 路径) { ASSERT_TRUE(档(v).find(路径)->get<plat::Button>()->click()) << 路径; }
  int 菜(int 等级) { return 持有(固定道具::菜肴[等级]); }
};

TEST_F(厨房测试, 卡牌提示与一级厨房的档位) {
  p->烹饪 = 0;
  auto k = 开厨房(1);
  EXPECT_EQ(介绍(k->索引).substr(介绍(k->索引).find("升级：")),
            格式化("升级：{0}建材\n2级解锁优质食材烹饪\n3级解锁奢侈食材烹饪\n", 行动::升级所需建材(*p, *k)));
  EXPECT_TRUE(页()->厨房打开());
  EXPECT_EQ(页()->获取对象("厨艺成品概率展示").childCount(), 4);
  const auto& 增益2 = 页()->获取组件<plat::Text>("增益2")->text;
  EXPECT_EQ(增益2, "厨房增益：当前1级\n普通套餐：<color=#43ff2a>+2%</color>\n精品套餐：<color=#43ff2a>+1%</color>\n"
                   "豪华套餐：<color=#43ff2a>+" + 百分比(0.005f) + "</color>\n");
  EXPECT_EQ(页()->获取组件<plat::Text>("增益1")->text.rfind("厨艺增益：当前0\n普通套餐：<color=#43ff2a>+0%</color>", 0), 0u);
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(字(档(v), "背景/材料价值提醒"), 据点内页面::厨房标题[v]);
    // A level 1 kitchen cooks tiers 0 and 1; on tiers 2 and 3 the same button offers the upgrade
    // instead.
    EXPECT_EQ(字(档(v), "背景/烹饪按钮/按钮文本"), v <= 1 ? "烹饪" : "升级");
    EXPECT_EQ(可按(档(v), "背景/烹饪十次"), v <= 1);
  }
  // Back closes the overlay first, then leaves from the ground floor.
  EXPECT_TRUE(按下返回键());
  EXPECT_FALSE(页()->厨房打开());
  EXPECT_EQ(p->主页类型, 主页类型::据点内);
}

TEST_F(厨房测试, 二十五份食材烹饪十次) {
  p->烹饪 = 0;
  p->背包.at(601)->数量 = 25;
  开厨房(0);
  EXPECT_EQ(字(档(0), "背景/成品概率"), "消耗：10" + 资源::单例().道具字典.at(601)->名字 +
                                           "\n制作时间：1h\n一坨糊糊：40%\n简陋套餐：50%\n普通套餐：9%\n精品套餐：1%\n豪华套餐：0%\n");
  清弹条();
  const int32_t 时 = p->时间();
  // Which dish comes out is random, so all five grades are added up and only the total is
  // compared.
  int 之前 = 0;
  for (int g = 0; g < 5; ++g) 之前 += 菜(g);
  按档(0, "背景/烹饪十次");
  驱动.frames(30);
  // Each dish takes 10, so 25 make two and leave 5. The third is refused with the shortage toast,
  // which ends the run of ten.
  EXPECT_EQ(持有(601), 5);
  int 之后 = 0;
  for (int g = 0; g < 5; ++g) 之后 += 菜(g);
  EXPECT_EQ(之后 - 之前, 2);
  EXPECT_EQ(p->时间() - 时, 2) << "each dish its own hour";
  EXPECT_EQ(当前弹条(), std::vector<std::string>{资源::单例().道具字典.at(601)->名字 + "不足"});
}

TEST_F(厨房测试, 烹饪一份间隔零点一秒) {
  p->背包.at(601)->数量 = 100;
  开厨房(0);
  按档(0, "背景/烹饪十次");
  EXPECT_EQ(持有(601), 90) << "the first dish at once";
  驱动.frames(3);
  EXPECT_EQ(持有(601), 90);
  // Seven frames have now passed since the press, a little over a tenth of a second at 60 frames a
  // second, so the second dish has taken its 10.
  驱动.frames(4);
  EXPECT_EQ(持有(601), 80);
}

TEST_F(厨房测试, 厨艺一千只出好菜) {
  p->烹饪 = 1000;
  p->背包.at(601)->数量 = 200;
  开厨房(0);
  EXPECT_NE(字(档(0), "背景/成品概率").find("普通套餐：109%"), std::string::npos);
  const int 糊 = 菜(0), 简 = 菜(1);
  按档(0, "背景/烹饪十次");
  // Ten dishes have nine gaps of about six frames, some 54 in all, so 70 frames finish one run
  // before the next press. Two runs use up the 200 ingredients.
  驱动.frames(70);
  按档(0, "背景/烹饪十次");
  驱动.frames(70);
  EXPECT_EQ(持有(601), 0);
  EXPECT_EQ(菜(0), 糊);
  EXPECT_EQ(菜(1), 简);
}

TEST_F(厨房测试, 锁住的档位升级厨房) {
  p->背包.at(602)->数量 = 9;
  auto k = 开厨房(0);
  EXPECT_FALSE(可按(档(1), "背景/烹饪十次"));
  p->背包.at(固定道具::建材)->数量 = 100;
  // Closed and opened again so that the tiers are drawn with the 100 materials in the backpack.
  按页("关闭厨房");
  按(k->索引, "烹饪");
  驱动.frames(3);
  ASSERT_TRUE(可按(档(1), "背景/烹饪按钮"));
  按档(1, "背景/烹饪按钮");
  EXPECT_EQ(k->工作台->等级, 1);
  EXPECT_EQ(介绍(k->索引).rfind("等级：1\n", 0), 0u) << "the kitchen card is redrawn";
  驱动.frames(3);
  // Reopened at the new level: tier 1 cooks now, but 9 of its ingredient is not one dish.
  EXPECT_EQ(字(档(1), "背景/烹饪按钮/按钮文本"), "烹饪");
  // The two buttons differ on purpose: with 9 of the 10 needed the single one is locked, while the
  // ten-dish one still takes a press and answers with the shortage toast, using nothing.
  EXPECT_FALSE(可按(档(1), "背景/烹饪按钮"));
  EXPECT_TRUE(可按(档(1), "背景/烹饪十次"));
  清弹条();
  按档(1, "背景/烹饪十次");
  驱动.frames(2);
  EXPECT_EQ(当前弹条(), std::vector<std::string>{资源::单例().道具字典.at(602)->名字 + "不足"});
  EXPECT_EQ(持有(602), 9);
}

}  // namespace
}  // namespace 测试
