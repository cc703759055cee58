#pragma once
// The new-game screen's operations on the state it keeps in the save data (points, rolled
// skills, packs), and "开始", which turns that state into a new slot. The state lives in
// 存档数据, so a roll or an advert reward outlasts the screen; every operation asks for a save.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/clock.h"
#include "world/save_data.h"

namespace 行动 {

inline constexpr int32_t 开局广告加点 = 10;        // what "通用加十" buys
inline constexpr const char* 存档键格式 = "yyyy-MM-dd hh:mm:ss";

// "+": one point of 通用点 into the skill. False, nothing changed, when no point is left. A
// name that is not among 开局属性 throws std::invalid_argument.
bool 开局加点(存档数据& cd, const std::string& 技能);
// "普通随机": the points back to base plus advert points, every skill rolled in [0, 50].
void 开局普通随机(存档数据& cd);
// "高级随机", after its advert: the same with every skill in [20, 80].
void 开局高级随机(存档数据& cd);
// "通用加十", after its advert: 开局广告加点 more points, kept by later rolls.
void 开局通用加十(存档数据& cd);
// A pack's advert watched: the pack is active. False when it already was.
bool 激活开局礼包(存档数据& cd, 开局礼包& r);
// A fresh offer (20 points, the table's packs, skills in [0, 50]), saved.
void 重置开局(存档数据& cd);

// The key of a slot made at 时刻: the time as 存档键格式, moved on one second at a time while
// it names a slot already (the 12-hour text repeats twice a day), so no slot is overwritten.
std::string 空闲存档键(const 存档数据& cd, plat::DateTime 时刻);

// "开始": a new survivor under 空闲存档键(时刻), made the current slot, set up with the points,
// skills and active packs chosen; then the new-game state is reset for the next game and the
// game saved. Returns the new player. A pack naming an item the table lacks throws
// std::invalid_argument before anything changes.
std::shared_ptr<玩家> 开始游戏(存档数据& cd, plat::DateTime 时刻);

}  // namespace 行动
