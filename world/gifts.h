#pragma once
// The settings page's gifts: the newcomer gift (once per save slot), the daily gift (shared by
// every slot of the save file, one a day on the device clock) and the rewards of gift codes.
// Same conventions as world/explore.h: toasts and record events here, the page in the screens,
// refusals change nothing. Which typed text is a code is decided above (core/gift_codes.h); a
// code arrives here with its reward.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/clock.h"
#include "world/player.h"

namespace 行动 {

struct 礼包物品 {
  int32_t 道具;
  int32_t 数量;
};
inline constexpr 礼包物品 新手礼包内容[] = {{50, 1}, {51, 1}, {38, 10}};
inline constexpr 礼包物品 每日礼包内容[] = {{0, 20}, {4, 20}, {35, 5}, {36, 5}};
inline constexpr plat::TimeSpan 每日礼包间隔{24LL * 3600 * plat::TimeSpan::kTicksPerSecond};
inline constexpr int32_t 全部物资增加 = 5;

inline constexpr const char* 已领取提示 = "当前存档已领取过该礼包";
inline constexpr const char* 今日已领提示 = "今日已经领取过该礼包了";

// "新手礼包": the slot's one newcomer gift into the backpack, a toast per item. Refused with
// 已领取提示 once taken.
bool 领取新手礼包(玩家& p);

// The daily gift's state in the save file, shared by every slot.
struct 每日礼包状态 {
  bool& 可领取;
  plat::DateTime& 下次可领取;
};
// "每日礼包": the gift into the backpack and the next one a day from 现在. Refused with
// 今日已领提示 while the countdown runs.
bool 领取每日礼包(玩家& p, 每日礼包状态 s, plat::DateTime 现在);
// The countdown at 现在: the time left, or nothing once the gift can be taken (it turns
// available when its time is reached, and is saved). A next time more than a day ahead (the
// clock was set back since the claim) is pulled in to a day from now, so a wrong clock at the
// moment of a claim cannot lock the gift away for longer than a day.
std::optional<plat::TimeSpan> 每日礼包倒计时(每日礼包状态 s, plat::DateTime 现在);

enum class 礼包种类 {
  道具,        // 数量 of item 道具 into the backpack
  载具,        // vehicle 道具 in place of the current one, which stays behind as a location
  全部物资,    // every backpack entry + 全部物资增加
  全地图解锁,  // stored "全地图解锁" = 1: every city open (device-wide)
  免广告,      // stored 免广告设置键 = 1: rewards without adverts (device-wide)
};
struct 礼包奖励 {
  礼包种类 种类 = 礼包种类::道具;
  int32_t 道具 = 0;
  int32_t 数量 = 1;
};
// A reward as the build's configuration names it ("道具", "载具", "全部物资", "全地图解锁",
// "免广告"). Throws std::invalid_argument saying what is wrong: an unknown kind, an item the
// table lacks, a vehicle that is not one, a count below 1.
礼包奖励 解析礼包奖励(std::string_view 种类, int32_t 道具, int32_t 数量);
// The two device-wide switches may be entered again; the rest once per save slot.
bool 每存档一次(礼包种类 k);

// A code's reward into this slot, with its toast; the code joins 礼包列表 when the reward is
// once per slot. Refused with 已领取提示 when this slot has claimed it. The reward must come
// from 解析礼包奖励.
bool 兑换礼包码(玩家& p, const std::string& 码, const 礼包奖励& 奖励);

// The vehicle of a gift, swapped in by 更换载具 (world/travel.h) from no location: the old
// vehicle stays behind as a location under a new key.
void 送出载具(玩家& p, std::shared_ptr<道具> 载具);

}  // namespace 行动
