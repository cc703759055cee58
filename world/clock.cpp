// Members of 玩家 (world/player.h): the passing of hours, 消耗时间 and the timed workbenches.
#include "world/player.h"

#include <vector>

#include "core/events.h"
#include "data/context.h"
#include "data/fixed.h"
#include "data/goods_index.h"
#include "world/notices.h"
#include "world/requests.h"

namespace {

// A snapshot of the keys, last first, so callers can erase entries while looping.
template <class M>
std::vector<typename M::key_type> 倒序键(const M& m) {
  std::vector<typename M::key_type> 键;
  键.reserve(m.size());
  for (auto it = m.rbegin(); it != m.rend(); ++it) 键.push_back(it->first);
  return 键;
}

}  // namespace

void 玩家::消耗时间(int32_t 小时, int32_t 劳作, int32_t 每小时疲劳) {
  时间(时间() + 小时);
  饥饿(饥饿() - 2 * 小时);
  水分(水分() - 2 * 小时);
  医疗物品使用倒计时 -= 小时;

  for (int32_t h = 0; h < 小时; ++h) {
    扣npc好感度倒计时 -= 1;
    npc背包刷新倒计时 -= 1;
    if (扣npc好感度倒计时 <= 0) {
      扣npc好感度倒计时 = 固定计时::好感衰减间隔;
      // Last inserted first; erasing gives the next entry, and the step back the one before.
      // Each friend is a record of its own somewhere on the heap: the one a few places on is
      // fetched while this one is done.
      constexpr int 提前 = 6;
      auto 前方 = npc列表.end();
      for (int i = 0; i < 提前 && 前方 != npc列表.begin(); ++i) __builtin_prefetch(&(--前方)->second->_好感, 1);
      for (auto it = npc列表.end(); it != npc列表.begin();) {
        --it;
        if (前方 != npc列表.begin()) __builtin_prefetch(&(--前方)->second->_好感, 1);
        auto& n = *it->second;
        n.好感(n.好感() - 1);
        if (n.好感() <= 0) it = npc列表.erase(it);
      }
    }
    if (npc背包刷新倒计时 <= 0) {
      npc背包刷新倒计时 = 固定计时::npc背包刷新间隔;
      货物索引 索引(资源::单例().道具字典);
      for (auto it = npc列表.rbegin(); it != npc列表.rend(); ++it) it->second->初始化背包(索引);
    }
  }

  for (int32_t k : 倒序键(参战npc)) {
    auto 友 = npc列表.find(k);
    if (友 == npc列表.end()) {
      参战npc.erase(k);
      continue;
    }
    友->second->离队倒计时 -= 小时;
    if (友->second->离队倒计时 <= 0) {
      友->second->在队伍里 = false;
      参战npc.erase(k);
    }
  }

  检测工作台生长(小时);

  const int32_t s = 疲劳();
  if (劳作 != 0) {
    疲劳(s - 小时 * 每小时疲劳);
  } else {
    疲劳(s + 小时 * 每小时疲劳);
  }

  世界请求::单例().请求保存();
}

void 玩家::检测工作台生长(int32_t 小时) {
  std::vector<int32_t> 键;
  键.reserve(生长据点.size());
  for (const auto& [k, 位置] : 生长据点) 键.push_back(k);
  for (int32_t k : 键) {
    const auto [层, 据点键] = 生长据点.at(k);
    auto j = 据点列表.find(据点键);
    if (j == 据点列表.end()) {
      生长据点.erase(k);
      continue;
    }
    // A card that is no longer on its floor can never be collected; drop it like a lost location.
    auto f = j->second->据点内卡牌.find(层);
    if (f == j->second->据点内卡牌.end() || !f->second.contains(k)) {
      生长据点.erase(k);
      continue;
    }
    auto& c = f->second.at(k);
    c->生长倒计时 -= 小时;
    if (c->生长倒计时 <= 0) c->据点状态 = 2;
  }
  记录事件::小时已过.触发(小时);
}
