/*
 * Derives an item's figures from its own fields and, for fuel and load, from the current player's
 * readings.
 */
#include "data/item.h"

#include <cmath>

#include "data/fixed.h"
#include "data/player_readings.h"

const std::shared_ptr<const 道具::属性表>& 道具::空属性表() {
  static const auto 空 = std::make_shared<const 属性表>();
  return 空;
}

void 道具::加属性(std::string 名, std::string 文) {
  // Copies before changing, because other items may share the old map.
  auto m = std::make_shared<属性表>(*属性字典);
  (*m)[std::move(名)] = std::move(文);
  属性字典 = std::move(m);
}

int32_t 道具::类别索引() const {
  if (类别 == "消耗品") return 0;
  if (类别 == "医疗") return 1;
  if (类别 == "稀有品") return 2;
  if (类别 == "武器" || 类别 == "防具") return 3;
  if (类别 == "材料") return 4;
  return 5;
}

float 道具::速度() const {
  if (油耗 > 0) return 玩家读数::单例().持有数量(固定道具::燃油) <= 0 ? 1.0f : _速度;
  return 耐久 <= 0 ? 1.0f : _速度;
}

int32_t 道具::总重量() const {
  return static_cast<int32_t>(static_cast<int64_t>(数量) * 重量);
}

int64_t 道具::拆卸() const {
  // Floor, not truncation, should a value ever be negative.
  int64_t q = 价值 / 100;
  // For -150 the division truncates to -1 and leaves a remainder, so the result is -2.
  return (价值 % 100 != 0 && 价值 < 0) ? q - 1 : q;
}

int32_t 道具::计算后载重上限() const {
  float l = static_cast<float>(玩家读数::单例().后勤());
  // With 后勤 100 the factor is 1.5, so 载重 50 becomes 75.
  return static_cast<int32_t>(std::floor((l / (l + 100.0f) + 1.0f) * static_cast<float>(载重)));
}
