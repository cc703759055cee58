#pragma once
// The kitchen's rules: four tiers of ingredients, each dish 10 of its tier's ingredient and
// some hours, its grade drawn from the tier's chances raised by the cooking skill and by the
// kitchen's level. The kitchen's level, upgrade and usability are the fixtures' (workshop.h).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "world/player.h"

namespace 行动 {

inline constexpr int32_t 厨房档数 = 4;
inline constexpr int32_t 菜肴等级数 = 5;
inline constexpr int32_t 每份食材 = 10;
// The kitchen level each tier needs.
inline constexpr int32_t 厨房解锁等级[厨房档数] = {0, 1, 2, 3};
// Base chance of each dish grade (一坨糊糊 .. 豪华套餐) per tier.
inline constexpr float 厨房成品概率[厨房档数][菜肴等级数] = {
    {0.4f, 0.5f, 0.09f, 0.01f, 0.0f},
    {0.1f, 0.7f, 0.18f, 0.02f, 0.0f},
    {0.0f, 0.3f, 0.5f, 0.15f, 0.05f},
    {0.0f, 0.1f, 0.4f, 0.3f, 0.2f},
};

using 菜肴概率 = std::array<float, 菜肴等级数>;

// What the cooking skill adds to each grade: 0, 0, 烹饪/1000, 烹饪/5000, 烹饪/20000.
菜肴概率 厨艺增益(const 玩家& p);
// What the kitchen's level row adds: 0, 0, 普通套餐, 精品套餐, 豪华套餐.
菜肴概率 厨房增益(const 工作台等级& 级);
// The chance of each grade on tier 档 of this kitchen: base + skill + kitchen, neither clamped
// nor normalised (the page shows the raw sums).
菜肴概率 成品概率(const 玩家& p, const 据点2& 厨房, int32_t 档);
// The grade a draw y in [0, 1] gives: the best grades take the first shares, 一坨糊糊 whatever
// the other four leave; a grade whose chance is 0 is never drawn.
int32_t 抽菜肴等级(const 菜肴概率& P, float y);

bool 档位已解锁(const 据点2& 厨房, int32_t 档);
// The tier's main button: an unlocked tier cooks with one dish's worth of its ingredient; a
// locked one offers the upgrade once the player holds what the upgrade charges (research
// discount and all, the price the kitchen card shows).
bool 档位按钮可用(const 玩家& p, const 据点2& 厨房, int32_t 档);

struct 烹饪结果 {
  bool 成功 = false;
  std::shared_ptr<道具> 菜;  // a copy of the dish with 数量 1, for the flying icon
};
// One dish on tier 档: spends the tier's hours, takes 10 of its ingredient, adds one dish.
// Too little ingredient toasts the ingredient's name followed by "不足". A locked tier or a
// kitchen that cannot be used yet cooks nothing. A tier outside 0..3 throws std::out_of_range,
// a card that is no kitchen std::invalid_argument.
烹饪结果 烹饪一份(玩家& p, 据点2& 厨房, int32_t 档);
// Up to n dishes in a row, each checking the stock first (the page cooks them 0.1 s apart);
// the dishes made.
std::vector<std::shared_ptr<道具>> 烹饪道具(玩家& p, 据点2& 厨房, int32_t 档, int32_t n);

}  // namespace 行动
