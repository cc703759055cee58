/*
 * Works out the upgrade material of a workbench level after the 研究 discount.
 */
#include "data/levels.h"

#include <cmath>

#include "data/player_readings.h"

int32_t 工作台等级::计算后升级材料() const { return 计算后升级材料(玩家读数::单例().研究()); }

int32_t 工作台等级::计算后升级材料(int32_t 研究) const {
  const float r = static_cast<float>(研究);
  // 研究 100 gives a factor of 0.75, so 升级 10 costs 7.
  return static_cast<int32_t>(std::floor((r / (r + 100.0f) * -0.5f + 1.0f) * static_cast<float>(升级)));
}
