// Barter and gifts: the survivor's valuation of both boxes, its answer, the affection a
// surplus buys, the deal itself with befriending, and the deals it refuses.

#include <gtest/gtest.h>

#include <limits>

#include "home.h"
#include "world/barter.h"

namespace 测试 {
namespace {

using namespace 行动;

// Puts one survivor card on the home's ground floor with the player inside, because a deal refuses
// a card from somewhere else. Level 1, affection 0 and an empty stock keep the sums simple: the
// player's goods count at half value and a surplus is divided by 1.
class 交易测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    新幸存者();
    卡牌 = std::make_shared<据点2>(2);
    auto 家 = p->据点列表.begin()->second;
    家->据点内卡牌[0].insert(卡牌->索引, 卡牌);
    p->主页类型 = 主页类型::据点内;
    p->玩家所在据点索引 = 家->索引;
    n = 卡牌->npc;
    n->等级 = 1;
    n->_好感 = 0;
    n->喜好 = std::make_shared<道具>(*资源::单例().道具字典.at(2));  // 罐头, never offered below
    for (auto& [k, d] : n->背包) d->数量 = 0;
  }
  int32_t& 我有(int32_t k) { return p->背包.at(k)->数量; }
  int32_t& 它有(int32_t k) { return n->背包.at(k)->数量; }
  bool 卡牌还在() const { return p->据点列表.begin()->second->据点内卡牌.at(0).contains(卡牌->索引); }

  std::shared_ptr<据点2> 卡牌;
  std::shared_ptr<npc> n;
};

TEST_F(交易测试, 双方估值与回应) {
  struct 例 {
    const char* 说明;
    int32_t 好感;
    int32_t 社交;
    交易框 它给;
    交易框 我给;
    int64_t 我值;
    int64_t 它值;
    交易回应 回应;
  };
  // The rate is 0.5 at affection 0 and social 0; the survivor's own goods count in full. In the
  // third row 5 × 80 + 4 × 10 + 2 × 1 = 442, halved to 221, stands against 2 × 80 + 4 × 10 = 200.
  // Thanks start above a surplus of 20 here, a tenth of 200, so 21 earns them and 20 does not.
  const 例 表[] = {
      {"half value, fair", 0, 0, {{1, 5}}, {{302, 1}, {301, 1}}, 50, 50, 交易回应::公平},
      {"affection 100, social 100: 0.7", 100, 100, {}, {{302, 1}, {301, 1}}, 70, 0, 交易回应::感谢},
      {"surplus 21 over 200: thanks", 0, 0, {{302, 2}, {1, 4}}, {{302, 5}, {1, 4}, {0, 2}}, 221, 200, 交易回应::感谢},
      {"surplus 20 over 200: fair", 0, 0, {{302, 2}, {1, 4}}, {{302, 5}, {1, 4}}, 220, 200, 交易回应::公平},
      {"both boxes empty", 0, 0, {}, {}, 0, 0, 交易回应::公平},
      {"worth less", 0, 0, {{1, 1}}, {{1, 1}}, 5, 10, 交易回应::亏了},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.说明);
    n->_好感 = e.好感;
    p->社交 = e.社交;
    const auto r = 判断交易结果(*p, *n, e.它给, e.我给);
    EXPECT_EQ(r.价值.玩家道具价值, e.我值);
    EXPECT_EQ(r.价值.npc道具价值, e.它值);
    EXPECT_EQ(r.可以交易, e.我值 >= e.它值);
    EXPECT_EQ(r.回应, e.回应);
  }
}

TEST_F(交易测试, 喜好的道具按一倍半计) {
  n->喜好 = std::make_shared<道具>(*资源::单例().道具字典.at(1));  // 面包, worth 10
  // 10 × 10 × 1.5 = 150, and below the three waters add their plain 3; the rate for affection is
  // not applied yet.
  EXPECT_FLOAT_EQ(玩家货物原价(*n, *p, {{1, 10}}), 150.0f);
  EXPECT_FLOAT_EQ(玩家货物原价(*n, *p, {{1, 10}, {0, 3}}), 153.0f);
}

TEST_F(交易测试, 盈余换来的好感) {
  struct 例 {
    int64_t 盈余;
    int32_t 等级;
    int32_t 好感;
  };
  constexpr int64_t 极大 = std::numeric_limits<int64_t>::max();
  // The quotient is surplus over level cubed, written to one decimal, and only a last digit of 9
  // goes up to the next whole number: 23 / 8 = 2.875 becomes 2.9 and gives 3, while 75 / 27 = 2.78
  // becomes 2.8 and gives 2.
  for (const auto& e : {例{19, 2, 2}, 例{23, 2, 3}, 例{80, 3, 3}, 例{75, 3, 2}, 例{0, 5, 0},
                        例{7, 2, 1},          // 0.875 is written 0.9
                        例{2, 2, 0},          // 0.25 is written 0.3
                        例{-7, 2, 0},         // a loss never buys affection, not even via a 9
                        例{5, 0, 5},          // level 0 counts as 1 instead of dividing by zero
                        例{1000000, 2000, 0},  // a cube past int32 does not wrap
                        例{极大, 1, std::numeric_limits<int32_t>::max()}}) {
    EXPECT_EQ(计算增加好感度(e.盈余, e.等级), e.好感) << e.盈余 << " / " << e.等级 << "^3";
  }
}

TEST_F(交易测试, 好感到六十便成了好友) {
  n->_好感 = 55;
  我有(1) = 1;
  我有(0) = 3;
  事件记录 记录;
  // 13 of goods at 0.555: 7 over nothing, level 1 -> +7.
  const auto r = 确认交易(*p, *卡牌, {}, {{1, 1}, {0, 3}});
  EXPECT_TRUE(r.成交);
  EXPECT_EQ(r.增加好感, 7);
  EXPECT_TRUE(r.成为好友);
  EXPECT_EQ(n->好感(), 62);
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{n->名称 + "对你的好感增加7", n->名称 + "已出现在你的好友列表中"}));
  // Befriending moves the survivor from the floor to the friend list as the same object, so its
  // affection and stock go along.
  ASSERT_TRUE(p->npc列表.contains(n->索引));
  EXPECT_EQ(p->npc列表.at(n->索引), n);
  EXPECT_FALSE(卡牌还在());
  EXPECT_EQ(我有(1), 0);
  EXPECT_EQ(我有(0), 0);
  EXPECT_EQ(它有(1), 1);
  EXPECT_EQ(它有(0), 3);
  EXPECT_GE(世界请求::单例().保存请求数, 1);
}

TEST_F(交易测试, 双向交换而未成好友) {
  n->等级 = 2;
  它有(301) = 1;
  我有(302) = 1;
  事件记录 记录;
  // 80 at half value against 20: surplus 20 over 2^3 = 2.5 -> +2.
  const auto r = 确认交易(*p, *卡牌, {{301, 1}}, {{302, 1}});
  EXPECT_TRUE(r.成交);
  EXPECT_FALSE(r.成为好友);
  EXPECT_EQ(n->好感(), 2);
  EXPECT_TRUE(卡牌还在());
  EXPECT_TRUE(p->npc列表.empty());
  EXPECT_EQ(我有(301), 1);
  EXPECT_EQ(我有(302), 0);
  EXPECT_EQ(它有(301), 0);
  EXPECT_EQ(它有(302), 1);
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{n->名称 + "对你的好感增加2"}));
  EXPECT_TRUE(记录.有("背包已变")) << "the load on screen follows";
}

TEST_F(交易测试, 空交易也成交并报零好感) {
  事件记录 记录;
  const auto r = 确认交易(*p, *卡牌, {}, {});
  EXPECT_TRUE(r.成交);
  EXPECT_EQ(r.增加好感, 0);
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{n->名称 + "对你的好感增加0"}));
}

TEST_F(交易测试, 被拒的交易什么都不改) {
  n->_好感 = 30;
  它有(302) = 1;
  我有(1) = 1;
  我有(302) = 1;
  struct 例 {
    const char* 说明;
    交易框 它给;
    交易框 我给;
    std::vector<std::string> 弹条;
  };
  // Holdings are checked before value: in the last row 80 at 0.53 is about 42 against 160, worth
  // less as well, yet the shortage message is expected. Too low a value alone gives no message.
  const 例 表[] = {
      {"worth less", {{302, 1}}, {{1, 1}}, {}},
      {"the player offers more than it holds", {}, {{302, 5}}, {"道具数量不足"}},
      {"the survivor gives more than it holds", {{302, 2}}, {{302, 1}}, {"道具数量不足"}},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.说明);
    世界请求::单例().清零();
    事件记录 记录;
    const auto r = 确认交易(*p, *卡牌, e.它给, e.我给);
    EXPECT_FALSE(r.成交);
    EXPECT_EQ(记录.弹条, e.弹条);
    EXPECT_EQ(n->_好感, 30);
    EXPECT_EQ(它有(302), 1);
    EXPECT_EQ(我有(1), 1);
    EXPECT_EQ(我有(302), 1);
    EXPECT_TRUE(卡牌还在());
    EXPECT_EQ(世界请求::单例().保存请求数, 0);
  }
}

TEST_F(交易测试, 不合法的交易框是调用方的错) {
  我有(1) = 5;
  // Held on purpose, so the refusal comes from the kind of item and not from a shortage.
  我有(801) = 1;
  // Unknown key, vehicle, zero and negative count. The survivor's stock is empty, yet its box
  // throws instead of reporting a shortage, so the boxes are validated before holdings are
  // checked.
  for (const 交易框& 框 : {交易框{{9999, 1}}, 交易框{{801, 1}}, 交易框{{1, 0}}, 交易框{{1, -2}}}) {
    EXPECT_THROW(确认交易(*p, *卡牌, {}, 框), std::invalid_argument);
    EXPECT_THROW(确认交易(*p, *卡牌, 框, {}), std::invalid_argument);
  }
  EXPECT_EQ(我有(1), 5);
  EXPECT_EQ(我有(801), 1);
  EXPECT_EQ(n->_好感, 0);
  // A survivor card somewhere else cannot befriend from here.
  auto 别处 = std::make_shared<据点2>(2);
  EXPECT_THROW(确认交易(*p, *别处, {}, {{1, 1}}), std::invalid_argument);
  EXPECT_EQ(我有(1), 5);
}

TEST_F(交易测试, 送礼给好友只加好感) {
  卡牌 = nullptr;
  n->_好感 = 59;
  p->npc列表.insert(n->索引, n);
  我有(1) = 1;
  它有(0) = 2;
  事件记录 记录;
  // 10 at 0.559 = 5 (it also hands over 2 worth 2): 3 over level 1 -> +3.
  const auto r = 确认送礼(*p, *n, {{0, 2}}, {{1, 1}});
  EXPECT_TRUE(r.成交);
  // Affection passes 60 here too, but the survivor is already on the list, so it is not reported
  // as a new friend.
  EXPECT_FALSE(r.成为好友);
  EXPECT_EQ(n->好感(), 62);
  EXPECT_EQ(p->npc列表.size(), 1u);
  EXPECT_EQ(我有(0), 2);
  EXPECT_EQ(它有(1), 1);
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{n->名称 + "对你的好感增加3"}));
}

TEST_F(交易测试, 送出的道具不留过下次进货) {
  卡牌 = nullptr;
  n->_好感 = 70;
  n->初始化背包();
  p->npc列表.insert(n->索引, n);
  我有(302) = 1;
  确认送礼(*p, *n, {}, {{302, 1}});
  ASSERT_EQ(它有(302), 1);
  n->最小价值 = 0;
  // 79 is below the 80 that item 302 is worth, so the restock cannot bring it back and a zero must
  // come from clearing.
  n->最大价值 = static_cast<int32_t>(资源::单例().道具字典.at(302)->价值) - 1;  // out of its range now
  p->npc背包刷新倒计时 = 1;
  p->消耗时间(1, 0, 1);
  EXPECT_EQ(它有(302), 0) << "the clock's re-roll clears what a trade left as well";
}

TEST_F(交易测试, 好感原值可过一百读数封顶) {
  n->_好感 = 95;
  p->npc列表.insert(n->索引, n);
  我有(302) = 1;
  // 80 at 0.595 = 47 -> +47.
  确认送礼(*p, *n, {}, {{302, 1}});
  EXPECT_EQ(n->_好感, 95 + 47);
  EXPECT_EQ(n->好感(), 100);
}

TEST_F(交易测试, 问候随好感) {
  struct 例 {
    int32_t 好感;
    问候 答;
  };
  // Values on both sides of 60 and 80 show that each limit belongs to the warmer greeting; 130 is
  // a raw value above the capped reading.
  for (const auto& e : {例{0, 问候::有事}, 例{59, 问候::有事}, 例{60, 问候::老朋友}, 例{79, 问候::老朋友},
                        例{80, 问候::亲兄弟}, 例{130, 问候::亲兄弟}}) {
    n->_好感 = e.好感;
    EXPECT_EQ(打招呼(*n), e.答) << e.好感;
  }
}

TEST_F(交易测试, 载具不能交易) {
  EXPECT_FALSE(可以交易(*p->背包.at(801)));
  EXPECT_TRUE(可以交易(*p->背包.at(705)));
}

}  // namespace
}  // namespace 测试
