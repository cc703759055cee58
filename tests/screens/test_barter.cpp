// The barter panel from a survivor card and from the roster: both sides' goods by category and
// value, moves between list and box through the quantity picker, the survivor's answers and
// the affection preview, and the deal made on the real backpacks only on "交易".

#include <gtest/gtest.h>

#include <string>

#include "core/disabled_look.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "people_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/location/barter.h"

namespace {

class 交易界面测试 : public 测试::人物测试 {
 protected:
  void SetUp() override {
    人物测试::SetUp();
    p->社交 = 0;
    站在楼里();
    卡 = 幸存者卡牌(1, 55);
    n = 卡->npc;
    n->名称 = "老王";
    // The survivor's favourite is drawn at random and counts one and a half times: fixed to
    // an item no case here trades, so the deal values are the same on every run.
    n->喜好 = std::make_shared<道具>(*资源::单例().道具字典.at(1));
  }
  交易* 打开() {
    auto* s = dynamic_cast<交易*>(面板注册表::打开(交易::模板, UI::单例().层级(1)));
    EXPECT_NE(s, nullptr);
    return s;
  }
  // Trade mode as the survivor card opens it: befriending takes the card off the floor.
  交易* 开始交易() {
    auto* s = 打开();
    s->交易初始化(
        n, [this] { ++成友, 行动::结为好友(*p, *卡); }, [this] { ++刷新; });
    驱动.frames(1);
    return s;
  }
  int32_t& 它有(int32_t k) { return n->背包.at(k)->数量; }
  // A press on a stack, then the picker: 加 more than the 1 it starts at, or all of it.
  void 移动(const std::string& 路径, int 加 = 0, bool 全部 = false) {
    ASSERT_TRUE(找(路径).get<plat::Button>()->click()) << 路径;
    驱动.frames(1);
    for (int i = 0; i < 加; ++i) ASSERT_TRUE(驱动.press("加一"));
    if (全部) {
      ASSERT_TRUE(驱动.press("拉满"));
    }
    ASSERT_TRUE(驱动.press("确定"));
    驱动.frames(1);
  }
  // "列表/键": the stack of that item in that list or box.
  plat::Node& 找(const std::string& 路径) {
    const auto i = 路径.find('/');
    auto* n = 驱动.find(路径.substr(0, i)).find(路径.substr(i + 1));
    if (!n) throw std::runtime_error("no stack " + 路径);
    return *n;
  }
  std::string 数量(const std::string& 路径) { return 找(路径).find("数量")->get<plat::Text>()->text; }
  // Takes presses, and looks it: a refused deal wears the disabled look.
  bool 可以交易() {
    auto& b = *驱动.find("交易页面").find("按钮行/交易");
    const bool 可 = b.get<plat::Button>()->interactable;
    EXPECT_EQ(显示为禁用(b), !可);
    return 可;
  }

  std::shared_ptr<据点2> 卡;
  std::shared_ptr<npc> n;
  int 成友 = 0;
  int 刷新 = 0;
};

TEST_F(交易界面测试, 一笔交易让幸存者成了好友) {
  它有(0) = 5;    // 纯净水, 4 each
  它有(4) = 2;    // 压缩饼干, 6
  它有(302) = 1;  // 木棍, another tab
  我有(105) = 1;  // 急救包, 80
  我有(0) = 3;
  我有(9) = 2;    // 巧克力, 8
  auto* s = 开始交易();
  EXPECT_EQ(驱动.text("npc属性"), 格式化("老王\n等级：1\n武器：{0}\n防具：{1}", n->武器 ? n->武器->名字 : "无",
                                        n->防具 ? n->防具->名字 : "无"));
  EXPECT_EQ(驱动.text("npc对话"), "有事吗？");
  EXPECT_EQ(驱动.text("npc好感"), "好感：55");
  EXPECT_EQ(子名("npc物品列表"), (std::vector<std::string>{"4", "0"})) << "by value";
  EXPECT_EQ(子名("玩家物品列表"), (std::vector<std::string>{"9", "0"}));

  // All five waters into its box: nothing offered against 20.
  移动("npc物品列表/0", 0, true);
  EXPECT_EQ(子名("npc物品列表"), (std::vector<std::string>{"4"}));
  EXPECT_EQ(数量("npc交易框/0"), "5");
  EXPECT_EQ(驱动.text("npc对话"), "不行，这样我亏了。");
  EXPECT_FALSE(可以交易());
  EXPECT_EQ(驱动.text("npc好感"), "好感：55");
  EXPECT_EQ(驱动.text("npc价值"), "20");
  EXPECT_EQ(驱动.text("玩家价值"), "0");
  EXPECT_EQ(驱动.find("玩家价值").get<plat::Text>()->color, plat::Color::hex("#c94a3b")) << "short: red";

  // The first-aid kit from the medical tab: floor(80 × 0.555) = 44 against 20.
  ASSERT_TRUE(驱动.press("6"));
  驱动.frames(1);
  EXPECT_EQ(子名("玩家物品列表"), (std::vector<std::string>{"105"}));
  EXPECT_TRUE(驱动.find("玩家交易框提示").activeInHierarchy()) << "an empty box says how to fill it";
  // The picker names the item and the most there is; cancelled, nothing moves.
  ASSERT_TRUE(找("玩家物品列表/105").get<plat::Button>()->click());
  驱动.frames(1);
  EXPECT_EQ(驱动.text("物品名"), "急救包");
  EXPECT_EQ(驱动.text("上限"), "最多 1");
  驱动.screenshot(截图("barter_count_picker.png"));
  ASSERT_TRUE(驱动.press("取消"));
  驱动.frames(1);
  移动("玩家物品列表/105");
  EXPECT_TRUE(子名("玩家物品列表").empty());
  EXPECT_TRUE(驱动.find("玩家物品空").activeInHierarchy());
  EXPECT_FALSE(驱动.find("玩家交易框提示").activeInHierarchy());
  EXPECT_EQ(s->玩家道具价值, 44);
  EXPECT_EQ(s->npc道具价值, 20);
  EXPECT_EQ(驱动.text("玩家价值"), "44");
  EXPECT_EQ(驱动.text("玩家原价"), "原价 80");
  EXPECT_EQ(驱动.find("玩家价值").get<plat::Text>()->color, plat::Color::hex("#5fbf5a")) << "enough: green";
  EXPECT_EQ(驱动.text("npc对话"), "太感谢了。");
  EXPECT_TRUE(可以交易());
  EXPECT_EQ(驱动.text("npc好感"), "好感：55 <color=#54fe00>+24</color>");

  // Two waters back: the list shows them again, at its end.
  移动("npc交易框/0", 1);
  EXPECT_EQ(数量("npc交易框/0"), "3");
  EXPECT_EQ(子名("npc物品列表"), (std::vector<std::string>{"4", "0"}));
  EXPECT_EQ(数量("npc物品列表/0"), "2");
  EXPECT_EQ(s->增加好感, 32);
  EXPECT_EQ(驱动.text("npc价值"), "12");
  // Counts stand clear of the pictures' badges (their bottom-right corner, past 62 % of the side).
  for (const char* 区 : {"npc物品列表", "npc交易框", "玩家交易框"})
    for (const auto& o : 驱动.find(区).children()) {
      const auto 图 = o->find("图标")->rect().worldRect();
      const auto 数 = o->find("数量")->rect().worldRect();
      EXPECT_LT(数.x + 数.w, 图.x + 0.62f * 图.w) << 区 << "/" << o->name();
    }
  驱动.screenshot(截图("barter_trade.png"));
  // Nothing has changed hands yet.
  EXPECT_EQ(它有(0), 5);
  EXPECT_EQ(我有(105), 1);

  const auto 存前 = 保存次数();
  清弹条();
  ASSERT_TRUE(驱动.press("交易"));
  驱动.frames(1);
  EXPECT_EQ(当前弹条(), (std::vector<std::string>{"老王对你的好感增加32", "老王已出现在你的好友列表中"}));
  EXPECT_EQ(n->好感(), 87);
  EXPECT_EQ(成友, 1);
  EXPECT_EQ(刷新, 0);
  ASSERT_TRUE(p->npc列表.contains(n->索引));
  EXPECT_FALSE(楼->据点内卡牌.at(0).contains(卡->索引));
  EXPECT_EQ(我有(0), 6);
  EXPECT_EQ(我有(105), 0);
  EXPECT_EQ(它有(0), 2);
  EXPECT_EQ(它有(105), 1);
  EXPECT_EQ(驱动.tryFind("交易页面"), nullptr);
  EXPECT_GT(保存次数(), 存前);
}

TEST_F(交易界面测试, 未成好友只刷新卡牌返回什么都不换) {
  n->_好感 = 10;
  它有(4) = 1;
  我有(9) = 1;
  开始交易();
  移动("玩家物品列表/9");  // floor(8 × 0.51) = 4 against nothing
  ASSERT_TRUE(驱动.press("交易"));
  驱动.frames(1);
  EXPECT_EQ(n->好感(), 14);
  EXPECT_EQ(成友, 0);
  EXPECT_EQ(刷新, 1);
  EXPECT_TRUE(楼->据点内卡牌.at(0).contains(卡->索引));
  EXPECT_EQ(它有(9), 1);

  // "返回" after a move: no goods, no affection, no callback.
  开始交易();
  移动("npc物品列表/4");
  ASSERT_TRUE(驱动.press("返回"));
  驱动.frames(1);
  EXPECT_EQ(它有(4), 1);
  EXPECT_EQ(我有(4), 0);
  EXPECT_EQ(n->好感(), 14);
  EXPECT_EQ(刷新, 1);
  EXPECT_EQ(驱动.tryFind("交易页面"), nullptr);
}

TEST_F(交易界面测试, 送礼模式回报成交与离开) {
  p->npc列表.insert(n->索引, n);
  我有(0) = 2;
  std::vector<int32_t> 回报;
  for (const char* 按钮 : {"返回", "交易"}) {
    auto* s = 打开();
    s->送礼初始化(n, [&](int32_t v) { 回报.push_back(v); });
    驱动.frames(1);
    EXPECT_EQ(驱动.text("标题"), "赠送礼物");
    EXPECT_EQ(驱动.find("交易页面").find("按钮行/交易/文字")->get<plat::Text>()->text, "赠送") << "a gift is given, not traded";
    移动("玩家物品列表/0", 0, true);
    ASSERT_TRUE(驱动.press(按钮));
    驱动.frames(1);
  }
  EXPECT_EQ(回报, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(我有(0), 0);
  EXPECT_EQ(它有(0), 2);
  EXPECT_EQ(n->好感(), 59) << "floor(8 × 0.555) = 4 over level 1";
}

TEST_F(交易界面测试, 问候随好感载具不上列表空框可成交) {
  struct 例 {
    int32_t 好感;
    const char* 问候;
  };
  我有(805) = 1;  // a vehicle in the backpack
  // An item the survivor has no entry for (its record is older than the item) cannot change
  // hands, so it is not offered.
  n->背包.erase(9);
  我有(9) = 1;
  for (const auto& e : {例{0, "有事吗？"}, 例{60, "老朋友，好久不见，需要什么尽管说，我给你打折。"},
                        例{80, "咱们都是亲兄弟姐妹，不赚你钱。"}}) {
    n->_好感 = e.好感;
    auto* s = 开始交易();
    EXPECT_EQ(驱动.text("npc对话"), e.问候);
    EXPECT_EQ(s->玩家背包.count(5), 0u) << "vehicles have no tab and no copy";
    EXPECT_EQ(s->玩家背包[0].count(9), 0u);
    ASSERT_TRUE(驱动.press("返回"));
    驱动.frames(1);
  }
  // Both boxes empty: a deal worth 0 for 0, toasted with its gain of 0.
  n->_好感 = 20;
  开始交易();
  清弹条();
  ASSERT_TRUE(驱动.press("交易"));
  驱动.frames(1);
  EXPECT_EQ(当前弹条(), (std::vector<std::string>{"老王对你的好感增加0"}));
  EXPECT_EQ(n->好感(), 20);
  EXPECT_EQ(刷新, 1);
}

}  // namespace
