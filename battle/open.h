#pragma once
// How the rest of the game starts a battle: the horde encounter's "下车战斗" (类型 0), and the
// inside of a location (类型 1: the zombies of the current floor, 类型 2: its hostile
// survivors). The battle panel is made on a later frame under UI.战斗父级, stretched over it,
// and set up for 类型 at once.

#include <cstdint>

void 开始战斗(int32_t 类型);
