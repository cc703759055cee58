// Cards: what each kind holds, and one find from a cabinet with its count thresholds.

#include <gtest/gtest.h>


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

// One find from fixed draws. Each seed's draws are listed (category draw x, position in the
// category's list, count draw y) so the expected find can be read off the rules: categories
// 消耗品 ≤ 0.3, 武器 ≤ 0.6, 医疗 ≤ 0.8, anything above falls back to 消耗品; with 探索 300 the
// count is 5 for y ≤ 0.1, 3 for y ≤ 0.3, 2 for y ≤ 0.6, else 1.
TEST_F(卡牌测试, 一次搜索的类别物品与数量) {
  新幸存者();
  p->探索 = 300;
  据点2 宽(柜子规则("1-60"));  // 消耗品 0, 1, 2; 武器 301, 303; 医疗 101
  据点2 窄(柜子规则("1-5"));   // 消耗品 0 only; no weapon and no medical item in range
  struct 例 {
    uint64_t 种子;
    const 据点2* 柜;
    float x;
    int 长, 位置;  // the category's list and the position drawn in it; no draw for an empty list
    float y;
    int32_t 物品, 数量;
  };
  const 例 表[] = {
      {53, &宽, 0.091319f, 3, 2, 0.071200f, 2, 5},    // 消耗品, third entry
      {5, &宽, 0.014167f, 3, 0, 0.041336f, 0, 5},     // 消耗品, first entry
      {29, &宽, 0.529393f, 2, 1, 0.265553f, 303, 3},  // 武器, second entry
      {8, &宽, 0.736823f, 1, 0, 0.513392f, 101, 2},   // 医疗
      {6, &宽, 0.990939f, 3, 2, 0.922342f, 2, 1},     // above every threshold: 消耗品
      {23, &窄, 0.417692f, 0, 0, 0.256703f, 0, 3},   // 武器 with an empty list: item 0
  };
  for (const 例& e : 表) {
    // The draws are what this seed gives.
    随机源 s(e.种子);
    ASSERT_NEAR(s.实数(0, 1), e.x, 1e-6) << "seed " << e.种子;
    if (e.长 > 0) {
      ASSERT_EQ(s.整数(0, e.长 - 1), e.位置) << "seed " << e.种子;
    }
    ASSERT_NEAR(s.实数(0, 1), e.y, 1e-6) << "seed " << e.种子;

    随机源::全局().设种子(e.种子);
    auto d = p->选择道具(*e.柜);
    EXPECT_EQ(d->索引, e.物品) << "seed " << e.种子;
    EXPECT_EQ(d->数量, e.数量) << "seed " << e.种子;
    EXPECT_NE(d, 资源::单例().道具字典.at(d->索引)) << "a copy, never the table row";
  }

  // 探索 at 10,000,000 puts every threshold at 1 or above; at 0 only a draw of exactly 0 gives more than one.
  p->探索 = 10000000;
  EXPECT_EQ(p->选择道具(宽)->数量, 100);
  p->探索 = 0;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(p->选择道具(宽)->数量, 1);
  // A weapon never comes from outside the cabinet's value range, whatever the seed.
  p->探索 = 300;
  for (int i = 0; i < 300; ++i) EXPECT_NE(p->选择道具(宽)->索引, 302);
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
