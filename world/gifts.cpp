/*
 * Hands out the starter gift, the daily gift and gift code rewards. Each claim first checks
 * whether it is still open, then grants the items with a toast, and requests a save last. A code's
 * reward is checked against the item table by 解析礼包奖励 before 兑换礼包码 applies it, since the latter
 * looks items up without checks of its own.
 */
#include "world/gifts.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/ads.h"
#include "core/deep_copy.h"
#include "core/events.h"
#include "core/format.h"
#include "data/context.h"
#include "platform/base/settings.h"
#include "world/notices.h"
#include "world/travel.h"

namespace 行动 {
namespace {

using 通知::保存;
using 通知::弹条;

// Added in 64 bits because int32_t overflow is undefined; 2147483600 + 100 stops at 2147483647
// instead of wrapping to a negative count.
int32_t 饱和加(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// n of item k into the backpack. A slot saved before the item joined the table gets its entry
// now instead of losing the gift.
std::shared_ptr<道具> 放入背包(玩家& p, int32_t k, int32_t n) {
  auto it = p.背包.find(k);
  if (it == p.背包.end()) {
    // A copy, so that counting the player's pieces never alters the table's own record; it starts
    // at 0 so the sum below comes to exactly n.
    auto d = 深拷贝(资源::单例().道具字典.at(k));
    d->数量 = 0;
    it = p.背包.insert(k, d).first;
  }
  it->second->数量 = 饱和加(it->second->数量, n);
  return it->second;
}

void 获得提示(int32_t k, int32_t n) { 弹条(格式化("获得{0}×{1}", 资源::单例().道具字典.at(k)->名字, n)); }

void 背包已变() { 记录事件::背包已变.触发(); }

template <std::size_t N>
void 发放(玩家& p, const 礼包物品 (&内容)[N]) {
  for (const auto& [k, n] : 内容) {
    放入背包(p, k, n);
    获得提示(k, n);
  }
  // Fired once after the whole list, when the load is final, while the toasts come one per item.
  背包已变();
}

}  // namespace

bool 领取新手礼包(玩家& p) {
  if (!p.新手礼包) {
    弹条(已领取提示);
    return false;
  }
  p.新手礼包 = false;
  发放(p, 新手礼包内容);
  保存();
  return true;
}

bool 领取每日礼包(玩家& p, 每日礼包状态 s, plat::DateTime 现在) {
  // The countdown may not have ticked since its time came (the page was closed meanwhile).
  if (!s.可领取 && 现在 >= s.下次可领取) s.可领取 = true;
  if (!s.可领取) {
    弹条(今日已领提示);
    return false;
  }
  s.可领取 = false;
  // Counted from the moment of claiming, not from when the gift fell due, so a late claim moves
  // the next one back as well.
  s.下次可领取 = 现在 + 每日礼包间隔;
  发放(p, 每日礼包内容);
  保存();
  return true;
}

std::optional<plat::TimeSpan> 每日礼包倒计时(每日礼包状态 s, plat::DateTime 现在) {
  if (s.可领取) return std::nullopt;
  if (现在 >= s.下次可领取) {
    s.可领取 = true;
    保存();
    return std::nullopt;
  }
  // A claim sets the wait to exactly one interval, so a longer one means the clock now reads
  // earlier than it did then; the wait is cut back to one interval.
  if (s.下次可领取 - 现在 > 每日礼包间隔) {
    s.下次可领取 = 现在 + 每日礼包间隔;
    保存();
  }
  return s.下次可领取 - 现在;
}

礼包奖励 解析礼包奖励(std::string_view 种类, int32_t 道具, int32_t 数量) {
  const auto& 表 = 资源::单例().道具字典;
  auto 错 = [&](const std::string& what) {
    return std::invalid_argument("礼包奖励 \"" + std::string(种类) + "\": " + what);
  };
  auto 要道具 = [&] {
    if (!表.count(道具)) throw 错(格式化("道具 {0} is not in the item table", 道具));
  };
  // The given 数量 counts only for 道具; the other kinds replace it with a fixed amount.
  礼包奖励 r{礼包种类::道具, 道具, 数量};
  if (种类 == "道具") {
    要道具();
    if (数量 < 1) throw 错(格式化("数量 {0} is below 1", 数量));
  } else if (种类 == "载具") {
    要道具();
    if (表.at(道具)->类别 != "载具") throw 错(格式化("道具 {0} is no vehicle", 道具));
    r = {礼包种类::载具, 道具, 1};
  } else if (种类 == "全部物资") {
    r = {礼包种类::全部物资, 0, 全部物资增加};
  } else if (种类 == "全地图解锁") {
    r = {礼包种类::全地图解锁, 0, 1};
  } else if (种类 == "免广告") {
    r = {礼包种类::免广告, 0, 1};
  } else {
    throw 错("unknown kind (道具, 载具, 全部物资, 全地图解锁 or 免广告)");
  }
  return r;
}

// These two kinds only set a settings flag to 1, so redeeming them again changes nothing and their
// code is not recorded in the slot.
bool 每存档一次(礼包种类 k) { return k != 礼包种类::全地图解锁 && k != 礼包种类::免广告; }

bool 兑换礼包码(玩家& p, const std::string& 码, const 礼包奖励& 奖励) {
  const bool 一次 = 每存档一次(奖励.种类);
  if (一次 && std::find(p.礼包列表.begin(), p.礼包列表.end(), 码) != p.礼包列表.end()) {
    弹条(已领取提示);
    return false;
  }
  switch (奖励.种类) {
    case 礼包种类::道具:
      放入背包(p, 奖励.道具, 奖励.数量);
      获得提示(奖励.道具, 奖励.数量);
      背包已变();
      break;
    case 礼包种类::载具:
      送出载具(p, 深拷贝(资源::单例().道具字典.at(奖励.道具)));
      获得提示(奖励.道具, 1);
      break;
    case 礼包种类::全部物资:
      // Raises just the entries the backpack already has; it adds no missing items.
      for (auto& [k, d] : p.背包) d->数量 = 饱和加(d->数量, 全部物资增加);
      弹条(格式化("全部物资+{0}", 全部物资增加));
      背包已变();
      break;
    case 礼包种类::全地图解锁:
      plat::Settings::setInt("全地图解锁", 1);
      弹条("超级雷达已解锁");
      break;
    case 礼包种类::免广告:
      plat::Settings::setInt(免广告设置键, 1);
      弹条("免广告功能已开启");
      break;
  }
  // Recorded after the reward is applied, so a grant that throws does not use up the code.
  if (一次) p.礼包列表.push_back(码);
  保存();
  return true;
}

// The gift comes from outside the map: no location gives it, the old car is left behind on one.
void 送出载具(玩家& p, std::shared_ptr<道具> 载具) { 更换载具(p, std::move(载具), 据点()); }

}  // namespace 行动
