#pragma once
// The new-game screen's "开始" as far as the world goes: the set-up of a fresh survivor, the
// points and skills chosen on the screen, and the items of the packs that are open. Making the
// slot and resetting the screen's own numbers are in world/new_game_offer.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "data/starter_pack.h"
#include "world/player.h"

namespace 行动 {

// 开局属性: skill name -> value (the ten names of 玩家::技能名称); 礼包: the packs to open, in
// order. A vehicle in a pack becomes the car when it is worth at least the current one (the
// other stays behind as a vehicle location). An unknown skill name throws before anything
// changes.
void 开始新游戏(玩家& p, int32_t 通用点, const 有序字典<std::string, int32_t>& 开局属性,
                const std::vector<std::shared_ptr<开局礼包>>& 礼包);

}  // namespace 行动
