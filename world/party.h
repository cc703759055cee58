#pragma once
// The party roster's rules: who may be recruited, what it costs, the order friends are listed
// in, and the advert that warms every friend. Party time runs out on the clock (消耗时间).

#include <cstdint>
#include <vector>

#include "world/player.h"

namespace 行动 {

// A friend with this affection may be invited into the party.
inline constexpr int32_t 参战好感 = 80;
// Units of the friend's favourite item an invitation costs.
inline constexpr int32_t 参战费用 = 10;
// What the roster's advert adds to every friend's affection.
inline constexpr int32_t 广告好感 = 30;

// "邀请参战" is offered: not in the party and affection at least 参战好感.
bool 可以邀请(const npc& n);

enum class 邀请结果 { 已入队, 不可邀请, 道具数量不足 };
// Takes 10 of the friend's favourite item, gives it 100 hours in the party. Too few of the item
// toasts "道具数量不足"; a friend not on offer is refused; both change nothing. A key that is
// no friend throws std::invalid_argument.
邀请结果 邀请参战(玩家& p, int32_t 好友键);

// The advert's reward: every friend's affection + 30 (stored past 100, read clamped).
void 广告增加好感(玩家& p);

// Friend keys as the roster lists them: highest level first, equal levels in friend-list order.
std::vector<int32_t> 好友顺序(const 玩家& p);

}  // namespace 行动
