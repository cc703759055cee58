#pragma once
// The one look of a button that cannot be pressed now, so every screen greys things the same
// way: the grey frame, the label in the muted colour (readable on it), nothing faded away.
// The enabled look (its frame and label colour) is remembered while it is enabled, so an amber,
// a green or a secondary button gets its own back; change a frame while the button is enabled.
//
//   设按钮可用(获取对象("探索1小时"), 行动::可以探索(*p));
//
// The reason a button is off belongs beside it, in words: this only draws the state.

#include "platform/scene/node.h"

namespace 禁用外观 {
inline constexpr const char* 框 = "图片/框/按钮_禁用";
inline constexpr const char* 字色 = "#9aa0a6";  // the palette's 次要: 4:1 on the grey frame
}  // namespace 禁用外观

// Sets whether 按钮 takes presses and draws it so. Its frame is the node's own image; its label
// the first text below it. A fade group on the node is left fully opaque.
void 设按钮可用(plat::Node& 按钮, bool 可用);
// Whether 按钮 currently wears the disabled look (tests read it as a player sees it).
bool 显示为禁用(const plat::Node& 按钮);
