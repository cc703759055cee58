// Travel: trip hours, fuel and wear, the horde and vehicle cards, repair, departure and the drive.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/deep_copy.h"
#include "ops_fixture.h"
#include "world/travel.h"

namespace 测试 {
namespace {

// Checks trips on the map: how many hours a distance takes, what it costs in fuel and durability,
// and how a vehicle is swapped, scrapped, repaired and driven to another city. The tests call the
// 行动 functions on the fixture's player p, then check p's state and the events 事件记录 collected. A
// snapshot from 拍() is taken before a refused call and compared after it. The truck is the vehicle
// that burns fuel, item 801 the one that does not. Several tests run many steps on one player, so
// later numbers depend on earlier ones.
class 旅行测试 : public 操作测试 {
 protected:
  // The truck: speed 2.5 with fuel, 3 fuel an hour.
  void 开卡车(int32_t 燃油) {
    // A deep copy, so wear on the driven truck does not reach the table row that later steps copy
    // again.
    p->载具 = 深拷贝(资源::单例().道具字典.at(802));
    p->背包.at(固定道具::燃油)->数量 = 燃油;
  }
  // Leaves the map as if lord 1001 had already come out: gone from 领主索引列表, entered in 已出现领主, and
  // its horde on the list. Bypassing the horde has to undo both list changes.
  std::shared_ptr<据点> 领主尸潮() {
    auto& 图 = *p->所在地图;
    图.领主索引列表.clear();
    图.已出现领主 = {1001};
    auto h = std::make_shared<据点>(资源::单例().尸潮字典.at(0), 1001);
    p->据点列表.insert(h->索引, h);
    return h;
  }
};

TEST_F(旅行测试, 行程小时按速度向下取整) {
  struct 例 {
    float 速度;
    int32_t 路程, 小时;
  };
  // Distance over speed, rounded down: 9 / 2.0 = 4.5 gives 4, and 100 / 3.0 gives 33. A speed of
  // zero or below counts as 1, so a distance of 7 takes 7 hours.
  for (const 例& e : {例{2.0f, 9, 4}, 例{3.0f, 100, 33}, 例{0.5f, 100, 200}, 例{2.5f, 5, 2}, 例{2.5f, 0, 0},
                      例{0.0f, 7, 7}, 例{-1.0f, 7, 7}}) {
    p->载具->速度(e.速度);
    EXPECT_EQ(行动::行程小时(*p, e.路程), e.小时) << "speed " << e.速度 << ", distance " << e.路程;
  }
  // A fuel-burning car without fuel, or a broken one, crawls at 1.
  开卡车(0);
  EXPECT_EQ(行动::行程小时(*p, 9), 9);
  // A single unit of fuel is enough for full speed, although the trip would burn more: 9 / 2.5 =
  // 3.6, so 3 hours.
  p->背包.at(固定道具::燃油)->数量 = 1;
  EXPECT_EQ(行动::行程小时(*p, 9), 3);
  p->载具 = 深拷贝(资源::单例().道具字典.at(801));
  p->载具->耐久 = 0;
  EXPECT_EQ(行动::行程小时(*p, 9), 9);
}

TEST_F(旅行测试, 开车先花时间再扣油再掉耐久) {
  开卡车(20);
  事件记录 记录;
  行动::驾车(*p, 10);
  EXPECT_EQ(p->时间(), 10);
  EXPECT_EQ(p->背包.at(固定道具::燃油)->数量, 0) << "30 wanted, the 20 held taken";
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"油-20"});
  EXPECT_EQ(p->载具->耐久, 40);
  const std::vector<std::string> 尾{"保存", "弹条", "背包已变", "载具已变"};
  ASSERT_GE(记录.名称.size(), 尾.size());
  EXPECT_EQ(std::vector<std::string>(记录.名称.end() - 4, 记录.名称.end()), 尾);

  // No fuel left: the toast still tells 油-0; a car without fuel use never shows it.
  记录.清空();
  行动::驾车(*p, 1);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"油-0"});
  p->载具 = 深拷贝(资源::单例().道具字典.at(801));
  记录.清空();
  行动::驾车(*p, 4);
  EXPECT_TRUE(记录.弹条.empty());
  EXPECT_EQ(p->载具->耐久, 46);
  // A negative stock is never "refunded" by a trip.
  开卡车(-5);
  EXPECT_EQ(行动::载具扣油(*p, 2), 0);
  EXPECT_EQ(p->背包.at(固定道具::燃油)->数量, -5);
}

TEST_F(旅行测试, 绕过领主尸潮让领主回到名单) {
  auto h = 领主尸潮();
  事件记录 记录;
  ASSERT_TRUE(行动::绕过尸潮(*p, h->索引));
  EXPECT_FALSE(p->据点列表.contains(h->索引));
  EXPECT_EQ(p->所在地图->领主索引列表, std::vector<int32_t>{1001});
  EXPECT_TRUE(p->所在地图->已出现领主.empty());
  EXPECT_EQ(p->时间(), 2) << "detour 5 at speed 2.5";
  EXPECT_EQ(p->载具->耐久, 48);
  EXPECT_TRUE(记录.有("探索条件已变"));
  EXPECT_EQ(记录.名称.back(), "保存") << "the horde's leaving is saved, not only the trip";
}

TEST_F(旅行测试, 绕过尸潮的拒绝) {
  auto h = 领主尸潮();
  auto j = 建筑(1);
  const auto 领主前 = p->所在地图->已出现领主;
  // Overloads the player, so the bypass is refused with a toast and a false return. A key that
  // belongs to no horde, or to no location at all, is a caller's error instead and throws.
  背上(101);
  事件记录 记录;
  const auto 前 = 拍();
  EXPECT_FALSE(行动::绕过尸潮(*p, h->索引));
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"负重已满"});
  EXPECT_EQ(拍(), 前);
  EXPECT_EQ(p->所在地图->已出现领主, 领主前);
  EXPECT_THROW(行动::绕过尸潮(*p, j->索引), std::invalid_argument);
  EXPECT_THROW(行动::绕过尸潮(*p, 9999), std::invalid_argument);
}

TEST_F(旅行测试, 替换载具把旧车留在原处) {
  auto 车 = std::make_shared<道具>(*资源::单例().道具字典.at(802));
  车->驾驶需求 = 5;
  auto r = std::make_shared<据点>(车);
  p->据点列表.insert(r->索引, r);
  auto 旧车 = p->载具;

  事件记录 记录;
  const auto 前 = 拍();
  EXPECT_FALSE(行动::替换载具(*p, r->索引));
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"卡车需要驾驶技能达到5"});
  EXPECT_EQ(拍(), 前);
  EXPECT_EQ(p->载具, 旧车);

  p->驾驶 = 5;
  ASSERT_TRUE(行动::替换载具(*p, r->索引));
  EXPECT_EQ(p->载具->名字, "卡车");
  EXPECT_NE(p->载具, 车) << "the player drives a copy";
  const auto& 留下 = p->据点列表.at(r->索引);
  EXPECT_EQ(留下->类型, 据点类型::载具);
  EXPECT_EQ(留下->d, 旧车);
  EXPECT_EQ(留下->索引, r->索引);
  EXPECT_EQ(p->据点列表.size(), 1u);
  EXPECT_TRUE(记录.有("载具已变"));
}

// A vehicle taken from anywhere never costs the one driven: it stays at the key the new one
// stood on, or under a key of its own when the new one came from outside the map.
TEST_F(旅行测试, 更换载具从不丢车) {
  struct 例 {
    bool 在图上, 有旧车;
    int32_t 主页类型;
  };
  for (const 例& e : {例{true, true, 0}, 例{false, true, 0}, 例{true, false, 1}, 例{false, false, 1}}) {
    SCOPED_TRACE(::testing::Message() << "on the map " << e.在图上 << ", old car " << e.有旧车 << ", page " << e.主页类型);
    p->据点列表.clear();
    p->主页类型 = e.主页类型;
    auto 卡车 = std::make_shared<道具>(*资源::单例().道具字典.at(802));
    std::shared_ptr<据点> r;
    if (e.在图上) {
      r = std::make_shared<据点>(卡车);
      p->据点列表.insert(r->索引, r);
    } else {
      r = std::make_shared<据点>();
      r->索引 = 9999;  // a placeholder's number means nothing
    }
    p->载具 = e.有旧车 ? 深拷贝(资源::单例().道具字典.at(801)) : nullptr;
    auto 旧车 = p->载具;
    const auto r键 = r->索引;

    事件记录 记录;
    行动::更换载具(*p, 卡车, *r);
    ASSERT_NE(p->载具, nullptr);
    EXPECT_EQ(p->载具->名字, "卡车");
    EXPECT_NE(p->载具, 卡车) << "the player drives a copy";
    if (e.有旧车) {
      ASSERT_EQ(p->据点列表.size(), 1u);
      const auto& [键, 留下] = *p->据点列表.begin();
      EXPECT_EQ(留下->类型, 据点类型::载具);
      EXPECT_EQ(留下->d, 旧车);
      EXPECT_EQ(键, 留下->索引);
      if (e.在图上) EXPECT_EQ(键, r键) << "the old car stands where the new one stood";
      else EXPECT_NE(键, r键) << "and otherwise under a number of its own";
    } else {
      EXPECT_TRUE(p->据点列表.empty()) << "the taken car left the list and nothing was made up";
    }
    EXPECT_TRUE(记录.有("载具已变"));
    EXPECT_EQ(记录.有("据点列表已变"), e.主页类型 == 主页类型::据点列表);
    EXPECT_EQ(记录.名称.back(), "保存");
  }

  const auto 前 = 拍();
  auto 车 = p->载具;
  EXPECT_THROW(行动::更换载具(*p, nullptr, 据点()), std::invalid_argument);
  EXPECT_EQ(拍(), 前);
  EXPECT_EQ(p->载具, 车);
}

TEST_F(旅行测试, 拆卸载具得零件) {
  auto 车 = std::make_shared<道具>(*资源::单例().道具字典.at(801));
  // A value of 250 must give 2 parts, as one part per full 100 would.
  车->价值 = 250;
  auto r = std::make_shared<据点>(车);
  p->据点列表.insert(r->索引, r);
  EXPECT_EQ(行动::拆卸载具(*p, r->索引), 2);
  EXPECT_EQ(持有(固定道具::载具零件), 2);
  EXPECT_TRUE(p->据点列表.empty());
  auto j = 建筑(1);
  EXPECT_THROW(行动::拆卸载具(*p, j->索引), std::invalid_argument);
}

TEST_F(旅行测试, 修理零件数与修理) {
  struct 例 {
    int32_t 耐久, 上限, 手工, 持有, 零件;
  };
  // Each part restores 20. With 50 missing, 2 parts are used rather than 3, which ends at 90
  // instead of passing 100. Holding a single part limits the count to 1, and 手工 100 brings 60
  // missing down from 3 parts to 2. Durability above the maximum and a negative stock both give 0.
  for (const 例& e : {例{100, 100, 0, 10, 0}, 例{50, 100, 0, 10, 2}, 例{50, 100, 0, 1, 1}, 例{40, 100, 100, 10, 2},
                      例{0, 100, 0, 10, 5}, 例{120, 100, 0, 10, 0}, 例{50, 100, 0, -3, 0}}) {
    p->载具->耐久 = e.耐久;
    p->载具->耐久上限 = e.上限;
    p->手工 = e.手工;
    p->背包.at(固定道具::载具零件)->数量 = e.持有;
    EXPECT_EQ(行动::修理零件需要数量(*p), e.零件) << e.耐久 << "/" << e.上限 << " 手工" << e.手工 << " 持有" << e.持有;
    事件记录 记录;
    EXPECT_EQ(行动::修理载具(*p), e.零件);
    EXPECT_EQ(p->载具->耐久, e.耐久 + 20 * e.零件);
    EXPECT_EQ(持有(固定道具::载具零件), e.持有 - e.零件);
    EXPECT_EQ(记录.名称.back(), "保存") << "every click saves, also one that repairs nothing";
  }
}

TEST_F(旅行测试, 出发到开放的城市) {
  auto m1 = 深拷贝(资源::单例().地图字典.at(0));
  m1->索引 = 1;
  m1->名字 = "港口";
  m1->路程 = 100;
  资源::单例().地图字典.insert(1, m1);
  auto m2 = 深拷贝(m1);
  m2->索引 = 2;
  资源::单例().地图字典.insert(2, m2);
  建筑(2);
  p->主页类型 = 主页类型::据点内;

  const auto 前 = 拍();
  EXPECT_FALSE(行动::城市已开放(*p, 2, false));
  EXPECT_FALSE(行动::出发(*p, 2));
  EXPECT_FALSE(行动::出发(*p, 7, true)) << "no such city";
  EXPECT_EQ(拍(), 前);
  EXPECT_TRUE(行动::城市已开放(*p, 2, true));

  ASSERT_TRUE(行动::出发(*p, 1));
  EXPECT_EQ(p->主页类型, 主页类型::据点列表);
  EXPECT_FALSE(p->初始地图);
  EXPECT_EQ(p->地图状态, 地图状态::路上);
  EXPECT_TRUE(p->远行中);
  EXPECT_TRUE(p->据点列表.empty());
  EXPECT_EQ(p->所在地图->名字, "港口");
  EXPECT_NE(p->所在地图, m1) << "a copy of the table's map";
  EXPECT_EQ(p->所在地图->剩余路程, 40) << "100 at speed 2.5";
}

TEST_F(旅行测试, 前进到达与没油) {
  p->远行中 = true;
  p->地图状态 = 地图状态::路上;
  p->所在地图->剩余路程 = 4;
  开卡车(20);
  事件记录 记录;
  // Ten hours with four left: the full ten pass and wear the car; the rest goes below zero.
  EXPECT_EQ(行动::前进(*p, 10), 行动::前进结果::到达);
  EXPECT_EQ(p->时间(), 10);
  EXPECT_EQ(p->载具->耐久, 40);
  EXPECT_EQ(p->所在地图->剩余路程, -6);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"油-20"});
  EXPECT_FALSE(p->远行中);
  EXPECT_EQ(p->地图状态, 地图状态::城市);
  EXPECT_THROW(行动::前进(*p, 1), std::logic_error) << "no expedition";

  p->远行中 = true;
  p->地图状态 = 地图状态::路上;
  // An empty tank: the car rolls on at speed 1, an hour of road an hour, taking no fuel.
  p->所在地图->剩余路程 = 5;
  ASSERT_TRUE(行动::油箱空了(*p));
  记录.清空();
  EXPECT_EQ(行动::前进(*p, 1), 行动::前进结果::在路上);
  EXPECT_EQ(p->时间(), 11);
  EXPECT_EQ(p->所在地图->剩余路程, 4);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"油-0"});
  记录.清空();

  行动::油桶空投(*p);
  EXPECT_EQ(持有(固定道具::燃油), 500);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"油+500"});
  EXPECT_FALSE(行动::油箱空了(*p));
  EXPECT_EQ(行动::前进(*p, 1), 行动::前进结果::在路上);
  EXPECT_EQ(p->所在地图->剩余路程, 3);
  EXPECT_EQ(持有(固定道具::燃油), 497);
  EXPECT_TRUE(p->远行中);

  // Running dry on the way: 6 fuel lasts two of ten hours at 3 an hour, and the 20 hours left at
  // speed 2.5 become 50 at speed 1.
  p->所在地图->剩余路程 = 30;
  p->背包.at(固定道具::燃油)->数量 = 6;
  EXPECT_EQ(行动::前进(*p, 10), 行动::前进结果::在路上);
  EXPECT_EQ(持有(固定道具::燃油), 0);
  EXPECT_EQ(p->所在地图->剩余路程, 50);
  EXPECT_EQ(行动::前进(*p, 10), 行动::前进结果::在路上);
  EXPECT_EQ(p->所在地图->剩余路程, 40) << "planned at speed 1 now: no second slow-down";
}

// Either flag marks an expedition: a save carrying only 地图状态 1 still drives on and arrives,
// and arrival clears both.
TEST_F(旅行测试, 只有地图状态也算在路上) {
  p->远行中 = false;
  p->地图状态 = 地图状态::路上;
  p->所在地图->剩余路程 = 3;
  EXPECT_TRUE(行动::远行未完(*p));
  EXPECT_EQ(行动::前进(*p, 1), 行动::前进结果::在路上);
  EXPECT_EQ(p->所在地图->剩余路程, 2);
  EXPECT_EQ(行动::前进(*p, 10), 行动::前进结果::到达);
  EXPECT_FALSE(p->远行中);
  EXPECT_EQ(p->地图状态, 地图状态::城市);
  EXPECT_FALSE(行动::远行未完(*p));
}

}  // namespace
}  // namespace 测试
