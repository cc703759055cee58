#pragma once
// The record classes of the save graph, with the class names the file gives them. These and
// the generic collections are all a save file may hold.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "world/save_data.h"

using 存档记录表 = std::tuple<存档数据, 玩家, 主角等级, 道具, 地图, 地图据点刷新规则, 地图据点内卡牌刷新规则, 僵尸,
                              工作台等级, 开局礼包, 据点, 据点2, npc>;

inline constexpr std::array<std::string_view, 13> 存档类名 = {
    "存档数据", "玩家", "主角等级", "道具", "地图", "地图据点刷新规则", "地图据点内卡牌刷新规则", "僵尸",
    "工作台等级", "开局礼包", "据点", "据点2", "npc"};

inline constexpr std::size_t 存档记录数 = std::tuple_size_v<存档记录表>;
static_assert(存档类名.size() == 存档记录数);

namespace hf::detail {
template <class R, class Tuple, std::size_t I = 0>
constexpr std::size_t 记录位置() {
  if constexpr (I == std::tuple_size_v<Tuple>) return I;
  else if constexpr (std::is_same_v<R, std::tuple_element_t<I, Tuple>>) return I;
  else return 记录位置<R, Tuple, I + 1>();
}
}  // namespace hf::detail

template <class R>
concept 存档记录 = hf::detail::记录位置<R, 存档记录表>() < 存档记录数 && 有字段表<R>;

// Position of R in 存档记录表 and 存档类名.
template <存档记录 R>
inline constexpr std::size_t 记录序号 = hf::detail::记录位置<R, 存档记录表>();

template <存档记录 R>
inline constexpr std::string_view 记录类名 = 存档类名[记录序号<R>];

// f.template operator()<R>() for every record class, in 存档记录表 order.
template <class F>
constexpr void 遍历存档记录(F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f.template operator()<std::tuple_element_t<I, 存档记录表>>(), ...);
  }(std::make_index_sequence<存档记录数>{});
}
