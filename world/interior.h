#pragma once
// What a battle leaves behind on the floor the player stands on: the beaten zombies go, the
// beaten survivors go, and after a flight the survivors that died in it go. Each returns the
// keys of the cards it took off the floor, so the page can drop their widgets, and saves.

#include <cstdint>
#include <vector>

#include "world/player.h"

namespace 行动 {

// Each fires 记录事件::卡牌已移除 for every card it takes and saves.
// Every indoor zombie card of the current floor, inside a location or not.
std::vector<int32_t> 移除丧尸卡牌(玩家& p);
// Every survivor card of the current floor; nothing (and no save) unless the player is inside.
std::vector<int32_t> 移除当前层全部npc(玩家& p);
// The survivor cards whose survivor has no life left; nothing unless the player is inside.
std::vector<int32_t> 清理npc(玩家& p);

}  // namespace 行动
