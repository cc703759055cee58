#pragma once
// The load line, the same wherever the load is shown (the vehicle box, the backpack):
//
//   载重文本(48, 190, false)   -> "载重：48/190"
//   载重文本(200, 190, true)   -> "<color=#c94a3b>载重：200/190　超载：无法出行和搜索</color>"
//
// 超载 is the rule's own verdict (玩家::负重超了), so the colour turns the moment the rule
// would refuse a trip or a search, not one step later.

#include <cstdint>
#include <string>

std::string 载重文本(int64_t 当前, int64_t 上限, bool 超载);
