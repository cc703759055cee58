#pragma once
// The survivor's actions that have not yet moved into world/ next to the others (see
// world/explore.h, world/travel.h, world/backpack_ops.h): barter gifts and the home fixtures'
// cycles. Each changes the world records exactly as its button would.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "world/player.h"

namespace 行动 {

// A barter that gives `给出` (item key -> units) and takes nothing; the survivor's affection
// grows by the surplus over the cube of its level, and at 60 it becomes a friend (its card
// leaves the floor). Returns the affection gained.
int32_t 赠予(玩家& p, std::shared_ptr<据点2> 卡牌, const std::vector<std::pair<int32_t, int32_t>>& 给出);
// What the survivor makes of goods worth 价值 (favourite counted already) in the player's box.
int64_t 交易估值(const 玩家& p, const npc& n, float 价值);
// The affection a surplus buys with a survivor of level L.
int32_t 好感增加(int64_t 盈余, int32_t L);

// A plot, rain collector or brewing vat: start a cycle (idle) or collect (ready).
bool 循环操作(玩家& p, std::shared_ptr<据点2> 卡牌);

}  // namespace 行动
