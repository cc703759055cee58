// The home fixtures: the timed cycle of plot, collector and vat, the upgrade with its research
// discount and its refusals, and crafting at the three benches.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "home.h"
#include "world/workshop.h"

namespace 测试 {
namespace {

using namespace 行动;

using 种类 = 循环结果::种类;

// Stocks short tables with round numbers, so each expected value below can be worked out by hand:
// the three cycle cards share one set of rows, the three benches another. The survivor is made
// once the rows are in place.
class 工作台测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    家用道具();
    for (int32_t 类型 : {卡牌类型::种植, 卡牌类型::雨水收集, 卡牌类型::酿酒}) {
      工作台行(类型, 2, [](工作台等级& w, int32_t 级) {
        w.布置时间 = 2;
        w.生长时间 = 24;
        w.采集时间 = 12;
        w.发酵时间 = 48;
        // Yields 5, 10 and 15 at levels 0, 1 and 2, so a test can tell which level a harvest was
        // paid from.
        w.产出 = 5 + 级 * 5;
        w.升级 = 20;
      });
    }
    for (int32_t 类型 : {卡牌类型::武器台, 卡牌类型::防具台, 卡牌类型::药品台}) {
      工作台行(类型, 工作台满级, [](工作台等级& w, int32_t 级) {
        w.制作时间 = 3;
        w.消耗 = 4;
        w.最小倍率 = 2;
        w.最大倍率 = 5;
        w.升级 = 10 + 级;
      });
    }
    新幸存者();
  }
  // A reference to the live count: tests assign through it to set the stock directly, without any
  // game operation running.
  int32_t& 持有(int32_t k) { return p->背包.at(k)->数量; }
};

TEST_F(工作台测试, 种植一轮从布置到领取) {
  auto 地 = 家中卡牌(*p, 卡牌类型::种植);
  const int32_t 家键 = p->玩家所在据点索引;
  事件记录 记录;

  auto r = 循环操作(*p, *地);
  EXPECT_EQ(r.做了, 种类::布置);
  EXPECT_EQ(p->时间(), 2) << "setting up spends 布置时间";
  EXPECT_EQ(p->疲劳(), p->疲劳上限 - 2);
  EXPECT_EQ(地->据点状态, 1);
  // The two set-up hours are not taken off the growth: the countdown still holds the full 24
  // afterwards.
  EXPECT_EQ(地->生长倒计时, 24);
  // The yield is noted on the card at set-up, apart from the row; the mid-cycle upgrade test
  // relies on the old amount being paid.
  EXPECT_EQ(地->产出奖励, 5);
  ASSERT_TRUE(p->生长据点.contains(地->索引));
  EXPECT_EQ(p->生长据点.at(地->索引), (玩家::生长位置{0, 家键}));

  // Counting down: the button does nothing at all, not even a save.
  const auto 保存数 = 世界请求::单例().保存请求数;
  EXPECT_EQ(循环操作(*p, *地).做了, 种类::未动);
  EXPECT_EQ(p->时间(), 2);
  EXPECT_EQ(世界请求::单例().保存请求数, 保存数);

  // 24 - 10 leaves 14, still growing; the next 14 hours bring it to 0 and the state turns to 2,
  // ready to collect.
  p->消耗时间(10, 0, 1);
  EXPECT_EQ(地->生长倒计时, 14);
  EXPECT_EQ(地->据点状态, 1);
  p->消耗时间(14, 0, 1);
  EXPECT_EQ(地->据点状态, 2);

  const int32_t 之前 = 持有(固定道具::种植产出);
  r = 循环操作(*p, *地);
  EXPECT_EQ(r.做了, 种类::领取);
  ASSERT_TRUE(r.产物);
  EXPECT_EQ(r.产物->索引, 固定道具::种植产出);
  EXPECT_EQ(r.产物->数量, 5);
  EXPECT_EQ(持有(固定道具::种植产出), 之前 + 5);
  EXPECT_EQ(地->据点状态, 0);
  EXPECT_EQ(p->时间(), 26) << "collecting costs no time";
  EXPECT_TRUE(记录.弹条.empty());
}

TEST_F(工作台测试, 领取后不会凭空再熟一次) {
  auto 地 = 家中卡牌(*p, 卡牌类型::种植);
  循环操作(*p, *地);
  // Six hours more than the 24 needed, so the card is ripe whatever the overshoot.
  p->消耗时间(30, 0, 1);
  循环操作(*p, *地);
  const int32_t 之后 = 持有(固定道具::种植产出);
  // Collecting has to take the card off the growing list; the hour that passes next must not ripen
  // it again.
  EXPECT_FALSE(p->生长据点.contains(地->索引));
  p->消耗时间(1, 0, 1);
  EXPECT_EQ(地->据点状态, 0) << "an idle card stays idle until it is set up again";
  EXPECT_EQ(循环操作(*p, *地).做了, 种类::布置);
  EXPECT_EQ(持有(固定道具::种植产出), 之后);
}

TEST_F(工作台测试, 三种循环的时长与产物) {
  struct 例 {
    int32_t 类型;
    int32_t 时长;
    int32_t 产物;
  };
  for (const auto& e : {例{卡牌类型::种植, 24, 固定道具::种植产出}, 例{卡牌类型::雨水收集, 12, 固定道具::雨水},
                        例{卡牌类型::酿酒, 48, 固定道具::酒}}) {
    SCOPED_TRACE(e.类型);
    auto c = 家中卡牌(*p, e.类型);
    const int32_t 之前 = 持有(e.产物);
    循环操作(*p, *c);
    EXPECT_EQ(c->生长倒计时, e.时长);
    p->消耗时间(e.时长, 0, 1);
    const auto r = 循环操作(*p, *c);
    ASSERT_EQ(r.做了, 种类::领取);
    EXPECT_EQ(r.产物->索引, e.产物);
    EXPECT_EQ(持有(e.产物), 之前 + 5);
  }
}

TEST_F(工作台测试, 酿酒布置不耗材料) {
  auto 缸 = 家中卡牌(*p, 卡牌类型::酿酒);
  // With a cost of 3 in the row, a charge would show as 7 falling to 4.
  缸->工作台->消耗 = 3;
  持有(固定道具::种植产出) = 7;
  循环操作(*p, *缸);
  EXPECT_EQ(持有(固定道具::种植产出), 7);
}

TEST_F(工作台测试, 不可使用的等级不能布置) {
  // Replaces the plot's rows: level 0 may not be used, level 1 may, so one upgrade is what unlocks
  // the set-up.
  工作台行(卡牌类型::种植, 1, [](工作台等级& w, int32_t 级) {
    w.可以使用 = 级 == 0 ? 0 : 1;
    w.布置时间 = 2;
    w.生长时间 = 5;
  });
  auto 地 = 家中卡牌(*p, 卡牌类型::种植);
  // A refusal here is a plain result, not an exception, and it must come before time is spent or
  // the card is listed as growing.
  EXPECT_EQ(循环操作(*p, *地).做了, 种类::未动);
  EXPECT_EQ(p->时间(), 0);
  EXPECT_EQ(地->据点状态, 0);
  EXPECT_FALSE(p->生长据点.contains(地->索引));
  持有(固定道具::建材) = 100;
  ASSERT_EQ(工作台升级(*p, *地), 升级结果::已升级);
  EXPECT_EQ(循环操作(*p, *地).做了, 种类::布置);
}

TEST_F(工作台测试, 周期中升级保留倒计时与旧产出) {
  auto 地 = 家中卡牌(*p, 卡牌类型::种植);
  循环操作(*p, *地);
  p->消耗时间(4, 0, 1);
  持有(固定道具::建材) = 20;
  ASSERT_EQ(工作台升级(*p, *地), 升级结果::已升级);
  EXPECT_EQ(地->工作台->产出, 10);
  EXPECT_EQ(地->据点状态, 1);
  // 24 - 4 = 20: the upgrade neither restarts nor shortens the running cycle.
  EXPECT_EQ(地->生长倒计时, 20);
  p->消耗时间(20, 0, 1);
  EXPECT_EQ(循环操作(*p, *地).产物->数量, 5) << "the yield of the level the cycle started at";
}

TEST_F(工作台测试, 升级材料按研究折扣且扣的就是显示的数) {
  struct 例 {
    int32_t 研究;
    int32_t 费用;
  };
  // The discount flattens out: 100 research takes a quarter off the 20, a million takes half, and
  // 50 gives the whole number 16.
  for (const auto& e : {例{0, 20}, 例{100, 15}, 例{50, 16}, 例{1000000, 10}}) {
    SCOPED_TRACE(e.研究);
    p->研究 = e.研究;
    auto 地 = 家中卡牌(*p, 卡牌类型::种植);
    EXPECT_EQ(升级所需建材(*p, *地), e.费用);
    EXPECT_EQ(升级所需建材(*p, *地), 地->工作台->计算后升级材料()) << "the card text reads the same number";
    // Three more than the price, so the remainder shows that exactly the displayed amount was
    // taken.
    持有(固定道具::建材) = e.费用 + 3;
    ASSERT_EQ(工作台升级(*p, *地), 升级结果::已升级);
    EXPECT_EQ(持有(固定道具::建材), 3);
    EXPECT_EQ(地->工作台->等级, 1);
    EXPECT_EQ(p->时间(), 0) << "an upgrade takes no time";
  }
}

TEST_F(工作台测试, 升级的拒绝不改任何东西) {
  auto 台 = 家中卡牌(*p, 卡牌类型::武器台);
  auto 地 = 家中卡牌(*p, 卡牌类型::种植);
  事件记录 记录;

  持有(固定道具::建材) = 9;  // the bench's level 0 costs 10
  EXPECT_EQ(工作台升级(*p, *台), 升级结果::材料不足);
  EXPECT_EQ(台->工作台->等级, 0);
  EXPECT_EQ(持有(固定道具::建材), 9);

  // Puts the top row straight onto the card and gives ample material, so only the level can be the
  // reason for the refusal.
  台->工作台 = 资源::单例().工作台类型_等级_字典.at(卡牌类型::武器台).at(工作台满级);
  持有(固定道具::建材) = 1000;
  EXPECT_EQ(工作台升级(*p, *台), 升级结果::已满级);
  EXPECT_EQ(台->工作台->等级, 工作台满级);
  EXPECT_EQ(下一等级(*台), nullptr);

  // The plot's table stops at level 2: the top row is as far as it goes, and the material stays.
  地->工作台 = 资源::单例().工作台类型_等级_字典.at(卡牌类型::种植).at(2);
  EXPECT_EQ(工作台升级(*p, *地), 升级结果::已满级);
  EXPECT_EQ(地->工作台->等级, 2);
  EXPECT_EQ(持有(固定道具::建材), 1000);

  // One message per refusal, in call order; none of the three may ask for a save.
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{"材料不足", "工作台已满级", "工作台已满级"}));
  EXPECT_EQ(世界请求::单例().保存请求数, 0);
}

// Whatever a fixture puts into the backpack or takes from it, the load on screen hears of it;
// setting a cycle up moves nothing and says nothing.
TEST_F(工作台测试, 改变背包的操作都报背包已变) {
  struct 例 {
    const char* 名;
    std::function<void()> 做;
    bool 报;
  };
  auto 地 = 家中卡牌(*p, 卡牌类型::雨水收集);
  auto 台 = 家中卡牌(*p, 卡牌类型::武器台);
  持有(固定道具::建材) = 100;
  持有(固定道具::武器零件) = 10;
  // The cases run in order on shared cards: collecting needs the set-up before it, and its 12
  // hours are the collector's whole cycle.
  const 例 例表[] = {
      {"布置", [&] { 循环操作(*p, *地); }, false},
      {"领取", [&] { p->消耗时间(12, 0, 1); 循环操作(*p, *地); }, true},
      {"升级", [&] { 工作台升级(*p, *地); }, true},
      {"制作", [&] { 工作台制作(*p, *台); }, true},
  };
  for (const auto& e : 例表) {
    // A new recorder for each case, so an event from an earlier step cannot satisfy a later one.
    事件记录 记录;
    e.做();
    EXPECT_EQ(记录.有("背包已变"), e.报) << e.名;
  }
}

TEST_F(工作台测试, 制作取值窗口内的道具) {
  auto 台 = 家中卡牌(*p, 卡牌类型::武器台);
  p->手工 = 10;  // window 20..50: 小刀 20 and 空枪 30, never 长枪 80
  // Parts for exactly 30 crafts at 4 each; a single overcharge would make the last craft fail.
  持有(固定道具::武器零件) = 4 * 30;
  std::set<int32_t> 做出;
  // Enough repeats that both items in the window should turn up, which the set comparison below
  // requires.
  for (int i = 0; i < 30; ++i) {
    const auto r = 工作台制作(*p, *台);
    ASSERT_TRUE(r.成功);
    做出.insert(r.成品->索引);
  }
  EXPECT_EQ(做出, (std::set<int32_t>{301, 303}));
  EXPECT_EQ(持有(固定道具::武器零件), 0) << "exactly 消耗 per craft, the last one leaving 0";
  EXPECT_EQ(持有(301) + 持有(303), 30) << "one item per craft";
  EXPECT_EQ(p->时间(), 30 * 3);
}

TEST_F(工作台测试, 药品台与防具台的材料类别与技能) {
  struct 例 {
    int32_t 类型;
    int32_t 材料;
    int32_t 手工;
    int32_t 医疗;
    int32_t 成品;
  };
  // Each window holds one item of its category; the other skill is 0, whose window [0, 0]
  // holds nothing, so the wrong skill would give item 0.
  for (const auto& e : {例{卡牌类型::药品台, 固定道具::药品材料, 0, 20, 102},   // 40..100: 急救包
                        例{卡牌类型::防具台, 固定道具::防具零件, 15, 0, 502}}) {  // 30..75: 纸甲
    SCOPED_TRACE(e.类型);
    auto 台 = 家中卡牌(*p, e.类型);
    p->手工 = e.手工;
    p->医疗 = e.医疗;
    // Exactly one craft's worth, so a count of 0 afterwards shows that this bench charged this
    // material.
    持有(e.材料) = 4;
    const auto r = 工作台制作(*p, *台);
    ASSERT_TRUE(r.成功);
    EXPECT_EQ(r.成品->索引, e.成品);
    EXPECT_EQ(持有(e.成品), 1);
    EXPECT_EQ(持有(e.材料), 0);
  }
}

TEST_F(工作台测试, 没有候选时得保底道具) {
  auto 台 = 家中卡牌(*p, 卡牌类型::武器台);
  for (int32_t 技能 : {0, 1000}) {  // windows [0, 0] and [2000, 5000]: no weapon there
    // Calls the choice alone, without material or time: an empty window gives the fallback item
    // rather than null.
    auto d = 选择制作的道具(*台, "武器", 技能);
    EXPECT_EQ(d->索引, 固定道具::保底);
    EXPECT_NE(d, 资源::单例().道具字典.at(0)) << "a copy, never the table's row";
  }
}

TEST_F(工作台测试, 材料不足的制作不花时间不扣东西) {
  auto 台 = 家中卡牌(*p, 卡牌类型::药品台);
  // One short of the 4 a craft costs.
  持有(固定道具::药品材料) = 3;
  事件记录 记录;
  const auto r = 工作台制作(*p, *台);
  EXPECT_FALSE(r.成功);
  EXPECT_EQ(r.成品, nullptr);
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{"材料不足"}));
  EXPECT_EQ(持有(固定道具::药品材料), 3);
  EXPECT_EQ(p->时间(), 0);
  // The message is the sole event, so neither a backpack change nor anything else was announced.
  EXPECT_EQ(记录.名称, (std::vector<std::string>{"弹条"}));
}

TEST_F(工作台测试, 用错卡牌是调用方的错) {
  auto 台 = 家中卡牌(*p, 卡牌类型::武器台);
  auto 地 = 家中卡牌(*p, 卡牌类型::种植);
  auto 床 = std::make_shared<据点2>(卡牌规则("床", 卡牌类型::床));
  // Misuse by the caller throws, unlike a shortage or a top level, which the player can run into
  // and which returns a result.
  EXPECT_THROW(循环操作(*p, *台), std::invalid_argument);
  EXPECT_THROW(工作台制作(*p, *地), std::invalid_argument);
  EXPECT_THROW(工作台升级(*p, *床), std::invalid_argument);
  // A plot that is not in the location the player stands in cannot be set up from here.
  auto 别处 = std::make_shared<据点2>(卡牌规则("种植", 卡牌类型::种植));
  EXPECT_THROW(循环操作(*p, *别处), std::invalid_argument);
  // The checks come before any effect: after all four throws no time has passed.
  EXPECT_EQ(p->时间(), 0);
  EXPECT_EQ(别处->据点状态, 0);
}

}  // namespace
}  // namespace 测试
