// Exploring: the list's rest and explore hours, going in and out, floors, searching, beds and piles.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/random.h"
#include "ops_fixture.h"
#include "world/explore.h"

namespace 测试 {
namespace {

using 探索测试 = 操作测试;

TEST_F(探索测试, 列表上休息与探索的小时) {
  事件记录 记录;
  p->_疲劳 = 50;
  行动::休息(*p, 10);
  EXPECT_EQ(p->时间(), 10);
  EXPECT_EQ(p->_疲劳, 60);

  // One location short of full: ten hours of refreshes add exactly one, whatever they draw.
  auto& 图 = *p->所在地图;
  图.载具概率 = 1.0f;
  图.载具价值 = "5000-5000";
  图.探索度 = 图.当前探索度 + 1;
  ASSERT_TRUE(行动::可以探索(*p));
  ASSERT_TRUE(行动::列表探索(*p, 10));
  EXPECT_EQ(p->时间(), 20);
  EXPECT_EQ(p->_疲劳, 50);
  EXPECT_EQ(p->据点列表.size(), 1u);
  EXPECT_EQ(图.当前探索度, 图.探索度);

  // Full map: blocked, nothing spent.
  const auto 前 = 拍();
  EXPECT_FALSE(行动::可以探索(*p));
  EXPECT_FALSE(行动::列表探索(*p, 1));
  EXPECT_EQ(拍(), 前);
  EXPECT_THROW(行动::休息(*p, -1), std::invalid_argument);
}

TEST_F(探索测试, 尸潮挡住探索但不挡休息) {
  p->所在地图->探索度 = 100;
  ASSERT_TRUE(行动::可以探索(*p));
  auto h = std::make_shared<据点>(1, 资源::单例().尸潮字典.at(0));
  p->据点列表.insert(h->索引, h);
  EXPECT_FALSE(行动::可以探索(*p));
  const auto 前 = 拍();
  EXPECT_FALSE(行动::列表探索(*p, 10));
  EXPECT_EQ(拍(), 前);
  行动::休息(*p, 1);
  EXPECT_EQ(p->时间(), 1);
}

TEST_F(探索测试, 前往探索开车进入底层) {
  auto j = 建筑(3, 5);
  j->当前探索层数 = 2;
  p->_疲劳 = 50;
  事件记录 记录;
  ASSERT_TRUE(行动::前往探索(*p, j->索引));
  EXPECT_EQ(p->主页类型, 主页类型::据点内);
  EXPECT_EQ(p->玩家所在据点索引, j->索引);
  EXPECT_EQ(j->当前探索层数, 0);
  EXPECT_EQ(j->已探索层数, 1) << "the ground floor counts as explored";
  EXPECT_EQ(p->时间(), 2) << "distance 5 at speed 2.5";
  EXPECT_EQ(p->_疲劳, 48);
  EXPECT_EQ(p->载具->耐久, 48);
  EXPECT_EQ(记录.名称.back(), "保存");
}

TEST_F(探索测试, 超重不能前往探索) {
  auto j = 建筑(1);
  背上(101);
  事件记录 记录;
  const auto 前 = 拍();
  EXPECT_FALSE(行动::前往探索(*p, j->索引));
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"负重已满"});
  EXPECT_EQ(拍(), 前);
  EXPECT_FALSE(记录.有("保存"));
}

TEST_F(探索测试, 前往探索拒绝不存在或不是建筑的据点) {
  auto h = std::make_shared<据点>(1, 资源::单例().尸潮字典.at(0));
  p->据点列表.insert(h->索引, h);
  const auto 前 = 拍();
  EXPECT_THROW(行动::前往探索(*p, 9999), std::invalid_argument);
  EXPECT_THROW(行动::前往探索(*p, h->索引), std::invalid_argument);
  EXPECT_EQ(拍(), 前);
}

// Deleting takes a building or the home off the map and saves; other kinds and missing keys
// are a caller's fault and change nothing.
TEST_F(探索测试, 删除据点只删建筑与家) {
  auto j = 建筑(1);
  auto 家 = 建筑(1);
  家->类型 = 据点类型::家;
  auto h = std::make_shared<据点>(1, 资源::单例().尸潮字典.at(0));
  p->据点列表.insert(h->索引, h);
  事件记录 记录;
  行动::删除据点(*p, j->索引);
  EXPECT_FALSE(p->据点列表.contains(j->索引));
  EXPECT_EQ(记录.名称.back(), "保存");
  行动::删除据点(*p, 家->索引);
  EXPECT_FALSE(p->据点列表.contains(家->索引));
  const auto 前 = 拍();
  EXPECT_THROW(行动::删除据点(*p, h->索引), std::invalid_argument);
  EXPECT_THROW(行动::删除据点(*p, j->索引), std::invalid_argument);
  EXPECT_EQ(拍(), 前);
}

TEST_F(探索测试, 据点改名留空保留原名) {
  auto j = 建筑(1);
  for (const char* 空 : {"", "   ", "\xE3\x80\x80", " \t"}) {
    EXPECT_FALSE(行动::据点改名(*j, 空)) << "[" << 空 << "]";
    EXPECT_EQ(j->名称, "仓库");
  }
  事件记录 记录;
  EXPECT_TRUE(行动::据点改名(*j, " 老家 "));
  EXPECT_EQ(j->名称, " 老家 ") << "kept as typed";
  EXPECT_EQ(记录.名称.back(), "保存");
}

TEST_F(探索测试, 楼层与僵尸锁) {
  auto j = 建筑(3);
  站在(*j);
  // Down for the first time raises the floors reached; up and down again does not.
  ASSERT_TRUE(行动::去往下层(*p));
  EXPECT_EQ(j->当前探索层数, 1);
  EXPECT_EQ(j->已探索层数, 2);
  ASSERT_TRUE(行动::去往上层(*p));
  ASSERT_TRUE(行动::去往下层(*p));
  EXPECT_EQ(j->已探索层数, 2);
  ASSERT_TRUE(行动::去往下层(*p));
  EXPECT_FALSE(行动::去往下层(*p)) << "the deepest floor";
  EXPECT_EQ(j->当前探索层数, 2);
  EXPECT_FALSE(行动::返回据点(*p)) << "only the ground floor leads out";
  EXPECT_EQ(p->主页类型, 主页类型::据点内);

  // Zombies on floor 1 lock the way down there, never the way back up: a survivor who went down
  // too weak climbs out instead of dying on that floor.
  放(*j, 1, 僵尸(0.0f));
  j->当前探索层数 = 1;
  const auto 锁 = 行动::楼层按钮状态(*p);
  EXPECT_FALSE(锁.去往下层);
  EXPECT_TRUE(锁.去往上层);
  EXPECT_FALSE(锁.返回据点);
  const auto 前 = 拍();
  EXPECT_FALSE(行动::去往下层(*p));
  EXPECT_EQ(拍(), 前);
  ASSERT_TRUE(行动::去往上层(*p));
  EXPECT_EQ(j->当前探索层数, 0);
  EXPECT_EQ(j->据点内卡牌[1].size(), 1u) << "the zombies stay where they were";

  放(*j, 0, 僵尸(0.0f));
  j->当前探索层数 = 0;
  const auto 底 = 行动::楼层按钮状态(*p);
  EXPECT_TRUE(底.返回据点);
  EXPECT_FALSE(底.去往下层);
  ASSERT_TRUE(行动::返回据点(*p));
  EXPECT_EQ(p->主页类型, 主页类型::据点列表);
}

TEST_F(探索测试, 搜索十次搜空柜子只付完成的次数) {
  auto j = 建筑(1);
  站在(*j);
  auto c = 放(*j, 0, 柜子(3));
  p->_疲劳 = 50;
  事件记录 记录;
  const auto r = 行动::搜索物资(*p, 10, c);
  EXPECT_EQ(r.结局, 行动::搜索结局::搜空);
  ASSERT_EQ(r.找到.size(), 3u);
  EXPECT_FALSE(j->据点内卡牌.at(0).contains(c->索引));
  EXPECT_EQ(p->时间(), 6);
  EXPECT_EQ(p->_疲劳, 44);
  int32_t 面包 = 0, 水 = 0;
  for (const auto& d : r.找到) (d->索引 == 1 ? 面包 : 水) += d->数量;
  EXPECT_EQ(持有(1), 面包);
  EXPECT_EQ(持有(0), 水);
  EXPECT_TRUE(记录.有("背包已变"));
  EXPECT_EQ(记录.名称.back(), "保存");
}

TEST_F(探索测试, 搜索被惊动或负重打断) {
  auto j = 建筑(1);
  站在(*j);
  auto c = 放(*j, 0, 柜子(5));

  // A card with 惊动概率 1 alerts on the very first search: nothing found, no hours, the clock
  // still runs once for zero hours.
  auto z = 放(*j, 0, 僵尸(1.0f));
  {
    事件记录 记录;
    const auto r = 行动::搜索物资(*p, 10, c);
    EXPECT_EQ(r.结局, 行动::搜索结局::惊动);
    EXPECT_TRUE(r.找到.empty());
    EXPECT_EQ(c->个数, 5);
    EXPECT_EQ(p->时间(), 0);
    EXPECT_EQ(记录.小时, std::vector<int>{0});
  }
  j->据点内卡牌.at(0).erase(z->索引);

  // A full bag refuses before anything is rolled.
  背上(101);
  {
    事件记录 记录;
    随机源 之前 = 随机源::全局();
    const auto r = 行动::搜索物资(*p, 1, c);
    EXPECT_EQ(r.结局, 行动::搜索结局::负重已满);
    EXPECT_EQ(记录.弹条, std::vector<std::string>{"负重已满"});
    EXPECT_EQ(c->个数, 5);
    EXPECT_EQ(p->时间(), 0);
    EXPECT_EQ(随机源::全局().下一个(), 之前.下一个()) << "nothing rolled";
  }

  // One below the limit: the next find may reach it, the one after is refused (探索 0 finds one).
  背上(99);
  const auto r = 行动::搜索物资(*p, 10, c);
  EXPECT_EQ(r.结局, 行动::搜索结局::负重已满);
  EXPECT_EQ(r.找到.size(), 2u);
  EXPECT_EQ(c->个数, 3);
  EXPECT_EQ(p->时间(), 4);
}

TEST_F(探索测试, 空柜子不出东西) {
  auto j = 建筑(1);
  站在(*j);
  auto c = 放(*j, 0, 柜子(0));
  const auto 背包前 = 拍().背包;
  const auto r = 行动::搜索物资(*p, 10, c);
  EXPECT_EQ(r.结局, 行动::搜索结局::搜空);
  EXPECT_TRUE(r.找到.empty());
  EXPECT_EQ(拍().背包, 背包前);
  EXPECT_FALSE(j->据点内卡牌.at(0).contains(c->索引));
}

TEST_F(探索测试, 只能操作当前楼层的对应卡牌) {
  auto j = 建筑(2);
  站在(*j);
  auto 楼上 = 放(*j, 1, 柜子(3));
  auto b = 放(*j, 0, 床(2));
  auto 别处 = 柜子(3);
  const auto 前 = 拍();
  EXPECT_THROW(行动::搜索物资(*p, 1, 楼上), std::invalid_argument);
  EXPECT_THROW(行动::搜索物资(*p, 1, 别处), std::invalid_argument);
  EXPECT_THROW(行动::搜索物资(*p, 1, b), std::invalid_argument);
  EXPECT_THROW(行动::全部拾取(*p, b), std::invalid_argument);
  EXPECT_THROW(行动::床上休息(*p, 1, *楼上), std::invalid_argument);
  EXPECT_EQ(拍(), 前);
}

TEST_F(探索测试, 床上休息按倍率恢复) {
  auto j = 建筑(1);
  站在(*j);
  auto b = 放(*j, 0, 床(3));
  p->_疲劳 = 50;
  随机源 之前 = 随机源::全局();
  行动::床上休息(*p, 10, *b);
  EXPECT_EQ(p->时间(), 10);
  EXPECT_EQ(p->_疲劳, 80);
  EXPECT_EQ(p->饥饿(), p->饥饿上限 - 20);
  EXPECT_EQ(随机源::全局().下一个(), 之前.下一个()) << "resting rolls nothing";
  // Above the maximum the raw value grows; reads clamp it.
  行动::床上休息(*p, 10, *b);
  EXPECT_EQ(p->_疲劳, 110);
  EXPECT_EQ(p->疲劳(), p->疲劳上限);
}

TEST_F(探索测试, 拾取一个与全部拾取) {
  auto j = 建筑(1);
  站在(*j);
  背上(150);  // picking up ignores the load
  auto 五 = 放(*j, 0, 堆(2, 5));
  事件记录 记录;
  const auto 一 = 行动::拾取一个(*p, 五);
  EXPECT_TRUE(记录.有("背包已变")) << "the load on screen follows";
  EXPECT_FALSE(一.卡牌已移除);
  EXPECT_EQ(五->d->数量, 4);
  EXPECT_EQ(持有(2), 1);
  ASSERT_NE(一.物品, nullptr);
  EXPECT_EQ(一.物品->数量, 1);
  EXPECT_NE(一.物品, 五->d);

  const auto 全 = 行动::全部拾取(*p, 五);
  EXPECT_TRUE(全.卡牌已移除);
  EXPECT_EQ(全.物品, 五->d);
  EXPECT_EQ(持有(2), 5);
  EXPECT_FALSE(j->据点内卡牌.at(0).contains(五->索引));

  auto 单 = 放(*j, 0, 堆(2, 1));
  EXPECT_TRUE(行动::拾取一个(*p, 单).卡牌已移除);
  EXPECT_EQ(持有(2), 6);

  // A pile emptied some other way gives nothing and leaves.
  auto 空 = 放(*j, 0, 堆(2, 0));
  const auto r = 行动::拾取一个(*p, 空);
  EXPECT_TRUE(r.卡牌已移除);
  EXPECT_EQ(持有(2), 6);
}

}  // namespace
}  // namespace 测试
