#include "world/travel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/format.h"
#include "data/context.h"
#include "data/fixed.h"
#include "world/notices.h"

namespace 行动 {

using namespace 通知;

namespace {

constexpr int32_t 每个零件修复耐久 = 20;
constexpr int32_t 空投燃油 = 500;

道具& 燃油(玩家& p) { return *p.背包.at(固定道具::燃油); }

std::shared_ptr<据点> 找据点(玩家& p, int32_t 据点键, const char* 操作) {
  auto it = p.据点列表.find(据点键);
  if (it == p.据点列表.end()) throw std::invalid_argument(格式化("{0}: 地图上没有据点 {1}", 操作, 据点键));
  return it->second;
}

std::shared_ptr<据点> 找载具据点(玩家& p, int32_t 据点键, const char* 操作) {
  auto r = 找据点(p, 据点键, 操作);
  if (r->类型 != 据点类型::载具 || !r->d) throw std::invalid_argument(格式化("{0}: 据点 {1} 不是载具", 操作, 据点键));
  return r;
}

}  // namespace

int32_t 行程小时(const 玩家& p, int32_t 路程) {
  // Without a vehicle the speed is 1, so the hours equal the distance.
  float 速度 = p.载具 ? p.载具->速度() : 1.0f;
  // A table speed of 0 (or worse) would make every trip endless; such a car crawls like a stopped one.
  if (!(速度 > 0.0f)) 速度 = 1.0f;
  // A distance of 25 at speed 2 gives 12.5, so 12 hours; a distance below the speed takes 0 hours.
  const double h = std::floor(static_cast<double>(static_cast<float>(路程) / 速度));
  // A very low speed can push the result past int32_t, and converting such a double is undefined,
  // so it is clamped first.
  return static_cast<int32_t>(std::clamp<double>(h, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void 驾车(玩家& p, int32_t 小时) {
  p.消耗时间(小时, 1, 1);
  载具扣油(p, 小时);
  载具消耗耐久(p, 小时);
}

int32_t 载具扣油(玩家& p, int32_t 小时) {
  if (!p.载具 || p.载具->油耗 <= 0) return 0;
  auto& 油 = 燃油(p);
  const int64_t 需要 = static_cast<int64_t>(小时) * p.载具->油耗;
  const auto f = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(需要, 油.数量)));
  油.数量 -= f;
  弹条(格式化("油-{0}", f));
  记录事件::背包已变.触发();
  return f;
}

void 载具消耗耐久(玩家& p, int32_t 小时) {
  if (!p.载具) return;
  p.载具->耐久 -= 小时;
  记录事件::载具已变.触发();
}

bool 绕过尸潮(玩家& p, int32_t 据点键) {
  auto r = 找据点(p, 据点键, "绕过尸潮");
  if (r->类型 != 据点类型::尸潮 && r->类型 != 据点类型::领主尸潮)
    throw std::invalid_argument(格式化("绕过尸潮: 据点 {0} 不是尸潮", 据点键));
  if (p.负重超了()) {
    弹条("负重已满");
    return false;
  }
  if (r->存在领主 && p.所在地图) {
    p.所在地图->领主索引列表.push_back(r->领主索引);
    auto& 已 = p.所在地图->已出现领主;
    if (auto it = std::find(已.begin(), 已.end(), r->领主索引); it != 已.end()) 已.erase(it);
  }
  驾车(p, 行程小时(p, r->路程));
  p.据点列表.erase(据点键);
  记录事件::探索条件已变.触发();
  // The trip saved before the horde left the map; without this a reload would bring it back.
  保存();
  return true;
}

bool 替换载具(玩家& p, int32_t 据点键) {
  auto r = 找载具据点(p, 据点键, "替换载具");
  if (p.驾驶 < r->d->驾驶需求) {
    弹条(格式化("{0}需要驾驶技能达到{1}", r->d->名字, r->d->驾驶需求));
    return false;
  }
  if (p.载具) {
    auto q = std::make_shared<据点>(p.载具);
    q->索引 = r->索引;
    p.据点列表.insert_or_assign(据点键, q);
  } else {
    p.据点列表.erase(据点键);
  }
  p.载具 = 深拷贝(r->d);
  记录事件::载具已变.触发();
  保存();
  return true;
}

void 更换载具(玩家& p, std::shared_ptr<道具> 新车, const 据点& 来源) {
  if (!新车) throw std::invalid_argument("更换载具: 没有载具");
  // 来源 may be the list's own entry and 新车 its item: read both before the list changes.
  const int32_t 键 = 来源.索引;
  const bool 在图上 = !来源.空据点;
  if (p.载具) {
    auto q = std::make_shared<据点>(p.载具);
    if (在图上) q->索引 = 键;
    p.据点列表.insert_or_assign(q->索引, q);
  } else if (在图上) {
    p.据点列表.erase(键);
  }
  p.载具 = 深拷贝(新车);
  记录事件::载具已变.触发();
  if (p.主页类型 == 主页类型::据点列表) 记录事件::据点列表已变.触发();
  保存();
}

int32_t 拆卸载具(玩家& p, int32_t 据点键) {
  auto r = 找载具据点(p, 据点键, "拆卸载具");
  const auto n = static_cast<int32_t>(std::clamp<int64_t>(r->d->拆卸(), 0, std::numeric_limits<int32_t>::max()));
  p.进入背包(固定道具::载具零件, n);
  p.据点列表.erase(据点键);
  记录事件::背包已变.触发();
  保存();
  return n;
}

int32_t 修理零件需要数量(const 玩家& p) {
  if (!p.载具) return 0;
  const auto& v = *p.载具;
  const float h = static_cast<float>(p.手工);
  const float 缺 = static_cast<float>(v.耐久上限 - v.耐久);
  // Handicraft raises what one part is counted for. With 手工 100 the factor is 100/200 + 1 = 1.5,
  // so a part counts for 30 and 100 missing durability asks for 3 parts; with 手工 0 it asks for 5.
  const auto 需要 = static_cast<int32_t>(std::floor(缺 / ((h / (h + 100.0f) + 1.0f) * 每个零件修复耐久)));
  const int32_t 持有 = p.背包.at(固定道具::载具零件)->数量;
  // Never negative: an over-full car or a negative stock must not turn a repair into a refund.
  return std::max(0, std::min(需要, 持有));
}

int32_t 修理载具(玩家& p) {
  int32_t n = 0;
  if (p.载具 && p.背包.at(固定道具::载具零件)->数量 > 0) {
    n = 修理零件需要数量(p);
    p.背包.at(固定道具::载具零件)->数量 -= n;
    p.载具->耐久 += 每个零件修复耐久 * n;
    记录事件::载具已变.触发();
    记录事件::背包已变.触发();  // the parts it took
  }
  保存();
  return n;
}

bool 城市已开放(const 玩家& p, int32_t 地图索引, bool 全地图解锁) {
  if (!资源::单例().地图字典.contains(地图索引)) return false;
  // Indexes start at 0: with 解锁地图数量 3, cities 0, 1 and 2 are open. Unlocking everything still
  // needs the city to be in the table.
  return 全地图解锁 || (地图索引 >= 0 && 地图索引 < p.解锁地图数量);
}

城市未开 城市未开原因(const 玩家& p, int32_t 地图索引, bool 全地图解锁) {
  if (城市已开放(p, 地图索引, 全地图解锁)) return 城市未开::已开放;
  return 地图索引 <= p.解锁地图数量 ? 城市未开::待击败领主 : 城市未开::待前一城;
}

int32_t 远行小时(const 玩家& p, int32_t 地图索引) {
  const auto& 表 = 资源::单例().地图字典;
  auto it = 表.find(地图索引);
  if (it == 表.end()) throw std::invalid_argument(格式化("远行小时: 地图表没有索引 {0}", 地图索引));
  return 行程小时(p, it->second->路程);
}

bool 出发(玩家& p, int32_t 地图索引, bool 全地图解锁) {
  if (!城市已开放(p, 地图索引, 全地图解锁)) return false;
  const int32_t 小时 = 远行小时(p, 地图索引);
  p.主页类型 = 主页类型::据点列表;
  p.初始地图 = false;
  p.地图状态 = 地图状态::路上;
  p.所在地图 = 深拷贝(资源::单例().地图字典.at(地图索引));
  p.所在地图->剩余路程 = 小时;
  p.远行中 = true;
  p.据点列表.clear();
  保存();
  return true;
}

bool 远行未完(const 玩家& p) { return p.远行中 || p.地图状态 == 地图状态::路上; }

bool 油箱空了(const 玩家& p) {
  if (!p.载具 || p.载具->油耗 <= 0) return false;
  return p.背包.at(固定道具::燃油)->数量 <= 0;
}

前进结果 前进(玩家& p, int32_t 小时) {
  if (!远行未完(p) || !p.所在地图) throw std::logic_error("前进: no expedition under way");
  if (小时 < 0) throw std::invalid_argument(格式化("前进: 小时不能是负数 ({0})", 小时));
  const bool 有油 = !油箱空了(p);
  p.消耗时间(小时, 1, 1);
  p.所在地图->剩余路程 -= 小时;
  // The ten-hour button wears the car before it takes the fuel; the one-hour button the other way.
  if (小时 == 10) {
    载具消耗耐久(p, 小时);
    载具扣油(p, 小时);
  } else {
    载具扣油(p, 小时);
    载具消耗耐久(p, 小时);
  }
  // The remaining hours are those at the speed the car had when the road was planned. A tank
  // that runs dry on the way slows the car to speed 1 instead of stopping it: the rest of the
  // road is planned again at that speed.
  auto& 剩余 = p.所在地图->剩余路程;
  if (有油 && 油箱空了(p) && 剩余 > 0 && p.载具->_速度 > 1.0f)
    剩余 = static_cast<int32_t>(std::min<double>(std::ceil(static_cast<double>(剩余) * p.载具->_速度),
                                                 std::numeric_limits<int32_t>::max()));
  const bool 到了 = 剩余 <= 0;
  if (到了) 抵达(p);
  保存();
  return 到了 ? 前进结果::到达 : 前进结果::在路上;
}

void 抵达(玩家& p) {
  p.地图状态 = 地图状态::城市;
  p.远行中 = false;
  保存();
}

void 油桶空投(玩家& p) {
  燃油(p).数量 += 空投燃油;
  弹条(格式化("油+{0}", 空投燃油));
  记录事件::背包已变.触发();
  保存();
}

}  // namespace 行动
