// Locations: floors and their cards, scattered zombies, horde teams, and the card texts.

#include <gtest/gtest.h>

#include <set>

#include "core/deep_copy.h"
#include "core/format.h"
#include "fixture.h"
#include "world/combat.h"

namespace 测试 {
namespace {

class 据点测试 : public 世界测试 {};

TEST_F(据点测试, 楼层卡牌与危险度) {
  auto r = 据点规则("仓库", "3-3", "5-5", 2.0f);
  加规则(*r, 卡牌规则("床", 2, 1.0f));
  auto 尸 = 卡牌规则("丧尸", 1, 1.0f);
  尸->数量 = "2-2";
  尸->僵尸等级 = "3-3";
  加规则(*r, 尸);
  加规则(*r, 卡牌规则("从不出现", 2, -1.0f));

  据点 j(r, 据点类型::建筑);
  EXPECT_EQ(j.名称, "仓库");
  EXPECT_EQ(j.路程, 3);
  EXPECT_EQ(j.层数, 3);
  EXPECT_EQ(j.危险度, 5);
  ASSERT_EQ(j.据点内卡牌.size(), 3u);
  int32_t 层号 = 0;
  for (const auto& [层, 卡] : j.据点内卡牌) {
    EXPECT_EQ(层, 层号++);
    int32_t 幸存者 = 0, 床 = 0;
    for (const auto& [k, c] : 卡) {
      EXPECT_EQ(k, c->索引);
      幸存者 += c->类型 == 卡牌类型::幸存者;
      床 += c->类型 == 卡牌类型::床;
    }
    EXPECT_EQ(幸存者, 2) << "npc数量 2.0 gives exactly two on every floor";
    EXPECT_EQ(床, 1);
  }
  // One zombie card per floor from the rule itself, five more scattered.
  EXPECT_EQ(j.计算危险度(), 3 + 5);
  for (const auto& [层, 卡] : j.据点内卡牌)
    for (const auto& [k, c] : 卡)
      if (c->类型 == 卡牌类型::室内僵尸) {
        EXPECT_EQ(c->等级, "3-3");
        ASSERT_EQ(c->僵尸列表.size(), 2u);
        for (const auto& z : c->僵尸列表) {
          EXPECT_EQ(z->名字, "丧尸");
          EXPECT_EQ(z->等级, 3);
          EXPECT_EQ(z->血量, z->血量上限);
          EXPECT_NE(z, 资源::单例().僵尸字典.at(z->索引)) << "a private copy";
        }
      }

  EXPECT_EQ(j.介绍(), "探索度：0%\n层数：3\n危险度：8");
  j.已探索层数 = 2;
  auto& 首层 = j.据点内卡牌.at(0);
  for (auto it = 首层.begin(); it != 首层.end();)
    it = it->second->类型 == 卡牌类型::室内僵尸 ? 首层.erase(it) : std::next(it);
  EXPECT_EQ(j.介绍(), 格式化("探索度：67%\n层数：3\n危险度：{0}", j.计算危险度()));
}

TEST_F(据点测试, 一层楼的危险全在零层与没有楼层的据点) {
  auto r = 据点规则("小屋", "1-1", "5-5");
  auto 尸 = 卡牌规则("丧尸", 1, -1.0f);  // never placed by the floor roll, still a zombie rule
  尸->数量 = "1-1";
  尸->僵尸等级 = "1-1";
  加规则(*r, 尸);
  据点 j(r, 据点类型::建筑);
  ASSERT_EQ(j.据点内卡牌.size(), 1u);
  EXPECT_EQ(j.据点内卡牌.at(0).size(), 5u);
  EXPECT_EQ(j.计算危险度(), 5);

  auto 空 = 据点规则("废墟", "0-0", "4-4", 3.0f);
  加规则(*空, 尸);
  据点 k(空, 据点类型::建筑);
  EXPECT_EQ(k.层数, 0);
  EXPECT_TRUE(k.据点内卡牌.empty());
  EXPECT_EQ(k.探索度(), 0.0f);
  EXPECT_EQ(k.介绍(), "探索度：0%\n层数：0\n危险度：0");

  // No zombie rule at all: the danger draws nothing.
  据点 m(据点规则("空楼", "2-2", "6-6"), 据点类型::建筑);
  EXPECT_EQ(m.计算危险度(), 0);
}

TEST_F(据点测试, 尸潮与领主) {
  const auto& 规则 = 资源::单例().尸潮字典.at(1);
  据点 h(3, 规则);
  EXPECT_EQ(h.名称, "3级尸潮");
  EXPECT_EQ(h.类型, 据点类型::尸潮);
  EXPECT_EQ(h.等级, 3);
  EXPECT_EQ(h.路程, 6);
  // Two of level 1, one of level 3, none of the missing level 7.
  ASSERT_EQ(h.僵尸列表.size(), 3u);
  EXPECT_EQ(h.僵尸列表[0]->等级, 1);
  EXPECT_EQ(h.僵尸列表[1]->等级, 1);
  EXPECT_EQ(h.僵尸列表[2]->等级, 3);
  EXPECT_EQ(h.介绍(), "数量：3");

  据点 l(规则, 1001);
  EXPECT_EQ(l.类型, 据点类型::领主尸潮);
  EXPECT_TRUE(l.存在领主);
  EXPECT_EQ(l.名称, "尸王");
  EXPECT_EQ(l.等级, 0);
  ASSERT_NE(l.尸潮领主, nullptr);
  EXPECT_NE(l.尸潮领主, 资源::单例().僵尸字典.at(1001));
  l.尸潮领主->血量 -= 100;
  EXPECT_EQ(资源::单例().僵尸字典.at(1001)->血量, 500);
  EXPECT_EQ(l.介绍(), "数量：4");  // the lord counts
  // The one count the card and the encounter show is the field the fight puts up.
  新幸存者();
  for (const auto& 尸潮 : {std::make_shared<据点>(h), std::make_shared<据点>(l)}) {
    p->遭遇尸潮 = 尸潮;
    EXPECT_EQ(尸潮->尸潮丧尸数(), static_cast<int32_t>(行动::僵尸队列(*p, 0).size())) << 尸潮->名称;
  }
}

// A lord also has an ordinary level (屠夫 is level 3 here, as city lords are in the shipped
// tables). Named as a city's lord it leads only its own horde: ordinary hordes and indoor cards
// of its level draw the other zombies of that level; unnamed, it is drawn like any other.
TEST_F(据点测试, 领主不混进普通尸潮与室内僵尸) {
  auto& 表 = 资源::单例();
  auto 尸 = 卡牌规则("丧尸", 1, 1.0f);
  尸->数量 = "6-6";
  尸->僵尸等级 = "3-3";
  auto r = 据点规则("仓库", "1-1", "0-0");
  加规则(*r, 尸);
  auto 抽到 = [&] {
    std::set<int32_t> 见过;
    for (int i = 0; i < 40; ++i) {
      据点 h(3, 表.尸潮字典.at(1));  // two of level 1, one of level 3
      for (const auto& z : h.僵尸列表) 见过.insert(z->索引);
      据点 j(r, 据点类型::建筑);
      for (const auto& [k, c] : j.据点内卡牌.at(0))
        for (const auto& z : c->僵尸列表) 见过.insert(z->索引);
    }
    return 见过;
  };
  表.地图字典.at(0)->领主索引列表 = {3, 1001};
  EXPECT_EQ(抽到(), (std::set<int32_t>{1, 2, 4}));
  表.地图字典.at(0)->领主索引列表 = {1001};
  EXPECT_EQ(抽到(), (std::set<int32_t>{1, 2, 3, 4}));
}

TEST_F(据点测试, 载具据点介绍) {
  新幸存者();
  auto 车 = 深拷贝(资源::单例().道具字典.at(802));
  车->耐久 = 20;
  p->后勤 = 100;
  据点 j(车);
  EXPECT_EQ(j.类型, 据点类型::载具);
  EXPECT_EQ(j.名称, "卡车");
  EXPECT_EQ(j.d, 车);
  // No fuel in the backpack: a fuel-burning vehicle shows speed 1.
  EXPECT_EQ(j.介绍(), "速度：1\n耐久：20/50\n载重：150\n撞击：0\n油耗：3/h\n拆卸：20载具零件");
  p->背包.at(704)->数量 = 1;
  EXPECT_EQ(j.介绍(), "速度：2.5\n耐久：20/50\n载重：150\n撞击：0\n油耗：3/h\n拆卸：20载具零件");
  // Driven past its durability: the card shows 0 left, never a negative count.
  车->耐久 = -7;
  EXPECT_EQ(j.介绍(), "速度：2.5\n耐久：0/50\n载重：150\n撞击：0\n油耗：3/h\n拆卸：20载具零件");

  据点 占位;
  EXPECT_TRUE(占位.空据点);
  EXPECT_EQ(占位.索引, 0);
}

TEST_F(据点测试, 连续创建的编号互不相同) {
  std::set<int32_t> 编号;
  auto r = 资源::单例().地图字典.at(0)->据点字典.at("超市");
  for (int i = 0; i < 20; ++i) {
    auto j = std::make_shared<据点>(r, 据点类型::建筑);
    EXPECT_TRUE(编号.insert(j->索引).second);
    for (const auto& [层, 卡] : j->据点内卡牌)
      for (const auto& [k, c] : 卡) {
        EXPECT_TRUE(编号.insert(c->索引).second);
        if (c->npc) {
          EXPECT_TRUE(编号.insert(c->npc->索引).second);
        }
      }
  }
}

}  // namespace
}  // namespace 测试
