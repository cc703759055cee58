/*
 * Keeps the survivor's numbers consistent as they change and tells listeners. Stats are stored raw
 * and read clamped to their maximum; a negative fatigue, hunger or water is paid out of life, and
 * life at zero raises defeat. Growth points climb the level table, and each new level lifts the
 * maxima and the stats.
 */
#include "world/player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "core/events.h"
#include "core/format.h"
#include "data/context.h"
#include "data/player_readings.h"
#include "world/game_in_play.h"
#include "world/notices.h"
#include "world/requests.h"

void 安装玩家读数() {
  auto& z = 玩家读数::单例();
  // Fills only empty hooks, so one installed earlier stays. The hooks look up the player in play
  // at each call and give 0 when there is none.
  if (!z.背包持有数量) {
    z.背包持有数量 = [](int32_t 道具索引) -> int32_t {
      auto p = 对局::单例().玩家();
      if (!p) return 0;
      auto it = p->背包.find(道具索引);
      return it == p->背包.end() || !it->second ? 0 : it->second->数量;
    };
  }
  if (!z.后勤技能) {
    z.后勤技能 = []() -> int32_t {
      auto p = 对局::单例().玩家();
      return p ? p->后勤 : 0;
    };
  }
  if (!z.研究技能) {
    z.研究技能 = []() -> int32_t {
      auto p = 对局::单例().玩家();
      return p ? p->研究 : 0;
    };
  }
}

玩家::玩家() { 安装玩家读数(); }

int32_t* 玩家::整数字段(std::string_view 名称) {
  // Stays null for an unknown name or a field that is not int32_t, so callers must check the name
  // or the result.
  int32_t* 结果 = nullptr;
  遍历字段(*this, [&](std::string_view 名, auto& 值) {
    if constexpr (std::is_same_v<std::decay_t<decltype(值)>, int32_t>) {
      if (名 == 名称) 结果 = &值;
    }
  });
  return 结果;
}

void 玩家::强化点(int64_t v) {
  _强化点 = v;
  if (等级) 触发升级();
}

void 玩家::可用强化点(int64_t) {
  if (通用点 > 0) {
    --通用点;
  } else if (分配点 > 0) {
    --分配点;
  }
}

void 玩家::时间(int32_t v) {
  _时间 = v;
  记录事件::时间已变.触发();
}

// The inner max keeps the bounds in order when a maximum is negative, as std::clamp requires.
int32_t 玩家::生命() const { return std::clamp(_生命, 0, std::max(0, 生命上限)); }
int32_t 玩家::疲劳() const { return std::clamp(_疲劳, 0, std::max(0, 疲劳上限)); }
int32_t 玩家::饥饿() const { return std::clamp(_饥饿, 0, std::max(0, 饥饿上限)); }
int32_t 玩家::水分() const { return std::clamp(_水分, 0, std::max(0, 水分上限)); }

void 玩家::生命(int32_t v) {
  _生命 = v;
  记录事件::生命已变.触发();
  auto& z = 对局::单例();
  if (v <= 0 && !z.失败) {
    z.失败 = true;
    世界请求::单例().请求失败面板();
  }
}

void 玩家::写属性(int32_t& 存储, int32_t v, const 类型事件<>& 已变) {
  存储 = v;
  if (v < 0) {
    // A write of -5 with life at 60 leaves life at 55 and the stat at 0.
    生命(v + 生命());
    存储 = 0;
  }
  已变.触发();
}

void 玩家::疲劳(int32_t v) { 写属性(_疲劳, v, 记录事件::疲劳已变); }
void 玩家::饥饿(int32_t v) { 写属性(_饥饿, v, 记录事件::饥饿已变); }
void 玩家::水分(int32_t v) { 写属性(_水分, v, 记录事件::水分已变); }

bool 玩家::存在尸潮据点() const {
  return std::any_of(据点列表.begin(), 据点列表.end(), [](const auto& kv) {
    return kv.second && (kv.second->类型 == 据点类型::尸潮 || kv.second->类型 == 据点类型::领主尸潮);
  });
}

std::shared_ptr<据点> 玩家::当前所在据点() const {
  auto it = 据点列表.find(玩家所在据点索引);
  return it == 据点列表.end() ? nullptr : it->second;
}

int32_t 玩家::当前载重() const {
  int64_t 总 = 0;
  for (const auto& [k, d] : 背包)
    if (d) 总 += static_cast<int64_t>(d->重量) * d->数量;
  // A sum beyond int32 is still "too heavy", never a negative load.
  return static_cast<int32_t>(std::clamp<int64_t>(总, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t 玩家::背包载重上限() const {
  if (!载具) return 0;
  const float L = static_cast<float>(后勤);
  // A 后勤 of 100 gives 1.5, so a rated load of 200 carries 300; for skills from 0 up the factor
  // nears 2 without passing it.
  const float 倍率 = L / (L + 100.0f) + 1.0f;
  return static_cast<int64_t>(std::floor(倍率 * static_cast<float>(载具->载重)));
}

std::string 玩家::时间文本() const { return 格式化("{0}日{1}时", 时间() / 24, 时间() % 24); }

void 玩家::触发升级() {
  const auto& 表 = 资源::单例().主角等级字典;
  while (等级 && _强化点 >= 等级->最大强化点 && 等级->等级 != 100) {
    // A table that ends before level 100 stops the climb instead of failing mid-loop.
    if (!表.contains(等级->索引 + 1)) return;
    // Subtracted while 等级 is still the old row; the surplus counts towards the next one, so one
    // large gain can climb several levels.
    _强化点 -= 等级->最大强化点;
    等级 = 更新主角等级(等级->索引 + 1);
    事件::单例().触发事件("弹条", std::string("恭喜你升级啦"));
  }
}

std::shared_ptr<主角等级> 玩家::更新主角等级(int32_t v) {
  const auto& 表 = 资源::单例().主角等级字典;
  if (!表.contains(v)) throw std::out_of_range(格式化("主角等级: 等级表没有索引 {0}", v));
  auto 行 = 表.at(v);
  分配点 += 行->可分配点;
  const int32_t 加 = 行->四属性增加;
  // Each maximum rises before its stat, since the stat reads clamped: with a gain of 10, a full
  // 100 reads 110 of 110 when its event fires.
  生命上限 += 加;
  生命(生命() + 加);
  疲劳上限 += 加;
  疲劳(疲劳() + 加);
  饥饿上限 += 加;
  饥饿(饥饿() + 加);
  水分上限 += 加;
  水分(水分() + 加);
  return 行;
}

void 玩家::进入背包(int32_t v, int32_t v1) {
  auto it = 背包.find(v);
  if (it == 背包.end()) throw std::out_of_range(格式化("进入背包: 背包没有道具 {0}", v));
  it->second->数量 += v1;
}

// Without a vehicle the limit is 0, so any positive load is too much.
bool 玩家::负重超了() const { return 当前载重() > 背包载重上限(); }
