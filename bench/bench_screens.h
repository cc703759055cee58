#pragma once
// The survivors the screen benchmarks show, shaped in-process from the tables: a location list
// of 60 cards, a floor of 40 cards, a backpack tab of 200 tiles.

#include <memory>

#include "core/deep_copy.h"
#include "data/context.h"
#include "world/ids.h"
#include "world/location.h"
#include "world/player.h"

namespace 基准画面 {

constexpr int 据点卡数 = 60;
constexpr int 楼层卡数 = 40;
constexpr int 背包格数 = 200;

// 据点卡数 locations of every kind in turn: buildings, vehicles and hordes.
inline void 满列表(玩家& p) {
  auto& ctx = 资源::单例();
  p.载具 = 深拷贝(ctx.道具字典.at(805));
  p.据点列表.clear();
  for (int i = 0; i < 据点卡数; ++i) {
    std::shared_ptr<据点> r;
    switch (i % 3) {
      case 0: r = std::make_shared<据点>(ctx.家, 据点类型::建筑); break;
      case 1: r = std::make_shared<据点>(深拷贝(ctx.道具字典.at(801 + i % 20))); break;
      default: r = std::make_shared<据点>(1, ctx.尸潮字典.at(0)); break;
    }
    p.据点列表.insert(r->索引, r);
  }
}

// A card of each kind in turn: cabinets, beds and fixtures from the home's rules, survivors,
// indoor zombies and piles made directly.
inline std::shared_ptr<据点2> 第几张(int i) {
  auto& ctx = 资源::单例();
  const auto& 家 = ctx.家->据点规则字典;
  switch (i % 6) {
    case 0: return std::make_shared<据点2>(家.at("旧储物柜"));
    case 1: return std::make_shared<据点2>(家.at("床"));
    case 2: return std::make_shared<据点2>(1);
    case 3: {
      auto c = std::make_shared<据点2>();
      c->索引 = 索引分配::新索引();
      c->类型 = 卡牌类型::室内僵尸;
      c->名字 = "楼道里的丧尸";
      c->等级 = "1-2";
      c->个数 = 3;
      c->惊动概率 = 0.1f;
      return c;
    }
    case 4: {
      auto d = 深拷贝(ctx.道具字典.at(101));
      d->数量 = 3;
      return std::make_shared<据点2>(d);
    }
    default: {
      static const char* 设施[] = {"种植", "厨房", "武器台", "防具台", "药品台", "酿酒", "雨水收集"};
      return std::make_shared<据点2>(家.at(设施[(i / 6) % 7]));
    }
  }
}

// The survivor inside a home whose first floor holds 楼层卡数 cards.
inline void 满楼层(玩家& p) {
  auto& ctx = 资源::单例();
  p.载具 = 深拷贝(ctx.道具字典.at(805));
  p.据点列表.clear();
  auto j = std::make_shared<据点>(ctx.家, 据点类型::建筑);
  j->层数 = 1;
  j->据点内卡牌.clear();
  for (int i = 0; i < 楼层卡数; ++i) {
    auto c = 第几张(i);
    j->据点内卡牌[0].insert(c->索引, c);
  }
  p.据点列表.insert(j->索引, j);
  p.主页类型 = 主页类型::据点内;
  p.玩家所在据点索引 = j->索引;
}

// Every table item in the backpack, 背包格数 of them filed as consumables so one tab shows them
// all (the player's own copies: the table stays as it is).
inline void 满背包(玩家& p) {
  auto& ctx = 资源::单例();
  p.载具 = 深拷贝(ctx.道具字典.at(805));
  int n = 0;
  for (auto& [k, d] : p.背包) {
    d->数量 = 1 + k % 50;
    if (n++ < 背包格数) d->类别 = "消耗品";
  }
}

}  // namespace 基准画面
