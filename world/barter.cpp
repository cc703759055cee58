#include "world/barter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "core/events.h"
#include "core/format.h"
#include "world/notices.h"
#include "world/requests.h"

namespace 行动 {

namespace {

void 弹条(const std::string& s) { 事件::单例().触发事件("弹条", s); }

using 背包表 = 有序字典<int32_t, std::shared_ptr<道具>>;

// A box whose keys both sides know, whose items can be traded and whose counts are positive;
// anything else is a caller's fault, refused before the deal touches a record.
void 查框(const 交易框& 框, const 背包表& 给方, const 背包表& 收方, const char* 哪方) {
  for (const auto& [k, 数] : 框) {
    auto d = 给方.find(k);
    if (d == 给方.end() || !收方.contains(k))
      throw std::invalid_argument(格式化("交易: {0}的交易框里有未知道具 {1}", 哪方, k));
    if (!可以交易(*d->second))
      throw std::invalid_argument(格式化("交易: {0}的交易框里的 {1} 不能交易", 哪方, d->second->名字));
    if (数 <= 0) throw std::invalid_argument(格式化("交易: {0}的交易框里 {1} 的数量 {2}", 哪方, d->second->名字, 数));
  }
}

bool 存量够(const 交易框& 框, const 背包表& 给方) {
  return std::all_of(框.begin(), 框.end(), [&](const auto& kv) { return 给方.at(kv.first)->数量 >= kv.second; });
}

void 交换货物(玩家& p, npc& n, const 交易框& npc给出, const 交易框& 玩家给出) {
  n.货物已动();
  for (const auto& [k, 数] : npc给出) {
    p.背包.at(k)->数量 += 数;
    n.背包.at(k)->数量 -= 数;
  }
  for (const auto& [k, 数] : 玩家给出) {
    n.背包.at(k)->数量 += 数;
    p.背包.at(k)->数量 -= 数;
  }
}

成交结果 成交(玩家& p, npc& n, const 交易框& npc给出, const 交易框& 玩家给出, 据点2* 卡牌) {
  查框(npc给出, n.背包, p.背包, "幸存者");
  查框(玩家给出, p.背包, n.背包, "玩家");
  if (卡牌) {
    auto j = p.当前所在据点();
    if (!j || !j->卡牌所在层(卡牌->索引))
      throw std::invalid_argument(格式化("交易: 幸存者卡牌 \"{0}\" 不在当前据点", 卡牌->名字));
  }
  成交结果 结果;
  if (!存量够(npc给出, n.背包) || !存量够(玩家给出, p.背包)) {
    弹条("道具数量不足");
    return 结果;
  }
  const auto 判断 = 判断交易结果(p, n, npc给出, 玩家给出);
  if (!判断.可以交易) return 结果;

  结果.成交 = true;
  结果.增加好感 = 判断.增加好感;
  // Raw affection may pass 100 (reads clamp it), but never wrap.
  n._好感 = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(n.好感()) + 判断.增加好感,
                                                    std::numeric_limits<int32_t>::max()));
  弹条(格式化("{0}对你的好感增加{1}", n.名称, 判断.增加好感));
  if (卡牌 && n.好感() >= 好友好感) {
    结为好友(p, *卡牌);
    结果.成为好友 = true;
  }
  交换货物(p, n, npc给出, 玩家给出);
  记录事件::背包已变.触发();
  世界请求::单例().请求保存();
  return 结果;
}

}  // namespace

bool 可以交易(const 道具& d) { return d.类别索引() != 5; }

float 交易系数(const 玩家& p, const npc& n) {
  const float a = static_cast<float>(n.好感());
  const float 社交 = static_cast<float>(p.社交);
  return a / 1000.0f + 0.5f + 社交 * 0.2f / (社交 + 100.0f);
}

int64_t 交易估值(const 玩家& p, const npc& n, float T) {
  return static_cast<int64_t>(std::floor(T * 交易系数(p, n)));
}

float 玩家货物原价(const npc& n, const 玩家& p, const 交易框& 玩家给出) {
  const int32_t 喜好 = n.喜好 ? n.喜好->索引 : -1;
  float T = 0.0f;
  for (const auto& [k, 数] : 玩家给出) {
    const int64_t 价值 = p.背包.at(k)->价值;
    if (k == 喜好) {
      T += static_cast<float>(价值) * 喜好倍率 * static_cast<float>(数);
    } else {
      T += static_cast<float>(价值 * 数);
    }
  }
  return T;
}

交易价值 计算双方价值(const 玩家& p, const npc& n, const 交易框& npc给出, const 交易框& 玩家给出) {
  float 和 = 0.0f;
  for (const auto& [k, 数] : npc给出) 和 += static_cast<float>(n.背包.at(k)->价值 * 数);
  交易价值 v;
  v.npc道具价值 = static_cast<int64_t>(std::floor(和));
  v.玩家道具价值 = 交易估值(p, n, 玩家货物原价(n, p, 玩家给出));
  return v;
}

int32_t 计算增加好感度(int64_t 盈余, int32_t 等级) {
  if (盈余 <= 0) return 0;
  // A level below 1 would divide by zero, and a cube past int32 would wrap: both are taken as
  // the nearest sound value.
  const int64_t L = std::max<int64_t>(1, 等级);
  const float x = static_cast<float>(盈余) / static_cast<float>(L * L * L);
  // Written to one decimal, half away from zero; a float times 10 is exact in a double.
  const double 十分 = std::round(static_cast<double>(x) * 10.0);
  const double 整数部分 = std::floor(十分 / 10.0);
  const double 小数位 = 十分 - 整数部分 * 10.0;
  const double 增加 = 整数部分 + (小数位 == 9.0 ? 1.0 : 0.0);
  return static_cast<int32_t>(std::min<double>(增加, std::numeric_limits<int32_t>::max()));
}

交易判断 判断交易结果(const 玩家& p, const npc& n, const 交易框& npc给出, const 交易框& 玩家给出) {
  交易判断 r;
  r.价值 = 计算双方价值(p, n, npc给出, 玩家给出);
  const int64_t s = r.价值.盈余();
  r.可以交易 = s >= 0;
  r.回应 = s < 0 ? 交易回应::亏了 : s <= r.价值.npc道具价值 / 10 ? 交易回应::公平 : 交易回应::感谢;
  r.增加好感 = 计算增加好感度(s, n.等级);
  return r;
}

问候 打招呼(const npc& n) {
  const int32_t a = n.好感();
  return a < 好友好感 ? 问候::有事 : a < 亲密好感 ? 问候::老朋友 : 问候::亲兄弟;
}

成交结果 确认交易(玩家& p, 据点2& 幸存者卡牌, const 交易框& npc给出, const 交易框& 玩家给出) {
  if (幸存者卡牌.类型 != 卡牌类型::幸存者 || !幸存者卡牌.npc)
    throw std::invalid_argument(格式化("交易: 卡牌 \"{0}\" 不是幸存者", 幸存者卡牌.名字));
  return 成交(p, *幸存者卡牌.npc, npc给出, 玩家给出, &幸存者卡牌);
}

成交结果 确认送礼(玩家& p, npc& 好友, const 交易框& npc给出, const 交易框& 玩家给出) {
  return 成交(p, 好友, npc给出, 玩家给出, nullptr);
}

成交结果 确认交易(玩家& p, npc& 幸存者, const 交易框& npc给出, const 交易框& 玩家给出) {
  auto r = 成交(p, 幸存者, npc给出, 玩家给出, nullptr);
  r.成为好友 = r.成交 && 幸存者.好感() >= 好友好感;
  return r;
}

void 结为好友(玩家& p, 据点2& 幸存者卡牌) {
  auto n = 幸存者卡牌.npc;
  auto j = p.当前所在据点();
  const auto 层 = j ? j->卡牌所在层(幸存者卡牌.索引) : std::nullopt;
  if (幸存者卡牌.类型 != 卡牌类型::幸存者 || !n || !层)
    throw std::invalid_argument(格式化("结为好友: 卡牌 \"{0}\" 不是当前据点的幸存者", 幸存者卡牌.名字));
  p.npc列表.insert_or_assign(n->索引, n);
  弹条(格式化("{0}已出现在你的好友列表中", n->名称));
  // Last, and by a copy of the key: the floor may be the card's only owner.
  const int32_t 键 = 幸存者卡牌.索引;
  j->据点内卡牌.at(*层).erase(键);
  世界请求::单例().请求保存();
}

}  // namespace 行动
