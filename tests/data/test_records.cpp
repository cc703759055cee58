// Derived values of the records, their deep copies, and the field tables that the reader and
// the save mapping share.

#include <gtest/gtest.h>

#include <set>

#include "core/deep_copy.h"
#include "data/context.h"
#include "data/fixed.h"
#include "data/player_readings.h"

namespace {

// Sets the player hooks for one test and clears them after.
struct 玩家钩子 {
  玩家钩子(int32_t 燃油, int32_t 后勤, int32_t 研究) {
    auto& r = 玩家读数::单例();
    r.背包持有数量 = [燃油](int32_t i) { return i == 固定道具::燃油 ? 燃油 : 0; };
    r.后勤技能 = [后勤] { return 后勤; };
    r.研究技能 = [研究] { return 研究; };
  }
  ~玩家钩子() {
    auto& r = 玩家读数::单例();
    r.背包持有数量 = nullptr;
    r.后勤技能 = nullptr;
    r.研究技能 = nullptr;
  }
};

TEST(道具派生值, 类别索引) {
  const std::pair<const char*, int> 例[] = {{"消耗品", 0}, {"医疗", 1}, {"稀有品", 2}, {"武器", 3},
                                            {"防具", 3},   {"材料", 4}, {"载具", 5},   {"", 5}};
  for (auto [类别, 索引] : 例) {
    道具 d;
    d.类别 = 类别;
    EXPECT_EQ(d.类别索引(), 索引) << 类别;
  }
}

TEST(道具派生值, 速度) {
  struct 例 {
    int32_t 油耗, 耐久, 燃油;
    float 期望;
  };
  const 例 表[] = {
      {0, 0, 0, 1.0f},    // broken: crawls
      {0, 10, 0, 2.5f},   // no fuel use: fuel does not matter
      {0, -3, 5, 1.0f},
      {3, 10, 0, 1.0f},   // burns fuel, has none
      {3, 10, 2, 2.5f},
      {3, 0, 2, 2.5f},    // a fuel-burner is judged by its fuel alone
  };
  for (const auto& c : 表) {
    玩家钩子 h(c.燃油, 0, 0);
    道具 d;
    d.速度(2.5f);
    d.油耗 = c.油耗;
    d.耐久 = c.耐久;
    EXPECT_FLOAT_EQ(d._速度, 2.5f);
    EXPECT_FLOAT_EQ(d.速度(), c.期望) << "油耗 " << c.油耗 << " 耐久 " << c.耐久 << " 燃油 " << c.燃油;
  }
  // Without a player (hook unset) there is no fuel either.
  道具 d;
  d.速度(4.0f);
  d.油耗 = 1;
  EXPECT_FLOAT_EQ(d.速度(), 1.0f);
}

TEST(道具派生值, 重量拆卸与载重上限) {
  道具 d;
  d.数量 = 7;
  d.重量 = 3;
  EXPECT_EQ(d.总重量(), 21);
  d.价值 = 250;
  EXPECT_EQ(d.拆卸(), 2);
  d.价值 = 99;
  EXPECT_EQ(d.拆卸(), 0);
  d.价值 = 12000000000LL;
  EXPECT_EQ(d.拆卸(), 120000000LL);
  EXPECT_EQ(d.计算成品价值(), 0);

  d.载重 = 45;
  {
    玩家钩子 h(0, 0, 0);
    EXPECT_EQ(d.计算后载重上限(), 45);
  }
  {
    玩家钩子 h(0, 100, 0);
    EXPECT_EQ(d.计算后载重上限(), 67);  // floor(1.5 * 45)
  }
  {
    玩家钩子 h(0, 25, 0);
    EXPECT_EQ(d.计算后载重上限(), 54);  // floor(1.2 * 45)
  }
}

TEST(工作台派生值, 计算后升级材料) {
  工作台等级 w;
  w.升级 = 20;
  {
    玩家钩子 h(0, 0, 0);
    EXPECT_EQ(w.计算后升级材料(), 20);
  }
  {
    玩家钩子 h(0, 0, 100);
    EXPECT_EQ(w.计算后升级材料(), 15);
  }
  w.升级 = 7;
  {
    玩家钩子 h(0, 0, 100);
    EXPECT_EQ(w.计算后升级材料(), 5);  // floor(5.25)
  }
}

TEST(地图派生值, 探索进度) {
  地图 m;
  m.探索度 = 8;
  m.当前探索度 = 2;
  EXPECT_FLOAT_EQ(m.探索进度(), 0.25f);
}

TEST(npc规则派生值, 范围文本) {
  npc生成规则 n;
  n.等级 = "7";
  EXPECT_EQ(n.最大等级(), 7);  // one number is that number
  n.等级 = "2-6-x";
  EXPECT_THROW(n.最小等级(), 转换错误);
}

std::shared_ptr<地图> 样例地图() {
  auto 柜子 = std::make_shared<地图据点内卡牌刷新规则>();
  柜子->名字 = "柜子";
  柜子->道具概率->insert("消耗品", 0.5f);
  auto 抽屉 = std::make_shared<地图据点内卡牌刷新规则>(*柜子);  // shares the category table
  抽屉->名字 = "抽屉";
  auto 超市 = std::make_shared<地图据点刷新规则>();
  超市->名字 = "超市";
  超市->据点规则字典.insert("柜子", 柜子);
  超市->据点规则字典.insert("抽屉", 抽屉);
  auto m = std::make_shared<地图>();
  m->索引 = 2;
  m->据点字典.insert("超市", 超市);
  m->据点字典.insert("又一个超市", 超市);
  m->领主索引列表 = {101, 102};
  return m;
}

TEST(深拷贝, 地图的拷贝独立且保持内部共享) {
  auto 原 = 样例地图();
  auto 副 = 深拷贝(原);

  ASSERT_NE(副, 原);
  副->当前探索度 = 5;
  副->领主索引列表.erase(副->领主索引列表.begin());
  副->已出现领主.push_back(101);
  EXPECT_EQ(原->当前探索度, 0);
  EXPECT_EQ(原->领主索引列表.size(), 2u);
  EXPECT_TRUE(原->已出现领主.empty());

  auto 原超市 = 原->据点字典.at("超市");
  auto 副超市 = 副->据点字典.at("超市");
  EXPECT_NE(副超市, 原超市);
  EXPECT_EQ(副->据点字典.at("又一个超市"), 副超市);  // one object twice stays one object
  auto 副柜子 = 副超市->据点规则字典.at("柜子");
  EXPECT_NE(副柜子, 原超市->据点规则字典.at("柜子"));
  EXPECT_NE(副柜子->道具概率, 原超市->据点规则字典.at("柜子")->道具概率);
  EXPECT_EQ(副柜子->道具概率, 副超市->据点规则字典.at("抽屉")->道具概率);

  副柜子->道具概率->insert("医疗", 1.0f);
  副柜子->名字 = "改";
  EXPECT_EQ(原超市->据点规则字典.at("柜子")->道具概率->size(), 1u);
  EXPECT_EQ(原超市->据点规则字典.at("柜子")->名字, "柜子");
}

TEST(深拷贝, 道具僵尸与礼包) {
  auto d = std::make_shared<道具>();
  d->加属性("耐久", "3");
  auto d2 = 深拷贝(d);
  // The copy shares the row's read-only attribute map; giving it an entry of its own leaves
  // the row's map as it was.
  EXPECT_EQ(d2->属性字典, d->属性字典);
  d2->加属性("伤害", "9");
  d2->数量 = 4;
  EXPECT_EQ(d->属性字典->size(), 1u);
  EXPECT_EQ(d2->属性字典->size(), 2u);
  EXPECT_EQ(d->数量, 0);
  EXPECT_TRUE(道具{}.属性字典 && 道具{}.属性字典->empty());

  auto z = std::make_shared<僵尸>();
  z->血量 = 30;
  auto z2 = 深拷贝(z);
  z2->血量 = 1;
  EXPECT_EQ(z->血量, 30);

  auto 包 = std::make_shared<开局礼包>();
  包->道具索引_道具数量_字典.insert(3, 2);
  auto 包2 = 深拷贝(包);
  包2->已激活 = true;
  包2->道具索引_道具数量_字典[3] = 9;
  EXPECT_FALSE(包->已激活);
  EXPECT_EQ(包->道具索引_道具数量_字典.at(3), 2);
}

// Every field of every record is in its table once, and every scalar field takes its attribute.
template <class R>
void 检查字段表(const char* 名) {
  SCOPED_TRACE(名);
  std::set<std::string_view> 名字;
  遍历字段定义<R>([&](const auto& f) { EXPECT_TRUE(名字.insert(f.名称).second) << f.名称; });
  EXPECT_EQ(名字.size(), 字段数<R>());

  R r;
  遍历字段定义<R>([&](const auto& f) {
    using T = typename std::decay_t<decltype(f)>::值类型;
    const char* 文本 = std::is_same_v<T, std::string> ? "文" : std::is_same_v<T, float> ? "1.5" : "1";
    auto 结果 = 属性设置<R>::设置(r, f.名称, 文本);
    if constexpr (属性可设类型<T>) {
      EXPECT_EQ(结果, 设置结果::已设置) << f.名称;
      EXPECT_EQ(f.取(r), 转换<T>(文本)) << f.名称;
    } else {
      EXPECT_EQ(结果, 设置结果::不可设置) << f.名称;
    }
  });
  EXPECT_EQ(属性设置<R>::设置(r, "不存在的字段", "1"), 设置结果::无此字段);
}

TEST(字段表, 每个记录的字段各出现一次且可由属性设置) {
  检查字段表<道具>("道具");
  检查字段表<地图>("地图");
  检查字段表<地图据点刷新规则>("地图据点刷新规则");
  检查字段表<地图据点内卡牌刷新规则>("地图据点内卡牌刷新规则");
  检查字段表<尸潮生成规则>("尸潮生成规则");
  检查字段表<僵尸>("僵尸");
  检查字段表<npc生成规则>("npc生成规则");
  检查字段表<工作台等级>("工作台等级");
  检查字段表<主角等级>("主角等级");
  检查字段表<开局礼包>("开局礼包");
}

TEST(字段表, 转换失败时字段不变) {
  僵尸 z;
  z.血量 = 9;
  EXPECT_THROW(属性设置<僵尸>::设置(z, "血量", "x"), 转换错误);
  EXPECT_EQ(z.血量, 9);
}

}  // namespace

