// Cooking: the grade chances of each tier, the draw, the stock check before every dish, and
// the tiers a kitchen level unlocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "home.h"
#include "world/kitchen.h"

namespace 测试 {
namespace {

using namespace 行动;

// Gives each test a survivor with a kitchen at home. The workbench rows are prepared first and the
// card is looked up last, because it belongs to the home of the survivor just created.
class 厨房测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    家用道具();
    工作台行(卡牌类型::厨房, 3, [](工作台等级& w, int32_t 级) {
      w.升级 = 20;
      // Only level 3 carries bonuses, so tests at lower levels see the base chances and the
      // cooking skill alone.
      if (级 == 3) {
        w.普通套餐 = 0.1f;
        w.精品套餐 = 0.05f;
        w.豪华套餐 = 0.02f;
      }
    });
    新幸存者();
    厨房 = 家中卡牌(*p, 卡牌类型::厨房);
  }
  // Puts the table's row for that level on the card directly, with no upgrade and no materials
  // spent.
  void 到等级(int32_t 级) { 厨房->工作台 = 资源::单例().工作台类型_等级_字典.at(卡牌类型::厨房).at(级); }
  int32_t& 持有(int32_t k) { return p->背包.at(k)->数量; }
  // Counts dishes of every grade together, as the grade of a single dish is drawn at random.
  int32_t 菜数() {
    int32_t n = 0;
    for (int32_t k : 固定道具::菜肴) n += 持有(k);
    return n;
  }

  std::shared_ptr<据点2> 厨房;
};

TEST_F(厨房测试, 成品概率是底数加厨艺加厨房) {
  struct 例 {
    int32_t 烹饪;
    int32_t 等级;
    int32_t 档;
    菜肴概率 P;
  };
  // Skill and kitchen add only to the three best grades. Skill 1000 adds 1.0, 0.2 and 0.05, and
  // skill 100 a tenth of that. The sums are not scaled back, so a row may total more than 1.
  const 例 表[] = {
      {0, 0, 0, {0.4f, 0.5f, 0.09f, 0.01f, 0.0f}},
      {0, 0, 3, {0.0f, 0.1f, 0.4f, 0.3f, 0.2f}},
      {1000, 0, 0, {0.4f, 0.5f, 0.09f + 1.0f, 0.01f + 0.2f, 0.05f}},
      {100, 3, 2, {0.0f, 0.3f, 0.5f + 0.1f + 0.1f, 0.15f + 0.02f + 0.05f, 0.05f + 0.005f + 0.02f}},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(testing::Message() << "烹饪 " << e.烹饪 << " 等级 " << e.等级 << " 档 " << e.档);
    p->烹饪 = e.烹饪;
    到等级(e.等级);
    const auto P = 成品概率(*p, *厨房, e.档);
    for (int k = 0; k < 菜肴等级数; ++k) EXPECT_FLOAT_EQ(P[k], e.P[k]) << "grade " << k;
  }
}

TEST_F(厨房测试, 抽取从最好的等级往下累加) {
  const 菜肴概率 底 = {0.4f, 0.5f, 0.09f, 0.01f, 0.0f};
  const 菜肴概率 满 = {0.4f, 0.5f, 1.09f, 0.21f, 0.05f};
  struct 例 {
    菜肴概率 P;
    float y;
    int32_t 等级;
  };
  // The draw takes the first grade at which the running sum reaches y. For 底, 0.05 passes grade 3
  // (0.01) and stops at grade 2 (0.10). For 满, the top three sum to 1.35, so even 1.0 gets no
  // lower than grade 2.
  for (const auto& e : {例{底, 0.005f, 3}, 例{底, 0.01f, 3}, 例{底, 0.05f, 2}, 例{底, 0.5f, 1},
                        例{底, 0.7f, 0}, 例{底, 1.0f, 0}, 例{满, 0.03f, 4}, 例{满, 1.0f, 2},
                        // A grade with no chance is never drawn, also by a draw of exactly 0.
                        例{底, 0.0f, 3}, 例{{1.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0}}) {
    EXPECT_EQ(抽菜肴等级(e.P, e.y), e.等级) << "y " << e.y;
  }
}

TEST_F(厨房测试, 烹饪十次在食材不够时停下) {
  持有(601) = 25;
  事件记录 记录;
  // A dish takes 10 flour, so 25 pays for two and leaves 5. The third attempt fails and ends the
  // run, which is why there is one notice and not eight.
  const auto 菜 = 烹饪道具(*p, *厨房, 0, 10);
  EXPECT_EQ(菜.size(), 2u);
  EXPECT_EQ(持有(601), 5);
  EXPECT_EQ(菜数(), 2);
  EXPECT_EQ(p->时间(), 2 * 固定计时::厨房制作时间[0]) << "each dish spends its own hours";
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{"面粉不足"}));
  EXPECT_EQ(std::count(记录.名称.begin(), 记录.名称.end(), "背包已变"), 2) << "the load on screen follows each dish";
  for (const auto& d : 菜) {
    EXPECT_EQ(d->数量, 1);
    EXPECT_NE(std::find(std::begin(固定道具::菜肴), std::end(固定道具::菜肴), d->索引), std::end(固定道具::菜肴));
  }
}

TEST_F(厨房测试, 缺食材的一份什么都不改) {
  // Level 3 opens tier 3, so the refusal below can only come from the stock, one short of the 10
  // needed.
  到等级(3);
  持有(604) = 9;
  事件记录 记录;
  const auto r = 烹饪一份(*p, *厨房, 3);
  EXPECT_FALSE(r.成功);
  EXPECT_EQ(持有(604), 9);
  EXPECT_EQ(p->时间(), 0);
  EXPECT_EQ(菜数(), 0);
  // The notice is the only event: a refused dish neither runs the clock nor asks for a save.
  EXPECT_EQ(记录.名称, (std::vector<std::string>{"弹条"}));
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{"海鲜不足"}));
}

TEST_F(厨房测试, 厨艺满时不出最差两等) {
  p->烹饪 = 1000;
  // Enough for exactly 200 dishes. The outcome does not hang on luck, because at this skill the
  // three best grades already cover the whole range of the draw.
  持有(601) = 10 * 200;
  烹饪道具(*p, *厨房, 0, 200);
  EXPECT_EQ(持有(3) + 持有(15), 0);
  EXPECT_EQ(菜数(), 200);
}

TEST_F(厨房测试, 厨房等级解锁档位) {
  到等级(1);
  // A tier is open when its number is not above the kitchen's level, so level 1 opens tiers 0 and
  // 1.
  for (int32_t 档 = 0; 档 < 厨房档数; ++档) EXPECT_EQ(档位已解锁(*厨房, 档), 档 <= 1) << 档;
  持有(603) = 100;
  EXPECT_FALSE(烹饪一份(*p, *厨房, 2).成功) << "a locked tier cooks nothing";
  EXPECT_EQ(持有(603), 100);
  EXPECT_EQ(p->时间(), 0);
  到等级(3);
  EXPECT_TRUE(烹饪一份(*p, *厨房, 2).成功);
  EXPECT_EQ(持有(603), 90);
  EXPECT_EQ(p->时间(), 固定计时::厨房制作时间[2]);
}

TEST_F(厨房测试, 不可使用的厨房不烹饪) {
  厨房->工作台->可以使用 = 0;
  // Enough for five dishes, so the refusal comes from 可以使用 and not from the stock.
  持有(601) = 50;
  EXPECT_FALSE(烹饪一份(*p, *厨房, 0).成功);
  EXPECT_EQ(持有(601), 50);
}

TEST_F(厨房测试, 档位按钮的可用状态) {
  p->研究 = 100;  // the upgrade itself would charge 15
  struct 例 {
    int32_t 档;
    int32_t 食材;
    int32_t 建材;
    bool 可用;
  };
  // Level 0: tier 0 is open (9 or 10 of its flour), tier 1 offers the upgrade at the price
  // the upgrade charges: 15 of the row's 20 after the discount.
  for (const auto& e : {例{0, 9, 0, false}, 例{0, 10, 0, true}, 例{1, 100, 14, false}, 例{1, 0, 15, true}}) {
    持有(固定道具::厨房食材[e.档]) = e.食材;
    持有(固定道具::建材) = e.建材;
    EXPECT_EQ(档位按钮可用(*p, *厨房, e.档), e.可用) << "档 " << e.档 << " 食材 " << e.食材 << " 建材 " << e.建材;
  }
}

TEST_F(厨房测试, 档位越界与非厨房卡牌) {
  auto 台 = 家中卡牌(*p, 卡牌类型::种植);
  // A tier outside 0 to 3 throws, whereas one that is merely locked returns a result with 成功
  // false.
  EXPECT_THROW(烹饪一份(*p, *厨房, 4), std::out_of_range);
  EXPECT_THROW(烹饪一份(*p, *厨房, -1), std::out_of_range);
  EXPECT_THROW(烹饪一份(*p, *台, 0), std::invalid_argument);
}

}  // namespace
}  // namespace 测试
