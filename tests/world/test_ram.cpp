// Ramming a horde: the durability estimate, when the ram is offered, the spoils roll, and the
// handout of a victory (ram or battle) with the location leaving the list.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/deep_copy.h"
#include "ops_fixture.h"
#include "world/draws.h"
#include "world/ram.h"

namespace 测试 {
namespace {

class 撞击测试 : public 操作测试 {
 protected:
  // A horde of these table zombies, on the list unless told otherwise.
  std::shared_ptr<据点> 尸潮(std::initializer_list<int32_t> 僵尸键, bool 上表 = true) {
    auto h = std::make_shared<据点>();
    h->空据点 = false;
    h->类型 = 据点类型::尸潮;
    h->等级 = 1;
    h->索引 = 索引分配::新索引();
    for (int32_t k : 僵尸键) h->僵尸列表.push_back(深拷贝(资源::单例().僵尸字典.at(k)));
    if (上表) p->据点列表.insert(h->索引, h);
    return h;
  }
  std::shared_ptr<::僵尸> 僵尸行(int32_t 等级, int32_t 血量, int32_t 伤害) {
    auto z = std::make_shared<::僵尸>();
    z->等级 = 等级;
    z->血量 = z->血量上限 = 血量;
    z->伤害 = 伤害;
    return z;
  }
  // Item 200 + 等级 in the table and the backpack, as the shipped tables have them.
  void 加掉落(int32_t 键, const std::string& 名字) {
    auto d = 物品(键, "稀有品", 名字, 8);
    资源::单例().道具字典.insert(键, d);
    auto 背 = 深拷贝(d);
    背->数量 = 0;
    p->背包.insert(键, 背);
  }
};

TEST_F(撞击测试, 损失耐久随手工打折) {
  struct 例 {
    std::vector<int32_t> 伤害;
    int32_t 手工;
    bool 领主;
    int32_t 损失;
  };
  for (const 例& e : {例{{10, 20, 30}, 0, false, 60}, 例{{10, 20, 30}, 100, false, 45},
                      例{{10, 20, 30}, 300, false, 37},   // 1 - 0.375 = 0.625 -> 37.5
                      例{{10, 20, 30}, 1000000, false, 30}, 例{{10, 20, 30}, -50, false, 60},
                      例{{}, 0, false, 0}, 例{{7}, 100, false, 5},  // 5.25 rounds down
                      例{{10, 20, 30}, 0, true, 150}}) {          // the lord's 90 on top
    SCOPED_TRACE(::testing::Message() << "手工 " << e.手工 << ", lord " << e.领主);
    auto h = 尸潮({}, false);
    for (int32_t d : e.伤害) h->僵尸列表.push_back(僵尸行(1, 10, d));
    if (e.领主) {
      h->类型 = 据点类型::领主尸潮;
      h->存在领主 = true;
      h->尸潮领主 = 深拷贝(资源::单例().僵尸字典.at(1001));
    }
    p->手工 = e.手工;
    EXPECT_EQ(行动::计算载具损失耐久(*p, *h), e.损失);
  }
  // A lord only counts on a lord horde.
  auto h = 尸潮({}, false);
  h->僵尸列表.push_back(僵尸行(1, 10, 10));
  h->尸潮领主 = 深拷贝(资源::单例().僵尸字典.at(1001));
  p->手工 = 0;
  EXPECT_EQ(行动::计算载具损失耐久(*p, *h), 10);
}

TEST_F(撞击测试, 只有耐久够且没有领主才能撞) {
  auto h = 尸潮({1, 3});
  p->载具->耐久 = 40;
  EXPECT_EQ(行动::能否撞过去(*p, *h, 40), 行动::撞击条件::可以) << "just enough";
  EXPECT_EQ(行动::能否撞过去(*p, *h, 41), 行动::撞击条件::耐久不足) << "one short";
  h->存在领主 = true;
  EXPECT_EQ(行动::能否撞过去(*p, *h, 0), 行动::撞击条件::有领主) << "a lord bars the way even for free";
  h->存在领主 = false;
  p->载具 = nullptr;
  EXPECT_EQ(行动::能否撞过去(*p, *h, 0), 行动::撞击条件::没有载具);
}

TEST_F(撞击测试, 收获件数的门槛) {
  const auto 上 = [](float x) { return std::nextafter(x, 2.0f); };
  struct 例 {
    float x;
    int32_t 件;
  };
  for (const 例& e : {例{0.0f, 0}, 例{0.3f, 0}, 例{上(0.3f), 1}, 例{0.8f, 1}, 例{上(0.8f), 2}, 例{0.95f, 2},
                      例{上(0.95f), 3}, 例{1.0f, 3}}) {
    EXPECT_EQ(行动::撞击收获件数(e.x), e.件) << "x = " << e.x;
  }
}

// Every zombie draws once, in order: the flattened ones of a known level bring their item,
// the rest (too tough, or a level without an item) draw and bring nothing.
TEST_F(撞击测试, 撞击收获按种子重放) {
  p->载具->撞击 = 20;
  auto h = 尸潮({1, 2, 3, 1, 4, 2, 1});  // 1 and 2 are level 1 (10 and 12 life); 3 and 4 level 3
  h->僵尸列表.push_back(僵尸行(12, 5, 1));  // level 12: no loot key at all
  h->僵尸列表.push_back(僵尸行(1, 20, 1));  // as tough as the ram: not flattened
  // These tables have no item 203: a weak level-3 zombie is flattened and brings nothing.
  h->僵尸列表[2]->血量 = 15;

  随机源::全局().设种子(77);
  std::vector<float> x;
  for (std::size_t i = 0; i <= h->僵尸列表.size(); ++i) x.push_back(抽取::实数());
  int32_t 期望 = 0;
  for (std::size_t i = 0; i < h->僵尸列表.size(); ++i) {
    const auto& z = *h->僵尸列表[i];
    if (z.等级 == 1 && z.血量 < 20) 期望 += 行动::撞击收获件数(x[i]);
  }

  随机源::全局().设种子(77);
  const auto 收获 = 行动::掷撞击收获(*p, *h);
  EXPECT_FLOAT_EQ(抽取::实数(), x.back()) << "one draw per zombie, no more, no fewer";
  ASSERT_EQ(收获.size(), 10u);
  int32_t 键 = 201;
  for (const auto& [k, n] : 收获) {
    EXPECT_EQ(k, 键++);
    EXPECT_EQ(n, k == 201 ? 期望 : 0) << "key " << k;
  }
  EXPECT_GT(期望, 0) << "the seed should flatten something, or the test shows nothing";

  // Without a vehicle nothing is flattened, but the draws still happen.
  p->载具 = nullptr;
  随机源::全局().设种子(77);
  const auto 空 = 行动::掷撞击收获(*p, *h);
  EXPECT_FALSE(行动::有收获(空));
  EXPECT_FLOAT_EQ(抽取::实数(), x.back());
}

TEST_F(撞击测试, 收获文本只列大于零的) {
  加掉落(203, "浑浊的眼球");
  行动::收获表 s;
  for (int32_t k = 201; k <= 210; ++k) s.insert(k, 0);
  EXPECT_EQ(行动::收获文本(s), "");
  s.at(203) = 1;
  s.at(201) = 2;
  EXPECT_EQ(行动::收获文本(s), "芯片*2,浑浊的眼球*1");
  s.at(204) = 5;  // no such item in these tables: left out, no error
  EXPECT_EQ(行动::收获文本(s), "芯片*2,浑浊的眼球*1");
}

// The edge case of a ram taken double: durability paid once, the spoils twice, the horde gone
// from the list and the whole thing saved.
TEST_F(撞击测试, 双倍领取撞击收获只扣一次耐久) {
  加掉落(203, "浑浊的眼球");
  auto h = 尸潮({1});
  auto 楼 = 建筑(1);
  p->主页类型 = 主页类型::据点列表;
  p->载具->耐久 = 50;
  行动::胜利奖励 r{0, {}, 30};
  for (int32_t k = 201; k <= 210; ++k) r.道具字典.insert(k, k == 203 ? 1 : 0);

  事件记录 记录;
  EXPECT_TRUE(行动::领取胜利奖励(*p, r, 2, h));
  EXPECT_EQ(p->载具->耐久, 20);
  EXPECT_EQ(持有(203), 2);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"获得浑浊的眼球×2"});
  EXPECT_FALSE(p->据点列表.contains(h->索引));
  EXPECT_TRUE(p->据点列表.contains(楼->索引));
  // The vehicle box redraws after the durability and again once the spoils weigh in the load.
  const std::vector<std::string> 顺序{"载具已变", "弹条", "背包已变", "探索条件已变", "保存"};
  EXPECT_EQ(记录.名称, 顺序);

  // Inside a location nothing leaves the list; durability may go below 0.
  auto h2 = 尸潮({1});
  p->主页类型 = 主页类型::据点内;
  记录.清空();
  EXPECT_FALSE(行动::领取胜利奖励(*p, r, 1, h2));
  EXPECT_EQ(p->载具->耐久, -10);
  EXPECT_EQ(持有(203), 3);
  EXPECT_TRUE(p->据点列表.contains(h2->索引));
  EXPECT_FALSE(记录.有("探索条件已变"));
  EXPECT_EQ(记录.名称.back(), "保存");
}

// A battle's spoils are in the backpack already: a single take adds nothing, a double one adds
// them once more with one toast each.
TEST_F(撞击测试, 战斗收获双倍只多给一份) {
  p->战斗收获 = {{201, 2}, {1, 0}};
  p->背包.at(201)->数量 = 2;
  p->主页类型 = 主页类型::据点内;
  行动::胜利奖励 r{1, {}, 0};

  事件记录 记录;
  行动::领取胜利奖励(*p, r, 1, nullptr);
  EXPECT_EQ(持有(201), 2);
  EXPECT_TRUE(记录.弹条.empty());
  EXPECT_EQ(记录.名称, (std::vector<std::string>{"背包已变", "保存"}));

  行动::领取胜利奖励(*p, r, 2, nullptr);
  EXPECT_EQ(持有(201), 4);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"获得芯片×2"});

  const auto 前 = 拍();
  EXPECT_THROW(行动::领取胜利奖励(*p, r, 3, nullptr), std::invalid_argument);
  EXPECT_EQ(拍(), 前);
}

TEST_F(撞击测试, 遭遇尸潮只认尸潮) {
  auto h = 尸潮({1});
  事件记录 记录;
  行动::遭遇尸潮(*p, h);
  EXPECT_EQ(p->遭遇尸潮, h);
  EXPECT_TRUE(记录.有("保存"));
  auto 楼 = 建筑(1);
  EXPECT_THROW(行动::遭遇尸潮(*p, 楼), std::invalid_argument);
  EXPECT_THROW(行动::遭遇尸潮(*p, nullptr), std::invalid_argument);
  EXPECT_EQ(p->遭遇尸潮, h);
}

}  // namespace
}  // namespace 测试
