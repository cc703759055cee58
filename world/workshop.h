#pragma once
// The home fixtures' rules: the timed cycle of the plot, the rain collector and the brewing vat,
// crafting at the weapon, armour and medicine benches, and the upgrade every fixture (the
// kitchen too) shares. The interior page calls these and draws what they return.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "world/player.h"

namespace 行动 {

// The code's own cap on a fixture's level, whatever the table holds beyond it.
inline constexpr int32_t 工作台满级 = 10;

// ---- timed cycle (plot, rain collector, brewing vat) ----

// True for the three fixtures that run a cycle.
bool 是循环工作台(int32_t 类型);
// The cycle length of the card's current level row; 0 for any other kind.
int32_t 循环时长(const 据点2& r);
// The item a cycle of that kind yields; -1 for any other kind.
int32_t 循环产物(int32_t 类型);

struct 循环结果 {
  enum class 种类 { 未动, 布置, 领取 };
  种类 做了 = 种类::未动;
  // What was collected (数量 = the yield), for the flying icon; null unless 领取.
  std::shared_ptr<道具> 产物;
};

// The cycle button of a card on the current location. Idle: spends 布置时间, starts the
// countdown with the level's yield and records the card in 生长据点. Ready: the yield goes to
// the backpack, the card is idle again and leaves 生长据点. Counting down, or a level that
// cannot be used yet: nothing. A card that is no cycle fixture, or not in the current location,
// throws std::invalid_argument. Collecting is what ends a card's entry in 生长据点, so the page
// only redraws its timers and drops no entry itself.
循环结果 循环操作(玩家& p, 据点2& r);

// ---- upgrade (all seven fixtures) ----

// The level row an upgrade would move to; null at 工作台满级 or when the table has no next row.
std::shared_ptr<工作台等级> 下一等级(const 据点2& r);
// The building material the next upgrade takes, after the player's research discount: the
// card text shows this very number.
int32_t 升级所需建材(const 玩家& p, const 据点2& r);

enum class 升级结果 { 已升级, 已满级, 材料不足 };
// Takes the material and moves the card to the next level row; the cycle state, countdown and
// pending yield stay. Refusals toast "工作台已满级" or "材料不足" and change nothing.
升级结果 工作台升级(玩家& p, 据点2& r);

// ---- crafting (weapon, armour and medicine benches) ----

struct 制作配方 {
  int32_t 材料;        // item key one craft uses 消耗 of
  const char* 类别;    // the item category it makes
  int32_t 玩家::*技能;  // the skill that sets the value window
};
// The recipe of a bench kind; nothing for other kinds.
std::optional<制作配方> 配方(int32_t 类型);

// A copy of a random table item of category 类别 whose value lies in
// [技能 × 最小倍率, 技能 × 最大倍率]; item 0 when none does.
std::shared_ptr<道具> 选择制作的道具(const 据点2& r, const std::string& 类别, int32_t 技能);

struct 制作结果 {
  bool 成功 = false;
  std::shared_ptr<道具> 成品;  // the drawn item; exactly one unit went to the backpack
};
// One craft: spends 制作时间, takes 消耗 of the material, puts one drawn item in the backpack.
// Too little material toasts "材料不足" and changes nothing. Any level crafts. A card that is
// no bench throws std::invalid_argument.
制作结果 工作台制作(玩家& p, 据点2& r);

}  // namespace 行动
