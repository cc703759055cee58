// The survival clock: the order of its effects and events, the countdowns, the party, the
// growing cards, and the save request that ends every call.

#include <gtest/gtest.h>

#include "fixture.h"

namespace 测试 {
namespace {

using 名单 = std::vector<std::string>;

class 时钟测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    新幸存者();
  }
  // Adds the friend to npc列表 only. A test that wants it in the party must also set 在队伍里 and insert
  // it into 参战npc under the same key.
  std::shared_ptr<npc> 交朋友(int32_t 好感) {
    auto n = std::make_shared<npc>(2);
    n->_好感 = 好感;
    p->npc列表.insert(n->索引, n);
    return n;
  }
};

TEST_F(时钟测试, 事件顺序与保存在最后) {
  // The raw fields are written before the recorder exists, so the list below holds only what the
  // clock itself raises.
  p->_饥饿 = 1;
  p->_水分 = 50;
  p->_疲劳 = 50;
  p->_生命 = 80;
  事件记录 记录;
  // One hour costs 2 hunger, 2 water and 1 stamina. Hunger 1 - 2 falls one short, so it stops at 0
  // and the missing point comes off life: 80 becomes 79.
  p->消耗时间(1, 1, 1);
  EXPECT_EQ(记录.名称, (名单{"时间已变", "生命已变", "饥饿已变", "水分已变", "小时已过", "疲劳已变", "保存"}));
  EXPECT_EQ(p->时间(), 1);
  EXPECT_EQ(p->饥饿(), 0);
  EXPECT_EQ(p->生命(), 79);
  EXPECT_EQ(p->水分(), 48);
  EXPECT_EQ(p->疲劳(), 49);
  EXPECT_EQ(记录.小时, (std::vector<int>{1}));
  EXPECT_EQ(世界请求::单例().保存请求数, 1);
}

TEST_F(时钟测试, 全部见底时每小时掉四点生命加疲劳缺口) {
  p->_饥饿 = 0;
  p->_水分 = 0;
  p->_疲劳 = 0;
  p->_生命 = 100;
  事件记录 记录;
  p->消耗时间(3, 1, 2);
  // 2 x 3 hunger, 2 x 3 water, then 3 x 2 stamina, each deficit taken from life.
  EXPECT_EQ(p->生命(), 100 - 6 - 6 - 6);
  // Life is charged, and its event raised, before the event of the gauge that ran out, which is
  // why 生命已变 stands in front of each of the three.
  EXPECT_EQ(记录.名称, (名单{"时间已变", "生命已变", "饥饿已变", "生命已变", "水分已变", "小时已过", "生命已变",
                             "疲劳已变", "保存"}));
}

TEST_F(时钟测试, 休息可超过上限而读数仍是上限) {
  p->_疲劳 = p->疲劳上限;
  // A second argument of 0 rests instead of spending: 10 hours × 3 adds 30 to the raw value, which
  // is not cut at the maximum.
  p->消耗时间(10, 0, 3);
  EXPECT_EQ(p->_疲劳, p->疲劳上限 + 30);
  EXPECT_EQ(p->疲劳(), p->疲劳上限);
  p->消耗时间(1, 1, 1);
  EXPECT_EQ(p->_疲劳, p->疲劳上限 - 1) << "the next spend starts from the maximum";
}

TEST_F(时钟测试, 零小时只重新钳制并保存) {
  p->_饥饿 = 500;
  p->_水分 = -3;
  p->_疲劳 = 900;
  p->扣npc好感度倒计时 = 5;
  p->医疗物品使用倒计时 = 2;
  auto n = 交朋友(50);
  n->在队伍里 = true;
  n->离队倒计时 = 0;
  p->参战npc.insert(n->索引, n);
  事件记录 记录;
  // No hours pass, yet the raw values are brought back into range. Water at -3 becomes 0 without
  // costing life, as no 生命已变 is raised.
  p->消耗时间(0, 1, 1);
  EXPECT_EQ(p->_饥饿, p->饥饿上限);
  EXPECT_EQ(p->_水分, 0);
  EXPECT_EQ(p->_疲劳, p->疲劳上限);
  EXPECT_EQ(p->扣npc好感度倒计时, 5);
  EXPECT_EQ(p->医疗物品使用倒计时, 2);
  EXPECT_TRUE(p->参战npc.empty()) << "a member already at 0 leaves";
  EXPECT_FALSE(n->在队伍里);
  EXPECT_EQ(记录.名称, (名单{"时间已变", "饥饿已变", "水分已变", "小时已过", "疲劳已变", "保存"}));
}

TEST_F(时钟测试, 好感倒计时与好友离开) {
  auto 老友 = 交朋友(130);
  auto 将走 = 交朋友(1);
  p->扣npc好感度倒计时 = 1;
  p->npc背包刷新倒计时 = 3;
  将走->在队伍里 = true;
  将走->离队倒计时 = 50;
  p->参战npc.insert(将走->索引, 将走);
  老友->背包.at(802)->数量 = 9;  // changed by other hands than a re-roll, as a trade does
  老友->货物已动();
  p->消耗时间(10, 1, 1);
  // The countdown runs out after the first hour and starts again at 24; the other nine hours leave
  // 24 - 9 = 15.
  EXPECT_EQ(p->扣npc好感度倒计时, 15);
  EXPECT_EQ(老友->_好感, 99);
  EXPECT_FALSE(p->npc列表.contains(将走->索引));
  EXPECT_FALSE(p->参战npc.contains(将走->索引)) << "gone from the friends, gone from the party";
  // Three hours finish the old count, and the other seven come off a new one of 240.
  EXPECT_EQ(p->npc背包刷新倒计时, 240 - 7);
  EXPECT_EQ(老友->背包.at(802)->数量, 0) << "goods re-rolled at the third hour";
  // This countdown is not restarted at zero but simply runs on below it.
  EXPECT_EQ(p->医疗物品使用倒计时, -10);
}

TEST_F(时钟测试, 队伍时间用完离队但仍是好友) {
  auto n = 交朋友(70);
  n->在队伍里 = true;
  n->离队倒计时 = 8;
  p->参战npc.insert(n->索引, n);
  auto 留 = 交朋友(70);
  留->在队伍里 = true;
  留->离队倒计时 = 11;
  p->参战npc.insert(留->索引, 留);
  // Ten hours take 8 to -2 and 11 to 1, so only the first companion leaves. Leaving this way
  // touches the party alone, unlike a friend lost through goodwill.
  p->消耗时间(10, 1, 1);
  EXPECT_FALSE(n->在队伍里);
  EXPECT_FALSE(p->参战npc.contains(n->索引));
  EXPECT_TRUE(p->npc列表.contains(n->索引));
  EXPECT_TRUE(留->在队伍里);
  EXPECT_EQ(留->离队倒计时, 1);
}

TEST_F(时钟测试, 生长卡牌倒计时与失效条目) {
  auto 家 = p->据点列表.begin()->second;
  std::shared_ptr<据点2> 地;
  for (const auto& [k, c] : 家->据点内卡牌.at(0))
    if (c->类型 == 卡牌类型::种植) 地 = c;
  ASSERT_NE(地, nullptr);
  地->据点状态 = 1;
  地->生长倒计时 = 6;
  // The key is the card's index; the value is the floor and the index of the location that holds
  // it.
  p->生长据点.insert(地->索引, {0, 家->索引});
  p->生长据点.insert(99990, {0, 99991});  // its location is gone
  p->生长据点.insert(99992, {0, 家->索引});  // its card is gone

  // 6 - 4 leaves 2, so the card is still growing. The two dead entries are dropped in this same
  // call. The next four hours reach -2, and the state turns to 2.
  p->消耗时间(4, 1, 1);
  EXPECT_EQ(地->生长倒计时, 2);
  EXPECT_EQ(地->据点状态, 1);
  EXPECT_EQ(p->生长据点.size(), 1u);
  p->消耗时间(4, 1, 1);
  EXPECT_EQ(地->生长倒计时, -2);
  EXPECT_EQ(地->据点状态, 2);
  EXPECT_TRUE(p->生长据点.contains(地->索引)) << "the interior page removes finished entries";
}

}  // namespace
}  // namespace 测试
