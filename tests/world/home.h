#pragma once
// The home fixtures' side of the small game: their level rows, the items they take and give,
// and a card of any fixture kind on the home's ground floor with the player standing there.

#include <functional>
#include <memory>

#include "data/fixed.h"
#include "fixture.h"

namespace 测试 {

// Rows 0..最高 for fixture kind 类型: usable, filled further by 填(row, level).
inline void 工作台行(int32_t 类型, int32_t 最高, const std::function<void(工作台等级&, int32_t)>& 填 = {}) {
  auto& 表 = 资源::单例().工作台类型_等级_字典[类型];
  表.clear();
  for (int32_t 级 = 0; 级 <= 最高; ++级) {
    auto w = std::make_shared<工作台等级>();
    w->等级 = 级;
    w->可以使用 = 1;
    if (填) 填(*w, 级);
    表.insert(级, w);
  }
}

// Materials, ingredients, dishes and the brew; before 新幸存者, so the backpack holds them.
inline void 家用道具() {
  auto& 表 = 资源::单例().道具字典;
  for (auto d : {物品(固定道具::武器零件, "材料", "武器零件", 10), 物品(固定道具::防具零件, "材料", "防具零件", 10),
                 物品(固定道具::药品材料, "材料", "药品材料", 10), 物品(603, "材料", "肉", 8),
                 物品(604, "材料", "海鲜", 12), 物品(102, "医疗", "急救包", 60), 物品(3, "消耗品", "一坨糊糊", 2),
                 物品(15, "消耗品", "简陋套餐", 5), 物品(16, "消耗品", "普通套餐", 10),
                 物品(17, "消耗品", "精品套餐", 20), 物品(18, "消耗品", "豪华套餐", 40),
                 物品(固定道具::酒, "消耗品", "酒", 15)})
    表.insert(d->索引, d);
}

// A fixture card of kind 类型 at level 0 on the home's ground floor; the player is inside.
inline std::shared_ptr<据点2> 家中卡牌(玩家& p, int32_t 类型) {
  auto 家 = p.据点列表.begin()->second;
  auto c = std::make_shared<据点2>(卡牌规则("设施", 类型));
  家->据点内卡牌[0].insert(c->索引, c);
  p.主页类型 = 主页类型::据点内;
  p.玩家所在据点索引 = 家->索引;
  return c;
}

}  // namespace 测试
