// Cards: what each kind holds, and one find from a cabinet with its count thresholds.

#include <gtest/gtest.h>

#include <map>

#include "core/random.h"
#include "fixture.h"

namespace 测试 {
namespace {

class 卡牌测试 : public 世界测试 {
 protected:
  std::shared_ptr<地图据点内卡牌刷新规则> 柜子规则(std::string 价值范围) {
    auto r = 卡牌规则("柜子", 卡牌类型::柜子);
    r->个数 = "3-3";
    r->搜索时间 = 2;
    r->物品价值范围 = std::move(价值范围);
    r->道具概率->insert("消耗品", 0.3f);
    r->道具概率->insert("武器", 0.6f);
    r->道具概率->insert("医疗", 0.8f);
    return r;
  }
};

// What 选择道具 must return, worked out from a copy of the random source taken just before.
struct 预测 {
  int32_t 物品;
  int32_t 数量;
};
预测 预测一次(随机源 影子, const 据点2& c, int32_t 探索) {
  const float x = 影子.实数(0, 1);
  std::string 类别 = "消耗品";
  for (const auto& [k, t] : *c.道具_概率)
    if (t >= x) {
      类别 = k;
      break;
    }
  const auto& 列表 = c.道具字典预处理字典.at(类别);
  const int32_t 物品 = 列表.empty() ? 0 : 列表[影子.整数(0, static_cast<int>(列表.size()) - 1)]->索引;
  const float y = 影子.实数(0, 1);
  const float e = static_cast<float>(探索);
  const int32_t 数量 = y <= e / 10000000.0f ? 100 : y <= e / 3000.0f ? 5 : y <= e / 1000.0f ? 3 : y <= e / 500.0f ? 2 : 1;
  return {物品, 数量};
}

TEST_F(卡牌测试, 柜子的类别表与预处理) {
  auto r = 柜子规则("1-60");
  据点2 c(r);
  EXPECT_EQ(c.类型, 卡牌类型::柜子);
  EXPECT_EQ(c.个数, 3);
  EXPECT_EQ(c.搜索时间, 2);
  EXPECT_EQ(c.最小价值, 1);
  EXPECT_EQ(c.最大价值, 60);
  EXPECT_EQ(c.道具_概率, r->道具概率) << "the cabinet reads its rule's own table";
  std::vector<std::string> 键;
  for (const auto& [k, v] : c.道具字典预处理字典) 键.push_back(k);
  EXPECT_EQ(键, (std::vector<std::string>{"消耗品", "武器", "医疗"}));
  const auto& 武器 = c.道具字典预处理字典.at("武器");
  ASSERT_EQ(武器.size(), 2u);  // 302 is worth 80, outside the range
  EXPECT_EQ(武器[0], 资源::单例().道具字典.at(301));
  EXPECT_EQ(武器[1], 资源::单例().道具字典.at(303));
}

TEST_F(卡牌测试, 一次搜索的类别物品与数量) {
  新幸存者();
  p->探索 = 300;  // thresholds 0.1 (5), 0.3 (3), 0.6 (2); 1 above
  据点2 宽(柜子规则("1-60"));
  据点2 窄(柜子规则("1-5"));  // no weapon and no medical item in range: those finds are item 0
  std::map<int32_t, int> 数量分布;
  std::map<int32_t, int> 物品分布;
  for (int i = 0; i < 600; ++i) {
    const 据点2& c = i % 3 == 0 ? 窄 : 宽;
    const auto 期望 = 预测一次(随机源::全局(), c, p->探索);
    auto d = p->选择道具(c);
    ASSERT_EQ(d->索引, 期望.物品) << "draw " << i;
    ASSERT_EQ(d->数量, 期望.数量) << "draw " << i;
    EXPECT_NE(d, 资源::单例().道具字典.at(d->索引)) << "a copy, never the table row";
    ++数量分布[d->数量];
    ++物品分布[d->索引];
  }
  for (int32_t n : {1, 2, 3, 5}) EXPECT_GT(数量分布[n], 0) << "count " << n << " never came up";
  for (int32_t k : {0, 1, 2, 101, 301, 303}) EXPECT_GT(物品分布[k], 0) << "item " << k << " never came up";
  EXPECT_EQ(物品分布.count(302), 0u);

  p->探索 = 10000000;  // every threshold at or above 1
  EXPECT_EQ(p->选择道具(宽)->数量, 100);
  p->探索 = 0;
  for (int i = 0; i < 50; ++i) {
    const auto 期望 = 预测一次(随机源::全局(), 宽, 0);
    EXPECT_EQ(p->选择道具(宽)->数量, 期望.数量);
    EXPECT_EQ(期望.数量, 1);
  }
}

TEST_F(卡牌测试, 各类卡牌的内容) {
  auto 床规则 = 卡牌规则("床", 卡牌类型::床);
  床规则->休息倍率 = 3;
  据点2 床(床规则);
  EXPECT_EQ(床.休息倍率, 3);
  EXPECT_TRUE(床.可以使用());

  auto 种植 = 卡牌规则("种植", 卡牌类型::种植);
  据点2 零级(种植);
  ASSERT_NE(零级.工作台, nullptr);
  EXPECT_EQ(零级.工作台, 资源::单例().工作台类型_等级_字典.at(4).at(0));
  EXPECT_FALSE(零级.可以使用());
  种植->初始等级 = 1;
  EXPECT_TRUE(据点2(种植).可以使用());
  种植->初始等级 = 7;
  EXPECT_THROW(据点2{种植}, std::runtime_error);

  据点2 人(5);
  EXPECT_EQ(人.类型, 卡牌类型::幸存者);
  ASSERT_NE(人.npc, nullptr);
  EXPECT_EQ(人.npc->等级, 5);
  EXPECT_EQ(人.名字, 人.npc->名称);

  auto 堆 = std::make_shared<道具>(*资源::单例().道具字典.at(1));
  堆->数量 = 4;
  据点2 丢(堆);
  EXPECT_EQ(丢.类型, 卡牌类型::丢弃物品);
  EXPECT_EQ(丢.d, 堆);
  EXPECT_EQ(丢.名字, "面包");

  EXPECT_NE(床.索引, 零级.索引);
  EXPECT_NE(人.索引, 丢.索引);
}

}  // namespace
}  // namespace 测试
