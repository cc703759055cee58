// The rules of a fight: what a hit costs, the player's numbers from skills and equipment, wear
// and the break rule down to the defaults, the drop thresholds, enemy loot, the party's fallen
// and the lord rule that opens the next city.

#include <gtest/gtest.h>

#include "data/fixed.h"
#include "fixture.h"
#include "world/combat.h"
#include "world/location.h"

namespace 测试 {
namespace {

using namespace 行动;

class 战斗规则测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    新幸存者();
  }
  // Hands out the backpack's own item, so a test prepares and reads the very piece that the wear
  // rules change.
  道具& 物(int32_t k) { return *p->背包.at(k); }
};

TEST_F(战斗规则测试, 伤害至少一点技能按公式折算) {
  // Damage taken is the hit minus the defence, but at least 1: 50 against 30 costs 20, while 12
  // against 30, and even 0 against 0, cost 1.
  struct 例 {
    int n, 防御, 受;
  } 例表[] = {{12, 30, 1}, {30, 30, 1}, {50, 30, 20}, {1, 0, 1}, {0, 0, 1}};
  for (auto c : 例表) EXPECT_EQ(受到伤害(c.n, c.防御), c.受) << c.n << " vs " << c.防御;

  道具 w;
  w.伤害 = 10;
  p->近战 = 100;
  EXPECT_EQ(玩家伤害(*p, w), 15) << "melee: ×1.5 at 近战 100";
  // A nonzero 射击需求 makes the item a gun, so 射击 counts and the 近战 of 100 set above no longer helps.
  w.射击需求 = 1;
  p->射击 = 0;
  EXPECT_EQ(玩家伤害(*p, w), 10) << "a gun with no shooting skill";
  p->射击 = 300;
  EXPECT_EQ(玩家伤害(*p, w), 17) << "floor(1.75 × 10)";
  道具 a;
  a.防御 = 30;
  EXPECT_EQ(玩家防御(*p, a), 45);
}

TEST_F(战斗规则测试, 防具按伤害和防御的较小者掉耐久) {
  p->防具 = 502;
  物(502).数量 = 1;
  物(502).耐久 = 物(502).耐久上限 = 100;
  事件记录 记录;
  // The piece loses the smaller number: 12 of 12 and 30 leaves 88, then 30 of 50 and 30 leaves 58.
  防具掉耐久(*p, 12, 30);
  EXPECT_EQ(物(502).耐久, 88);
  防具掉耐久(*p, 50, 30);
  EXPECT_EQ(物(502).耐久, 58);
  EXPECT_EQ(std::count(记录.名称.begin(), 记录.名称.end(), "装备已变"), 2);
}

TEST_F(战斗规则测试, 用坏一件换下一件用完换回默认默认的继续往下数) {
  p->武器 = 302;
  物(302).数量 = 2;
  物(302).耐久上限 = 80;
  物(302).耐久 = 1;
  事件记录 记录;
  // The last point of durability goes, so one of the two pieces is used up. The other takes over
  // at the full 80 and the weapon stays equipped; the default returns only when the count reaches
  // 0.
  EXPECT_TRUE(武器掉耐久(*p));
  EXPECT_TRUE(记录.有("背包已变")) << "one piece fewer to carry";
  EXPECT_EQ(物(302).数量, 1);
  EXPECT_EQ(物(302).耐久, 80) << "the next piece starts whole";
  EXPECT_EQ(p->武器, 302);
  物(302).耐久 = 1;
  EXPECT_TRUE(武器掉耐久(*p));
  EXPECT_EQ(物(302).数量, 0) << "the broken piece stays in the backpack with none left";
  EXPECT_EQ(p->武器, 固定道具::默认武器);
  // The default wears by the same rule and simply stays equipped.
  auto& 拳 = 物(固定道具::默认武器);
  // Two breaks take the count from 1 to 0 and then to -1. Each refills the durability, so the
  // third call finds points left and returns false.
  拳.数量 = 1;
  拳.耐久 = 1;
  拳.耐久上限 = 10;
  武器掉耐久(*p);
  拳.耐久 = 1;
  武器掉耐久(*p);
  EXPECT_LT(拳.数量, 0);
  EXPECT_EQ(p->武器, 固定道具::默认武器);
  EXPECT_FALSE(武器掉耐久(*p)) << "durability left: no break";

  p->防具 = 502;
  物(502).数量 = 1;
  物(502).耐久 = 3;
  // The smaller of 10 and 5 is more than the 3 points left, which breaks the piece just as landing
  // exactly on 0 does.
  EXPECT_TRUE(防具掉耐久(*p, 10, 5));
  EXPECT_EQ(p->防具, 固定道具::默认防具);
}

// The limits 0.3, 0.8 and 0.95 belong to the lower count: a draw of exactly 0.3 drops nothing, and
// the least step above it drops one.
TEST_F(战斗规则测试, 掉落件数的界线) {
  struct 例 {
    float x;
    int 件;
  } 例表[] = {{0.0f, 0}, {0.3f, 0}, {0.3000001f, 1}, {0.8f, 1}, {0.8000001f, 2}, {0.95f, 2}, {0.9500001f, 3}, {1.0f, 3}};
  for (auto c : 例表) EXPECT_EQ(掉落件数(c.x), c.件) << c.x;
}

TEST_F(战斗规则测试, 僵尸掉它等级的战利品没有就什么也不掉) {
  僵尸 z1;
  z1.等级 = 1;
  int 掉了 = 0;
  // One kill may drop nothing, so fifty are summed. The total must then match both the backpack
  // and the spoils exactly.
  for (int i = 0; i < 50; ++i) 掉了 += 僵尸掉落(*p, z1).second;
  EXPECT_GT(掉了, 0);
  EXPECT_EQ(物(201).数量, 掉了);
  EXPECT_EQ(p->战斗收获.at(201), 掉了) << "the spoils list what the backpack got";
  僵尸 z3;
  z3.等级 = 3;  // no item 203 in these tables
  EXPECT_EQ(僵尸战利品(z3), nullptr);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(僵尸掉落(*p, z3).second, 0);
  EXPECT_FALSE(p->战斗收获.count(203));
}

TEST_F(战斗规则测试, 幸存者掉落不减它自己的货) {
  npc n;
  // A copy of the table row, because changing 数量 on the row itself would change the table for
  // everyone who reads it.
  auto 面包 = std::make_shared<道具>(*资源::单例().道具字典.at(1));
  面包->数量 = 40;
  n.背包.insert(1, 面包);
  int 原有 = 物(1).数量;
  auto 掉 = 幸存者掉落(*p, n);
  ASSERT_EQ(掉.size(), 1u);
  EXPECT_GT(掉[0].second, 0);
  EXPECT_LT(掉[0].second, 40);
  EXPECT_EQ(物(1).数量, 原有 + 掉[0].second);
  EXPECT_EQ(p->战斗收获.at(1), 掉[0].second);
  EXPECT_EQ(面包->数量, 40);
  n.背包.at(1)->数量 = 0;
  EXPECT_TRUE(幸存者掉落(*p, n).empty());
}

TEST_F(战斗规则测试, 阵亡的队友离开队伍和好友) {
  for (int i = 0; i < 4; ++i) {
    auto n = std::make_shared<npc>();
    // Odd indices have no health left, so 1 and 3 go from both lists while 0 and 2 stay.
    n->血量 = i % 2 ? 0 : 10;
    p->参战npc.insert(i, n);
    p->npc列表.insert(i, n);
  }
  移除阵亡队友(*p);
  EXPECT_EQ(p->参战npc.size(), 2u);
  EXPECT_TRUE(p->参战npc.count(0) && p->参战npc.count(2));
  EXPECT_EQ(p->npc列表.size(), 2u);
}

// A new city needs both lists empty: lords that have appeared and lords still to come. The
// defeated lord is struck from the first even when others remain.
TEST_F(战斗规则测试, 领主倒下最后一个才开新城提示到第八座为止) {
  p->所在地图 = std::make_shared<地图>();
  p->遭遇尸潮 = std::make_shared<据点>();
  p->遭遇尸潮->存在领主 = true;
  p->遭遇尸潮->领主索引 = 1001;
  p->所在地图->已出现领主 = {1001, 1002};
  p->解锁地图数量 = 2;
  EXPECT_FALSE(领主被击败(*p)) << "another lord still stands";
  EXPECT_EQ(p->解锁地图数量, 2);
  EXPECT_EQ(p->所在地图->已出现领主, std::vector<int32_t>{1002});
  // The return value says only whether to show the notice. With 8 already unlocked it is false,
  // yet the count still rises to 9.
  struct 例 {
    int 已解锁;
    bool 提示;
  } 例表[] = {{2, true}, {7, true}, {8, false}, {9, false}};
  for (auto c : 例表) {
    // Put back for each case, since every victory removes 1001 from the list.
    p->所在地图->已出现领主 = {1001};
    p->所在地图->领主索引列表.clear();
    p->解锁地图数量 = c.已解锁;
    EXPECT_EQ(领主被击败(*p), c.提示) << c.已解锁;
    EXPECT_EQ(p->解锁地图数量, c.已解锁 + 1);
  }
  p->所在地图->已出现领主 = {1001};
  p->所在地图->领主索引列表 = {1003};
  p->解锁地图数量 = 2;
  EXPECT_FALSE(领主被击败(*p)) << "a lord yet to appear";
  EXPECT_EQ(p->解锁地图数量, 2);
}

}  // namespace
}  // namespace 测试
