// Survivors: the generation rule, equipment within the value range, and the goods.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "fixture.h"

namespace 测试 {
namespace {

class 幸存者测试 : public 世界测试 {};

TEST_F(幸存者测试, 规则按等级均匀选择) {
  // Level 3 and 4 are covered by 流浪汉 (1-4) and 猎人 (3-6); level 1 only by 流浪汉.
  std::map<std::string, int> 选中;
  for (int i = 0; i < 400; ++i) ++选中[npc::选择npc生成规则(4)->名称];
  EXPECT_EQ(选中.size(), 2u);
  EXPECT_GT(选中["流浪汉"], 150);
  EXPECT_GT(选中["猎人"], 150);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(npc::选择npc生成规则(1)->名称, "流浪汉");
  EXPECT_THROW(npc::选择npc生成规则(7), std::runtime_error);
}

TEST_F(幸存者测试, 新幸存者的装备与货物) {
  std::set<int32_t> 编号;
  for (int i = 0; i < 60; ++i) {
    npc n(3);
    EXPECT_TRUE(编号.insert(n.索引).second);
    EXPECT_EQ(n.等级, 3);
    EXPECT_EQ(n.血量, n.血量上限);
    EXPECT_GE(n.血量, 40);
    EXPECT_LE(n.血量, 60);
    EXPECT_EQ(n.好感(), 0);
    EXPECT_FALSE(n.在队伍里);
    EXPECT_EQ(n.离队倒计时, 0);
    const bool 流浪汉 = n.名称 == "流浪汉";
    EXPECT_EQ(n.价值范围, 流浪汉 ? "1-50" : "20-100");
    EXPECT_EQ(n.最小价值, 流浪汉 ? 1 : 20);
    EXPECT_EQ(n.最大价值, 流浪汉 ? 50 : 100);

    ASSERT_NE(n.喜好, nullptr);
    EXPECT_EQ(n.喜好->类别, "消耗品");
    EXPECT_GE(n.喜好->价值, n.最小价值);
    EXPECT_LE(n.喜好->价值, n.最大价值);
    ASSERT_NE(n.武器, nullptr);
    EXPECT_EQ(n.武器->类别, "武器");
    EXPECT_GT(n.武器->伤害, 0) << "303 has no damage and is never chosen";
    ASSERT_NE(n.防具, nullptr);
    EXPECT_GT(n.防具->防御, 0);
    EXPECT_NE(n.武器, 资源::单例().道具字典.at(n.武器->索引));

    ASSERT_EQ(n.背包.size(), 资源::单例().道具字典.size());
    int32_t 总数 = 0;
    for (const auto& [k, d] : n.背包) {
      EXPECT_EQ(k, d->索引);
      if (d->数量 == 0) continue;
      总数 += d->数量;
      EXPECT_NE(d->类别, "载具");
      EXPECT_GE(d->价值, n.最小价值);
      EXPECT_LE(d->价值, n.最大价值);
    }
    EXPECT_GE(总数, 30);
    EXPECT_LE(总数, 50);
  }
}

TEST_F(幸存者测试, 找不到武器时空手而喜好退回零号物品) {
  // Only 老兵 covers level 9, dealing in 60-90: no consumable and no armour in range.
  npc n(9);
  EXPECT_EQ(n.名称, "老兵");
  EXPECT_EQ(n.武器->索引, 302);
  EXPECT_EQ(n.防具, nullptr);
  ASSERT_NE(n.喜好, nullptr);
  EXPECT_EQ(n.喜好->索引, 0);
}

TEST_F(幸存者测试, 好感读数钳制与重新进货) {
  npc n(2);
  n._好感 = 130;
  EXPECT_EQ(n.好感(), 100);
  n.好感(n.好感() - 1);
  EXPECT_EQ(n._好感, 99);
  n._好感 = -5;
  EXPECT_EQ(n.好感(), 0);

  n.背包.at(802)->数量 = 7;  // anything held before is cleared by a re-roll
  n.初始化背包();
  EXPECT_EQ(n.背包.at(802)->数量, 0);
}

}  // namespace
}  // namespace 测试
