#pragma once
// The survivor's own sheet: spending points on skills and maxima, the advert that grants more,
// and the revival that ends a death.

#include <cstdint>
#include <string_view>

#include "world/player.h"

namespace 行动 {

// The fourteen fields the character sheet raises, in its row order: the ten skills and the
// four maxima.
inline constexpr const char* 可加点字段[] = {"近战", "探索", "烹饪", "手工", "社交", "生命上限", "疲劳上限",
                                             "饥饿上限", "水分上限", "射击", "后勤", "医疗", "驾驶", "研究"};
// What the sheet's advert grants.
inline constexpr int32_t 广告强化点 = 10;

// A "+" on the sheet: one point (通用点 first, then 分配点) raises the field by 1; a maximum
// does not raise the stat with it. False and nothing changed without a point to spend. A field
// the sheet does not list throws std::invalid_argument.
bool 分配强化点(玩家& p, std::string_view 字段);

// The sheet's advert, watched to the end: 广告强化点 more general points.
void 广告加点(玩家& p);

// The defeat panel's "满血复活" after its advert: life back to its maximum, the death flag
// cleared so a later death opens the panel again, and the location list's buttons redrawn.
void 满血复活(玩家& p);

}  // namespace 行动
