#include "world/backpack_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/format.h"
#include "world/explore.h"
#include "world/notices.h"

namespace 行动 {

using namespace 通知;

namespace {

道具& 背包道具(玩家& p, int32_t 道具键, const char* 操作) {
  auto it = p.背包.find(道具键);
  if (it == p.背包.end() || !it->second) throw std::invalid_argument(格式化("{0}: 背包没有道具 {1}", 操作, 道具键));
  return *it->second;
}

// stat + n × per-unit effect, held within int32 however large the batch.
int32_t 加效果(int32_t 当前, int32_t n, int64_t 每个) {
  const int64_t v = static_cast<int64_t>(当前) + static_cast<int64_t>(n) * 每个;
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

使用结果 按类别使用(玩家& p, 道具& d, int32_t n) {
  if (d.类别 == "消耗品") {
    p.水分(加效果(p.水分(), n, d.水分));
    p.饥饿(加效果(p.饥饿(), n, d.饥饿));
    p.生命(加效果(p.生命(), n, d.生命));
    p.疲劳(加效果(p.疲劳(), n, d.疲劳));
    d.数量 -= n;
    return 使用结果::已使用;
  }
  if (d.类别 == "医疗") {
    if (p.医疗物品使用倒计时 > 0) {
      弹条(格式化("医疗物品{0}h之后可以再次使用", p.医疗物品使用倒计时));
      return 使用结果::医疗冷却;
    }
    d.数量 -= n;
    const float H = static_cast<float>(p.医疗);
    const auto 每个 = static_cast<int64_t>(std::floor((H / (H + 100.0f) + 1.0f) * static_cast<float>(d.生命)));
    p.生命(加效果(p.生命(), n, 每个));
    // A batch heals n times and starts the lock once.
    p.医疗物品使用倒计时 = d.冷却时间;
    return 使用结果::已使用;
  }
  if (d.类别 == "稀有品") {
    d.数量 -= n;
    const int64_t 点 = static_cast<int64_t>(n) * d.强化点;
    p.强化点(p.强化点() + 点);
    弹条(格式化("获得{0}强化点", 点));
    return 使用结果::已使用;
  }
  if (d.类别 == "武器" || d.类别 == "防具") {
    // The skill requirements are only shown, never enforced.
    (d.类别 == "武器" ? p.武器 : p.防具) = d.索引;
    弹条("装备成功");
    记录事件::装备已变.触发();
    return 使用结果::已装备;
  }
  return 使用结果::无效果;
}

}  // namespace

使用结果 使用道具(玩家& p, int32_t 道具键, int32_t n) {
  auto& d = 背包道具(p, 道具键, "使用道具");
  // A count of 0 would start the medical lock without healing.
  if (n <= 0 || d.数量 < n) return 使用结果::数量不足;
  const auto r = 按类别使用(p, d, n);
  记录事件::背包已变.触发();
  保存();
  return r;
}

丢弃结果 丢弃道具(玩家& p, int32_t 道具键, int32_t n) {
  auto& d = 背包道具(p, 道具键, "丢弃道具");
  丢弃结果 r;
  n = std::min(n, d.数量);
  if (n <= 0) return r;
  const bool 在据点内 = p.主页类型 == 主页类型::据点内;
  // Inside a location the units go onto its floor; without that floor they would simply vanish.
  if (在据点内 && !p.当前所在据点()) throw std::logic_error("丢弃道具: inside a location that is not on the map");
  d.数量 -= n;
  r.数量 = n;
  if (在据点内) {
    auto& 层 = 当前楼层(p);
    for (auto& [k, c] : 层) {
      if (c->类型 == 卡牌类型::丢弃物品 && c->d && c->d->索引 == d.索引) {
        c->d->数量 += n;
        r.道具牌 = c;
        break;
      }
    }
    if (!r.道具牌) {
      // The pile holds a copy of the carried item, wear and all.
      auto 堆 = 深拷贝(p.背包.at(道具键));
      堆->数量 = n;
      r.道具牌 = std::make_shared<据点2>(堆);
      层.insert(r.道具牌->索引, r.道具牌);
    }
    记录事件::卡牌已变.触发(r.道具牌);
  }
  记录事件::背包已变.触发();
  保存();
  return r;
}

}  // namespace 行动
