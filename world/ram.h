#pragma once
// Ramming through a horde with the vehicle, and handing out what a won fight or a ram brought
// in. Same conventions as world/explore.h: records, toasts and record events here; panels in
// the screens; impossible calls throw before any change.
//
// A ram costs durability: the zombies' damage summed (the lord's too on a lord horde), less
// with handicraft, never below half. What it brings in is rolled once per zombie the vehicle
// can flatten (血量 below its 撞击): pieces of the zombie's loot item 200 + 等级.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ordered_map.h"
#include "world/player.h"

namespace 行动 {

using 收获表 = 有序字典<int32_t, int32_t>;  // item key -> pieces

// The loot keys a ram can bring in, one per zombie level 1 to 10.
inline constexpr int32_t 撞击收获首键 = 201;
inline constexpr int32_t 撞击收获末键 = 210;

// "尸潮名称": a horde meets the player. The battle and the victory read it from 玩家.遭遇尸潮.
void 遭遇尸潮(玩家& p, std::shared_ptr<据点> 尸潮);

// Durability a ram through 尸潮 costs: floor((1 − 0.5·C/(C+100))·Z) in single precision, Z
// the zombies' 伤害 summed (plus the lord's on a lord horde), C the player's 手工.
int32_t 计算载具损失耐久(const 玩家& p, const 据点& 尸潮);

// Whether "撞过去" is offered, and if not, why.
enum class 撞击条件 { 可以, 有领主, 没有载具, 耐久不足 };
撞击条件 能否撞过去(const 玩家& p, const 据点& 尸潮, int32_t 损失耐久);

// Pieces one flattened zombie brings for a draw x in [0, 1]: none up to 0.3, then 1 up to
// 0.8, 2 up to 0.95, 3 above.
int32_t 撞击收获件数(float x);
// The ram's spoils: the keys 201 to 210, all present. Every zombie of the horde draws once, in
// order, through the game's random source, so a seeded game rolls the same; a zombie the
// vehicle cannot flatten, or whose level has no loot item, draws and brings nothing.
收获表 掷撞击收获(const 玩家& p, const 据点& 尸潮);

// The spoils line: "{名字}*{件数}" for each entry above 0, in order, joined with ",".
std::string 收获文本(const 收获表& 收获);
bool 有收获(const 收获表& 收获);

// Adds 收获 × 倍数 to the backpack, toasting "获得{0}×{1}" per entry above 0; the pieces added.
int64_t 发放收获(玩家& p, const 收获表& 收获, int32_t 倍数);

// What a victory panel hands out.
struct 胜利奖励 {
  int32_t 胜利类型 = 1;       // 0 ram, 1 zombies beaten, 2 hostile survivors beaten
  收获表 道具字典;            // the ram's spoils (a battle's are 玩家.战斗收获)
  int32_t 载具损失耐久 = 0;   // the ram's cost
};
// "领取" (倍数 1) / "双倍领取" after its advert (倍数 2). A ram pays its durability once and
// brings its spoils × 倍数; a battle's spoils are already in the backpack, so only 倍数 2 adds
// them once more. On the location list (主页类型::据点列表) the location fought over, 战场, leaves the
// map and 探索条件已变 is fired. Saves. True when 战场 left the map. 倍数 other than 1 or 2
// throws before any change.
bool 领取胜利奖励(玩家& p, const 胜利奖励& 奖励, int32_t 倍数, const std::shared_ptr<据点>& 战场);

}  // namespace 行动
