// The world refresh and the identity numbers across a reload.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/deep_copy.h"
#include "core/random.h"
#include "fixture.h"
#include "world/game_in_play.h"

namespace 测试 {
namespace {

class 刷新测试 : public 世界测试 {
 protected:
  地图& 图() { return *资源::单例().地图字典.at(0); }
  int32_t 数类型(int32_t 类型) {
    int32_t n = 0;
    for (const auto& [k, j] : p->据点列表) n += j->类型 == 类型;
    return n;
  }
};

TEST_F(刷新测试, 探索度为零的地图只有家) {
  图().探索度 = 0;
  图().载具概率 = 图().尸潮概率 = 1.0f;
  新幸存者();
  for (int i = 0; i < 200; ++i) p->更新地图据点数据();
  ASSERT_EQ(p->据点列表.size(), 1u);
  EXPECT_EQ(p->据点列表.begin()->second->类型, 据点类型::家);
  EXPECT_EQ(p->所在地图->当前探索度, 0);
}

TEST_F(刷新测试, 载具价值上限低于所有载具时什么也不加) {
  图().载具概率 = 1.0f;
  图().载具价值 = "1-299";
  图().尸潮概率 = 0;
  图().据点字典.at("超市")->刷出概率 = 0;
  新幸存者();
  for (int i = 0; i < 100; ++i) p->更新地图据点数据();
  EXPECT_EQ(p->据点列表.size(), 1u);
  EXPECT_EQ(p->所在地图->当前探索度, 0);

  p->所在地图->载具价值 = "300-300";  // only the bicycle qualifies
  p->更新地图据点数据();
  ASSERT_EQ(数类型(据点类型::载具), 1);
  auto j = std::prev(p->据点列表.end())->second;
  EXPECT_EQ(j->d->索引, 801);
  EXPECT_NE(j->d, 资源::单例().道具字典.at(801));
  EXPECT_EQ(p->所在地图->当前探索度, 1);
}

TEST_F(刷新测试, 领主同时最多一个且绕过后可再出现) {
  图().尸潮概率 = 1.0f;
  图().载具概率 = 0;
  图().据点字典.at("超市")->刷出概率 = 0;
  图().探索度 = 1000;
  新幸存者();
  int 领主出现 = 0;
  for (int i = 0; i < 60; ++i) {
    p->更新地图据点数据();
    EXPECT_LE(数类型(据点类型::领主尸潮), 1);
    for (auto it = p->据点列表.begin(); it != p->据点列表.end(); ++it) {
      if (it->second->类型 != 据点类型::领主尸潮) continue;
      ++领主出现;
      EXPECT_TRUE(p->所在地图->领主索引列表.empty());
      EXPECT_EQ(p->所在地图->已出现领主, (std::vector<int32_t>{1001}));
      // Bypassing puts the lord back.
      p->所在地图->领主索引列表.push_back(1001);
      p->所在地图->已出现领主.clear();
      p->据点列表.erase(it);
      break;
    }
  }
  EXPECT_GE(领主出现, 2);
  EXPECT_GT(数类型(据点类型::尸潮), 10);
  EXPECT_EQ(p->所在地图->当前探索度, 61) << "every refresh, the set-up's included, added one horde";
  EXPECT_EQ(图().领主索引列表, (std::vector<int32_t>{1001})) << "the table row is untouched";
}

TEST_F(刷新测试, 抽取顺序随结果变化) {
  // No rule can add anything, so each refresh draws only its gates: the building gate, the
  // building's own draw when the gate opens, then the vehicle's and the horde's.
  图().载具概率 = 0;
  图().尸潮概率 = 0;
  图().据点字典.at("超市")->刷出概率 = 0;
  新幸存者();
  int 开门 = 0;
  for (int i = 0; i < 200; ++i) {
    随机源 影子 = 随机源::全局();
    if (影子.实数(0, 1) <= 0.1f) {
      影子.实数(0, 1);
      ++开门;
    }
    影子.实数(0, 1);
    影子.实数(0, 1);
    p->更新地图据点数据();
    ASSERT_EQ(影子.下一个(), 随机源::全局().下一个()) << "refresh " << i;
  }
  EXPECT_GT(开门, 5);
}

std::string 指纹(const 玩家& p) {
  std::ostringstream s;
  for (const auto& [k, j] : p.据点列表) {
    s << k << ':' << j->名称 << '/' << j->类型 << '/' << j->路程 << '/' << j->层数 << '/' << j->僵尸列表.size();
    for (const auto& [层, 卡] : j->据点内卡牌)
      for (const auto& [ck, c] : 卡) s << ' ' << ck << c->名字 << c->个数 << (c->npc ? c->npc->名称 : "");
    s << '\n';
  }
  return s.str();
}

TEST_F(刷新测试, 同一种子重放出同一个世界) {
  图().载具概率 = 图().尸潮概率 = 0.5f;
  auto 一局 = [&](uint64_t 种子) {
    随机源::全局().设种子(种子);
    索引分配::重置();
    p = std::make_shared<玩家>();
    新幸存者();
    for (int i = 0; i < 40; ++i) p->更新地图据点数据();
    return 指纹(*p);
  };
  const auto a = 一局(7);
  EXPECT_EQ(a, 一局(7));
  EXPECT_NE(a, 一局(8));
}

// Every location, card and survivor number the player holds, with repeats.
void 收集编号(const 玩家& p, std::multiset<int32_t>& 编号) {
  auto 卡牌 = [&](const 据点2& c) {
    编号.insert(c.索引);
    if (c.npc) 编号.insert(c.npc->索引);
  };
  for (const auto& [k, j] : p.据点列表) {
    编号.insert(j->索引);
    for (const auto& [层, 卡] : j->据点内卡牌)
      for (const auto& [ck, c] : 卡) 卡牌(*c);
  }
  for (const auto& [k, n] : p.npc列表) 编号.insert(n->索引);
  if (p.遭遇丧尸) 卡牌(*p.遭遇丧尸);
}

TEST_F(刷新测试, 重新载入后新编号不与旧的重复) {
  图().载具概率 = 图().尸潮概率 = 0.5f;
  新幸存者();
  for (int i = 0; i < 60; ++i) p->更新地图据点数据();
  auto 友 = std::make_shared<npc>(2);
  p->npc列表.insert(友->索引, 友);
  p->参战npc.insert(友->索引, 友);
  p->遭遇丧尸 = std::make_shared<据点2>(3);  // a fight's card that no floor holds any more

  // A reload in a fresh process: the same numbers, a counter back at zero.
  auto 读回 = 深拷贝(p);
  std::multiset<int32_t> 旧;
  收集编号(*读回, 旧);
  ASSERT_GT(旧.size(), 20u);
  EXPECT_EQ(std::set<int32_t>(旧.begin(), 旧.end()).size(), 旧.size()) << "unique before the reload";
  索引分配::重置();
  EXPECT_TRUE(旧.count(索引分配::新索引())) << "an unseeded counter would collide";

  索引分配::重置();
  索引分配::越过(*读回);
  对局::单例().当前玩家 = [&] { return 读回; };
  for (int i = 0; i < 30; ++i) 读回->更新地图据点数据();
  auto 新卡 = std::make_shared<据点2>(2);
  std::multiset<int32_t> 全部;
  收集编号(*读回, 全部);
  全部.insert(新卡->索引);
  全部.insert(新卡->npc->索引);
  EXPECT_EQ(std::set<int32_t>(全部.begin(), 全部.end()).size(), 全部.size());
}

}  // namespace
}  // namespace 测试
