// The backpack's rules: eating, healing under the lock, rare items, equipping, dropping; and the
// items and vehicles a new game starts with.

#include <gtest/gtest.h>

#include <stdexcept>

#include "ops_fixture.h"
#include "world/backpack_ops.h"
#include "world/new_game.h"

namespace 测试 {
namespace {

class 背包测试 : public 操作测试 {
 protected:
  void SetUp() override {
    操作测试::SetUp();
    auto& 表 = 资源::单例().道具字典;
    表.at(2)->水分 = 10;
    表.at(2)->饥饿 = 30;
    表.at(2)->生命 = -4;
    表.at(2)->疲劳 = 5;
    表.at(101)->生命 = 10;
    表.at(101)->冷却时间 = 6;
    表.at(201)->强化点 = 50;
    // The backpack holds copies made at set-up; give them the same effects.
    for (int32_t k : {2, 101, 201}) *p->背包.at(k) = *表.at(k);
  }
};

TEST_F(背包测试, 吃喝按顺序改四项属性) {
  p->背包.at(2)->数量 = 3;
  p->_水分 = 50;
  p->_饥饿 = 90;
  p->_生命 = 50;
  p->_疲劳 = 50;
  事件记录 记录;
  EXPECT_EQ(行动::使用道具(*p, 2, 2), 行动::使用结果::已使用);
  EXPECT_EQ(p->_水分, 70);
  EXPECT_EQ(p->_饥饿, 150) << "stored above the maximum";
  EXPECT_EQ(p->饥饿(), p->饥饿上限);
  EXPECT_EQ(p->_生命, 42);
  EXPECT_EQ(p->_疲劳, 60);
  EXPECT_EQ(持有(2), 1);
  const std::vector<std::string> 期望{"水分已变", "饥饿已变", "生命已变", "疲劳已变", "背包已变", "保存"};
  EXPECT_EQ(记录.名称, 期望);

  // More than is held, or no count at all: nothing happens and nothing is said.
  const auto 前 = 拍();
  记录.清空();
  EXPECT_EQ(行动::使用道具(*p, 2, 2), 行动::使用结果::数量不足);
  EXPECT_EQ(行动::使用道具(*p, 2, 0), 行动::使用结果::数量不足);
  EXPECT_EQ(拍(), 前);
  EXPECT_TRUE(记录.名称.empty());
  EXPECT_THROW(行动::使用道具(*p, 99999, 1), std::invalid_argument);
}

TEST_F(背包测试, 医疗物品一批治疗一次上锁) {
  p->背包.at(101)->数量 = 5;
  p->_生命 = 20;
  EXPECT_EQ(行动::使用道具(*p, 101, 3), 行动::使用结果::已使用);
  EXPECT_EQ(p->_生命, 50) << "3 × 10 with 医疗 0";
  EXPECT_EQ(p->医疗物品使用倒计时, 6);
  EXPECT_EQ(持有(101), 2);

  p->医疗物品使用倒计时 = 2;
  事件记录 记录;
  const auto 前 = 拍();
  EXPECT_EQ(行动::使用道具(*p, 101, 1), 行动::使用结果::医疗冷却);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"医疗物品2h之后可以再次使用"});
  EXPECT_EQ(拍(), 前);

  // The skill raises each item's healing: floor(1.5 × 10) with 医疗 100.
  p->医疗物品使用倒计时 = 0;
  p->医疗 = 100;
  EXPECT_EQ(行动::使用道具(*p, 101, 1), 行动::使用结果::已使用);
  EXPECT_EQ(p->_生命, 65);
}

TEST_F(背包测试, 稀有品给强化点可连升两级) {
  p->背包.at(201)->数量 = 4;
  事件记录 记录;
  EXPECT_EQ(行动::使用道具(*p, 201, 4), 行动::使用结果::已使用);
  EXPECT_EQ(p->等级->索引, 2) << "200 points over two levels of 100";
  EXPECT_EQ(p->强化点(), 0);
  const std::vector<std::string> 弹条{"恭喜你升级啦", "恭喜你升级啦", "获得200强化点"};
  EXPECT_EQ(记录.弹条, 弹条);
}

TEST_F(背包测试, 装备武器防具不消耗) {
  p->背包.at(302)->数量 = 1;
  p->背包.at(502)->数量 = 1;
  p->背包.at(601)->数量 = 1;
  事件记录 记录;
  EXPECT_EQ(行动::使用道具(*p, 302, 1), 行动::使用结果::已装备);
  EXPECT_EQ(行动::使用道具(*p, 502, 1), 行动::使用结果::已装备);
  EXPECT_EQ(p->武器, 302);
  EXPECT_EQ(p->防具, 502);
  EXPECT_EQ(持有(302), 1);
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{"装备成功", "装备成功"}));
  EXPECT_TRUE(记录.有("装备已变"));
  EXPECT_EQ(行动::使用道具(*p, 601, 1), 行动::使用结果::无效果);
  EXPECT_EQ(持有(601), 1);
}

TEST_F(背包测试, 列表上丢弃就没了) {
  p->背包.at(1)->数量 = 5;
  事件记录 记录;
  const auto r = 行动::丢弃道具(*p, 1, 3);
  EXPECT_EQ(r.数量, 3);
  EXPECT_EQ(r.道具牌, nullptr);
  EXPECT_EQ(持有(1), 2);
  EXPECT_EQ(行动::丢弃道具(*p, 1, 10).数量, 2) << "at most what is held";
  EXPECT_EQ(持有(1), 0);
  EXPECT_EQ(行动::丢弃道具(*p, 1, 1).数量, 0);
  EXPECT_TRUE(记录.有("背包已变"));
}

TEST_F(背包测试, 据点内丢弃成堆并合并同种) {
  auto j = 建筑(2);
  站在(*j, 1);
  p->背包.at(301)->数量 = 5;
  p->背包.at(301)->耐久 = 7;  // a worn knife
  事件记录 记录;
  const auto a = 行动::丢弃道具(*p, 301, 3);
  ASSERT_NE(a.道具牌, nullptr);
  EXPECT_EQ(a.道具牌->类型, 卡牌类型::丢弃物品);
  EXPECT_EQ(a.道具牌->d->数量, 3);
  EXPECT_EQ(a.道具牌->d->耐久, 7) << "the pile holds the carried item, wear and all";
  EXPECT_NE(a.道具牌->d, p->背包.at(301));
  EXPECT_TRUE(j->据点内卡牌.at(1).contains(a.道具牌->索引));

  const auto b = 行动::丢弃道具(*p, 301, 2);
  EXPECT_EQ(b.道具牌, a.道具牌);
  EXPECT_EQ(a.道具牌->d->数量, 5);
  EXPECT_EQ(j->据点内卡牌.at(1).size(), 1u);
  EXPECT_TRUE(j->据点内卡牌.at(0).empty());
  EXPECT_EQ(记录.道具牌, (std::vector<std::shared_ptr<据点2>>{a.道具牌, a.道具牌}));
  // Merging into a pile still refreshes the load display.
  int 载具UI = 0;
  for (const auto& n : 记录.名称) 载具UI += n == "背包已变";
  EXPECT_EQ(载具UI, 2);

  // Inside a location that has gone from the map nothing is dropped, rather than lost.
  p->玩家所在据点索引 = 9999;
  p->背包.at(1)->数量 = 2;
  EXPECT_THROW(行动::丢弃道具(*p, 1, 1), std::logic_error);
  EXPECT_EQ(持有(1), 2);
}

TEST_F(背包测试, 开局礼包的物品与载具) {
  auto 礼包 = [](std::string 名, std::vector<std::pair<int32_t, int32_t>> 物) {
    auto r = std::make_shared<开局礼包>();
    r->名称 = std::move(名);
    for (auto [k, n] : 物) r->道具索引_道具数量_字典.insert(k, n);
    return r;
  };
  // Two vehicles of equal value: the later one is driven. A cheaper third stays behind.
  资源::单例().道具字典.at(802)->价值 = 300;
  auto 便宜 = std::make_shared<道具>(*资源::单例().道具字典.at(801));
  便宜->索引 = 803;
  便宜->价值 = 100;
  资源::单例().道具字典.insert(803, 便宜);
  资源::单例().地图字典.at(0)->载具概率 = 0;  // only the packs' vehicles stand on the map
  auto q = std::make_shared<玩家>();
  有序字典<std::string, int32_t> 属性;
  属性.insert("探索", 7);
  属性.insert("驾驶", 3);
  行动::开始新游戏(*q, 25, 属性, {礼包("甲", {{1, 4}, {801, 1}}), 礼包("乙", {{802, 1}, {803, 1}, {1, 2}})});
  EXPECT_EQ(q->通用点, 25);
  EXPECT_EQ(q->探索, 7);
  EXPECT_EQ(q->驾驶, 3);
  EXPECT_EQ(q->背包.at(1)->数量, 6);
  ASSERT_NE(q->载具, nullptr);
  EXPECT_EQ(q->载具->索引, 802);
  std::vector<int32_t> 停着;
  for (const auto& [k, j] : q->据点列表)
    if (j->类型 == 据点类型::载具) 停着.push_back(j->d->索引);
  EXPECT_EQ(停着, (std::vector<int32_t>{801, 803}));

  auto r = std::make_shared<玩家>();
  有序字典<std::string, int32_t> 错;
  错.insert("飞行", 5);
  EXPECT_THROW(行动::开始新游戏(*r, 20, 错, {}), std::invalid_argument);
  EXPECT_EQ(r->等级, nullptr) << "nothing set up";
  EXPECT_THROW(行动::开始新游戏(*r, 20, {}, {礼包("丙", {{4242, 1}})}), std::invalid_argument);
  EXPECT_EQ(r->等级, nullptr);
}

}  // namespace
}  // namespace 测试
