#pragma once
// The rules of a fight: who waits to enter, the player's numbers from skills and equipment,
// what a hit costs, how the player's weapon and armour wear out, what a fallen enemy drops, and
// what a battle's end does to the party and to the city's lords. The battle panel and its units
// call these; none of them draws anything.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "world/player.h"

namespace 行动 {

// Battle kinds.
namespace 战斗种类 {
inline constexpr int32_t 尸潮 = 0;      // the horde the player ran into on the location list
inline constexpr int32_t 室内僵尸 = 1;  // the zombies of the current floor's zombie cards
inline constexpr int32_t 幸存者 = 2;    // the hostile survivors of the current floor
}  // namespace 战斗种类

// Outcome codes of "战斗结束".
namespace 战斗结果 {
inline constexpr int32_t 阵亡 = 0;
inline constexpr int32_t 僵尸全灭 = 1;
inline constexpr int32_t 幸存者全灭 = 2;
}  // namespace 战斗结果

// Zombies waiting to enter, in entry order: kind 0 the horde's, its lord last; kind 1 those of
// the current floor's zombie cards in card order. The records are shared, not copied: damage
// written into them stays.
std::vector<std::shared_ptr<僵尸>> 僵尸队列(const 玩家& p, int32_t 种类);
// Hostile survivors of the current floor's survivor cards, in card order.
std::vector<std::shared_ptr<npc>> 敌人队列(const 玩家& p);

// The equipped weapon and armour (every item has a backpack entry).
道具& 当前武器(const 玩家& p);
道具& 当前防具(const 玩家& p);
// floor((S / (S + 100) + 1) × 伤害), S = 射击 for a weapon that needs shooting, else 近战.
int32_t 玩家伤害(const 玩家& p, const 道具& 武器);
// floor((M / (M + 100) + 1) × 防御), M = 近战.
int32_t 玩家防御(const 玩家& p, const 道具& 防具);
// What a hit of n against 防御 takes: never less than 1, so a hit never heals.
int32_t 受到伤害(int32_t n, int32_t 防御);

// The player's armour after a hit of n (before defence), 防御 being the player's derived
// defence: loses min(防御, n) durability; at 0 one piece is used up and the next starts whole;
// with none left the default armour is worn. Fires 装备已变. True when a piece broke.
bool 防具掉耐久(玩家& p, int32_t n, int32_t 防御);
// The weapon after one shot: 1 durability, same break rule, the default weapon last.
bool 武器掉耐久(玩家& p);

// Pieces a zombie drops for a draw x in [0, 1]: ≤ 0.3 none, ≤ 0.8 one, ≤ 0.95 two, else three.
int32_t 掉落件数(float x);
// The spoils item of a zombie: the catalogue item of its level + 200, or none (then it drops
// nothing, without error).
std::shared_ptr<道具> 僵尸战利品(const 僵尸& z);
// A fallen zombie's drop: draws, adds to the backpack and to 战斗收获. Returns (item key,
// pieces); pieces 0 when nothing dropped.
std::pair<int32_t, int32_t> 僵尸掉落(玩家& p, const 僵尸& z);
// A fallen hostile survivor: each piece of its goods drops with chance 0.3 (its own goods stay).
// Returns (item key, pieces) per kind that dropped, in its backpack's order.
std::vector<std::pair<int32_t, int32_t>> 幸存者掉落(玩家& p, const npc& n);

// The battle is over: party members at 0 life or less leave the party and the friend list.
void 移除阵亡队友(玩家& p);
// A horde's lord fell: it leaves the city's lords; with none left to appear or standing, the
// next city opens. True when that happened and is worth a toast (the count stays at 8 or less;
// it still counts up beyond).
bool 领主被击败(玩家& p);

}  // namespace 行动
