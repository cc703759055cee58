// The character sheet's points, its advert and the revival after a death.

#include <gtest/gtest.h>

#include "fixture.h"
#include "world/character.h"
#include "world/game_in_play.h"

namespace 测试 {
namespace {

using namespace 行动;

// Each test starts from a fresh survivor, created only after the base fixture has finished its own
// set-up.
class 角色测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    新幸存者();
  }
};

TEST_F(角色测试, 通用点先用_点数用完后什么都不变) {
  // The two pools hold 1 + 2 = 3 points, so three spends succeed and the fourth returns false,
  // raising nothing and asking for no further save.
  p->通用点 = 1;
  p->分配点 = 2;
  const int32_t 起 = p->探索;
  事件记录 记录;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(分配强化点(*p, "探索"));
  EXPECT_EQ(p->通用点, 0);
  EXPECT_EQ(p->分配点, 0);
  EXPECT_EQ(p->探索, 起 + 3);
  EXPECT_EQ(世界请求::单例().保存请求数, 3) << "each point is saved when spent";

  EXPECT_FALSE(分配强化点(*p, "探索"));
  EXPECT_EQ(p->探索, 起 + 3);
  EXPECT_EQ(世界请求::单例().保存请求数, 3);
}

TEST_F(角色测试, 上限加一不动数值_只重画表盘) {
  p->通用点 = 1;
  p->生命(50);
  const int32_t 上限 = p->生命上限;
  事件记录 记录;
  EXPECT_TRUE(分配强化点(*p, "生命上限"));
  EXPECT_EQ(p->生命上限, 上限 + 1);
  EXPECT_EQ(p->生命(), 50);
  EXPECT_TRUE(记录.有("生命已变"));
}

TEST_F(角色测试, 表外的字段被拒绝) {
  p->通用点 = 5;
  for (const char* 名 : {"通用点", "时间", "武器", "不存在"}) EXPECT_THROW(分配强化点(*p, 名), std::invalid_argument) << 名;
  EXPECT_EQ(p->通用点, 5);
  // The allowed names are looked up as strings, so a misspelt entry in 可加点字段 would give null here.
  for (const char* 名 : 可加点字段) ASSERT_NE(p->整数字段(名), nullptr) << 名;
}

TEST_F(角色测试, 广告加十点并保存) {
  p->通用点 = 2;
  广告加点(*p);
  EXPECT_EQ(p->通用点, 12);
  EXPECT_EQ(世界请求::单例().保存请求数, 1);
}

TEST_F(角色测试, 复活补满生命_下次死亡再开失败面板) {
  int 面板 = 0;
  世界请求::单例().打开失败面板 = [&] { ++面板; };
  // Setting life to 0 through the setter is enough to open the panel and mark the game as failed.
  p->生命(0);
  ASSERT_EQ(面板, 1);
  ASSERT_TRUE(对局::单例().失败);
  事件记录 记录;
  满血复活(*p);
  EXPECT_EQ(p->生命(), p->生命上限);
  EXPECT_FALSE(对局::单例().失败);
  EXPECT_TRUE(记录.有("探索条件已变"));
  EXPECT_TRUE(记录.有("保存"));
  p->生命(0);
  EXPECT_EQ(面板, 2);
  // The singleton outlives this test, so its flag is put back by hand.
  对局::单例().失败 = false;
}

}  // namespace
}  // namespace 测试
