#pragma once
// Barter and gifts: how a survivor values the two boxes of a deal, when it accepts, what the
// deal does to its affection, and befriending. The barter panel keeps the boxes and its lists;
// these rules read the boxes and, on "交易", apply the deal to the real backpacks.

#include <cstdint>
#include <memory>

#include "core/ordered_map.h"
#include "world/player.h"

namespace 行动 {

// What one side puts in its box: item key -> units.
using 交易框 = 有序字典<int32_t, int32_t>;

// A stranger whose affection reaches this becomes a friend.
inline constexpr int32_t 好友好感 = 60;
// The warmest greeting; also the roster's recruiting threshold.
inline constexpr int32_t 亲密好感 = 80;
// The survivor's favourite item counts this many times its value.
inline constexpr float 喜好倍率 = 1.5f;

// Vehicles and items without a trade category are never listed nor traded.
bool 可以交易(const 道具& d);

// The discount F on the player's goods: half value, plus up to 0.1 for affection and up to
// 0.2 for the social skill.
float 交易系数(const 玩家& p, const npc& n);
// floor(T × F): what the survivor makes of goods worth T (favourite already counted) offered
// by the player.
int64_t 交易估值(const 玩家& p, const npc& n, float T);
// T of the player's box: the sum of value × units, the favourite at 喜好倍率.
float 玩家货物原价(const npc& n, const 玩家& p, const 交易框& 玩家给出);

struct 交易价值 {
  int64_t 玩家道具价值 = 0;  // the player's box as the survivor sees it
  int64_t npc道具价值 = 0;   // the survivor's box at full value
  int64_t 盈余() const { return 玩家道具价值 - npc道具价值; }
};
交易价值 计算双方价值(const 玩家& p, const npc& n, const 交易框& npc给出, const 交易框& 玩家给出);

// The affection a surplus buys with a survivor of level 等级: surplus / 等级³ written to one
// decimal, its integer part, one more when that decimal is 9. A surplus below 0 buys nothing.
int32_t 计算增加好感度(int64_t 盈余, int32_t 等级);

enum class 交易回应 {
  亏了,  // "不行，这样我亏了。"
  公平,  // "好吧，这个交易很公平。"
  感谢,  // "太感谢了。"
};
struct 交易判断 {
  交易价值 价值;
  bool 可以交易 = false;  // the "交易" button's enabled state
  交易回应 回应 = 交易回应::亏了;
  int32_t 增加好感 = 0;
};
交易判断 判断交易结果(const 玩家& p, const npc& n, const 交易框& npc给出, const 交易框& 玩家给出);

enum class 问候 {
  有事,    // "有事吗？"
  老朋友,  // affection 60 to 79
  亲兄弟,  // affection 80 and more
};
问候 打招呼(const npc& n);

struct 成交结果 {
  bool 成交 = false;
  int32_t 增加好感 = 0;
  bool 成为好友 = false;
};
// "交易" with the survivor of a card in the current location: the affection gain is added and
// toasted ("{0}对你的好感增加{1}", also for 0), at 60 or more the survivor becomes a friend,
// then the goods change hands. An offer worth less than the survivor's box is not made. A box
// asking more units than the side holds toasts "道具数量不足"; either refusal changes nothing.
// Unknown or untradable keys, or counts of 0 or less, throw std::invalid_argument.
成交结果 确认交易(玩家& p, 据点2& 幸存者卡牌, const 交易框& npc给出, const 交易框& 玩家给出);
// The same deal with a friend from the roster (gift mode): no befriending.
成交结果 确认送礼(玩家& p, npc& 好友, const 交易框& npc给出, const 交易框& 玩家给出);
// The same deal with a survivor whose card the caller keeps (the barter panel from a survivor
// card): affection, toast, goods and save as above; 成为好友 says the affection reached 好友好感,
// and the caller befriends (结为好友) as the card's owner sees fit.
成交结果 确认交易(玩家& p, npc& 幸存者, const 交易框& npc给出, const 交易框& 玩家给出);
// The survivor of the card joins the friend list and its card leaves the current location,
// with the toast "{名称}已出现在你的好友列表中".
void 结为好友(玩家& p, 据点2& 幸存者卡牌);

}  // namespace 行动
