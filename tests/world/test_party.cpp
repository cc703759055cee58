// The party roster: recruiting a friend for ten of its favourite item, the refusals, the
// advert's affection and the order friends are listed in.

#include <gtest/gtest.h>

#include "fixture.h"
#include "world/party.h"

namespace 测试 {
namespace {

using namespace 行动;

// Exercises the party roster against a freshly initialised player whose friends all favour item 1,
// so one backpack count serves as the invitation fee. Each test builds friends through the helper,
// calls a roster operation, then checks the friend, both lists, the stock and the requested saves
// together, since an invitation has to change all of them or none.
class 队伍测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    新幸存者();
  }
  // Affection goes straight into the raw field, so a test can store values past 100; the favourite
  // the constructor picked is replaced to make the fee predictable.
  std::shared_ptr<npc> 好友(int32_t 好感, int32_t 等级 = 2) {
    auto n = std::make_shared<npc>(2);
    n->等级 = 等级;
    n->_好感 = 好感;
    n->喜好 = std::make_shared<道具>(*资源::单例().道具字典.at(1));  // 面包
    p->npc列表.insert(n->索引, n);
    return n;
  }
  // Returns a reference, so assigning to the call sets the stock.
  int32_t& 面包() { return p->背包.at(1)->数量; }
};

TEST_F(队伍测试, 十个喜好换一百小时) {
  auto n = 好友(80);
  // Exactly the fee, with affection 80 just enough: 79 is refused in the table below.
  面包() = 10;
  事件记录 记录;
  EXPECT_TRUE(可以邀请(*n));
  EXPECT_EQ(邀请参战(*p, n->索引), 邀请结果::已入队);
  EXPECT_EQ(面包(), 0);
  EXPECT_TRUE(n->在队伍里);
  EXPECT_EQ(n->离队倒计时, 100);
  ASSERT_TRUE(p->参战npc.contains(n->索引));
  EXPECT_EQ(p->参战npc.at(n->索引), n);
  EXPECT_FALSE(可以邀请(*n)) << "a member shows its countdown, not the invitation";
  EXPECT_TRUE(记录.弹条.empty());
  EXPECT_TRUE(记录.有("背包已变")) << "the fee leaves the load on screen";
  EXPECT_EQ(世界请求::单例().保存请求数, 1);

  // Party time runs on the clock; afterwards the friend may be invited again.
  p->消耗时间(100, 0, 1);
  EXPECT_FALSE(n->在队伍里);
  EXPECT_FALSE(p->参战npc.contains(n->索引));
  EXPECT_TRUE(p->npc列表.contains(n->索引));
}

TEST_F(队伍测试, 邀请的拒绝不改任何东西) {
  struct 例 {
    const char* 说明;
    int32_t 好感;
    bool 在队;
    int32_t 面包;
    邀请结果 结果;
    std::vector<std::string> 弹条;
  };
  const 例 表[] = {
      {"affection 79", 79, false, 50, 邀请结果::不可邀请, {}},
      {"already in the party", 100, true, 50, 邀请结果::不可邀请, {}},
      {"nine of the favourite", 90, false, 9, 邀请结果::道具数量不足, {"道具数量不足"}},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.说明);
    p->npc列表.clear();
    p->参战npc.clear();
    auto n = 好友(e.好感);
    n->在队伍里 = e.在队;
    n->离队倒计时 = e.在队 ? 40 : 0;
    if (e.在队) p->参战npc.insert(n->索引, n);
    面包() = e.面包;
    // The save counter is a singleton, so it must be zeroed for each row.
    世界请求::单例().清零();
    事件记录 记录;
    EXPECT_EQ(邀请参战(*p, n->索引), e.结果);
    EXPECT_EQ(记录.弹条, e.弹条);
    EXPECT_EQ(面包(), e.面包);
    EXPECT_EQ(n->在队伍里, e.在队);
    EXPECT_EQ(n->离队倒计时, e.在队 ? 40 : 0);
    EXPECT_EQ(p->参战npc.size(), e.在队 ? 1u : 0u);
    EXPECT_EQ(世界请求::单例().保存请求数, 0);
  }
}

TEST_F(队伍测试, 不是好友的键是调用方的错) {
  面包() = 10;
  EXPECT_THROW(邀请参战(*p, 424242), std::invalid_argument);
  EXPECT_EQ(面包(), 10);
}

TEST_F(队伍测试, 广告给每个好友加三十) {
  auto a = 好友(50);
  auto b = 好友(90);
  auto c = 好友(130);  // stored past 100: the gain starts from the read value
  广告增加好感(*p);
  EXPECT_EQ(a->好感(), 80);
  EXPECT_EQ(b->_好感, 120);
  EXPECT_EQ(b->好感(), 100);
  // 130 reads as 100, and 100 + 30 gives 130 rather than 160.
  EXPECT_EQ(c->_好感, 130);
}

TEST_F(队伍测试, 好友按等级从高到低排列) {
  auto a = 好友(50, 3);
  auto b = 好友(50, 5);
  auto c = 好友(50, 4);
  auto d = 好友(50, 5);
  // The two level 5 friends tie and stay in the order they were added.
  EXPECT_EQ(好友顺序(*p), (std::vector<int32_t>{b->索引, d->索引, c->索引, a->索引}));
}

}  // namespace
}  // namespace 测试
