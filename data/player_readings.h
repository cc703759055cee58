#pragma once
// 玩家读数: what the records of this layer need to know of the current player (a vehicle's
// speed reads the fuel in the backpack, its load the 后勤 skill, a workbench's upgrade the 研究
// skill). The player lives in the world above, which fills these hooks when a 玩家 is made.

#include <cstdint>
#include <functional>

#include "core/plain_singleton.h"

class 玩家读数 : public 普通单例<玩家读数> {
 public:
  // Units of an item in the current player's backpack.
  std::function<int32_t(int32_t 道具索引)> 背包持有数量;
  // The current player's 后勤 and 研究 skills.
  std::function<int32_t()> 后勤技能;
  std::function<int32_t()> 研究技能;

  // The hooks, 0 when unset or when there is no player.
  int32_t 持有数量(int32_t 道具索引) const { return 背包持有数量 ? 背包持有数量(道具索引) : 0; }
  int32_t 后勤() const { return 后勤技能 ? 后勤技能() : 0; }
  int32_t 研究() const { return 研究技能 ? 研究技能() : 0; }
};
