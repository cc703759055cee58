#pragma once
// The backpack's rules: using an item (eat and drink, heal under the medical lock, absorb rare
// items, equip) and dropping items, which inside a location leaves them on the floor as a pile.
// Same conventions as world/explore.h. Items are named by their key in the backpack.

#include <cstdint>
#include <memory>

#include "world/player.h"

namespace 行动 {

enum class 使用结果 {
  已使用,    // eaten, drunk, healed or absorbed; n units are gone
  已装备,    // a weapon or armour is now worn; nothing is consumed
  数量不足,  // n is not a count the backpack holds: nothing happens, no message
  医疗冷却,  // medical items are locked ("医疗物品{0}h之后可以再次使用")
  无效果,    // materials and the like do nothing when used
};
// "使用" / "批量使用" with n units of backpack item 道具键.
使用结果 使用道具(玩家& p, int32_t 道具键, int32_t n);

struct 丢弃结果 {
  int32_t 数量 = 0;                // units taken out of the backpack
  std::shared_ptr<据点2> 道具牌;  // inside a location: the pile that holds them now
};
// "丢弃" / "批量丢弃": at most what is held. On the list the units are gone; inside a location
// they join the floor's pile of the same item, or start one.
丢弃结果 丢弃道具(玩家& p, int32_t 道具键, int32_t n);

}  // namespace 行动
