#include "world/ram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/format.h"
#include "data/context.h"
#include "data/fixed.h"
#include "world/draws.h"
#include "world/notices.h"

namespace 行动 {

using namespace 通知;

namespace {

int32_t 夹紧(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const 道具* 图鉴(int32_t 键) {
  const auto& 表 = 资源::单例().道具字典;
  auto it = 表.find(键);
  return it == 表.end() || !it->second ? nullptr : it->second.get();
}

}  // namespace

void 遭遇尸潮(玩家& p, std::shared_ptr<据点> 尸潮) {
  if (!尸潮) throw std::invalid_argument("遭遇尸潮: 没有尸潮");
  if (尸潮->类型 != 据点类型::尸潮 && 尸潮->类型 != 据点类型::领主尸潮)
    throw std::invalid_argument(格式化("遭遇尸潮: 据点 {0} 不是尸潮", 尸潮->索引));
  p.遭遇尸潮 = std::move(尸潮);
  保存();
}

int32_t 计算载具损失耐久(const 玩家& p, const 据点& 尸潮) {
  int64_t 伤害 = 0;
  for (const auto& z : 尸潮.僵尸列表)
    if (z) 伤害 += z->伤害;
  if (尸潮.类型 == 据点类型::领主尸潮 && 尸潮.尸潮领主) 伤害 += 尸潮.尸潮领主->伤害;
  // A negative skill would turn the discount into a surcharge (and -100 into a division by 0).
  const float c = static_cast<float>(std::max(0, p.手工));
  const float 系数 = 1.0f - 0.5f * c / (c + 100.0f);
  return 夹紧(static_cast<int64_t>(std::floor(系数 * static_cast<float>(伤害))));
}

撞击条件 能否撞过去(const 玩家& p, const 据点& 尸潮, int32_t 损失耐久) {
  if (尸潮.存在领主) return 撞击条件::有领主;
  if (!p.载具) return 撞击条件::没有载具;
  if (p.载具->耐久 < 损失耐久) return 撞击条件::耐久不足;
  return 撞击条件::可以;
}

int32_t 撞击收获件数(float x) {
  if (x <= 0.3f) return 0;
  if (x <= 0.8f) return 1;
  if (x <= 0.95f) return 2;
  return 3;
}

收获表 掷撞击收获(const 玩家& p, const 据点& 尸潮) {
  收获表 收获;
  for (int32_t k = 撞击收获首键; k <= 撞击收获末键; ++k) 收获.insert(k, 0);
  const int32_t 撞击 = p.载具 ? p.载具->撞击 : 0;
  for (const auto& z : 尸潮.僵尸列表) {
    // Every zombie draws, flattened or not, so the draws after it stay where a seed put them.
    const float x = 抽取::实数();
    if (!z || z->血量 >= 撞击) continue;
    const int32_t n = 撞击收获件数(x);
    const int32_t 键 = 固定道具::僵尸掉落(z->等级);
    auto it = 收获.find(键);
    if (n == 0 || it == 收获.end() || !图鉴(键)) continue;
    it->second += n;
  }
  return 收获;
}

std::string 收获文本(const 收获表& 收获) {
  std::string s;
  for (const auto& [k, n] : 收获) {
    const 道具* d = 图鉴(k);
    if (n <= 0 || !d) continue;
    if (!s.empty()) s += ",";
    s += 格式化("{0}*{1}", d->名字, n);
  }
  return s;
}

bool 有收获(const 收获表& 收获) { return !收获文本(收获).empty(); }

int64_t 发放收获(玩家& p, const 收获表& 收获, int32_t 倍数) {
  int64_t 共 = 0;
  for (const auto& [k, n] : 收获) {
    const 道具* d = 图鉴(k);
    if (n <= 0 || !d) continue;
    const int32_t 件 = 夹紧(static_cast<int64_t>(n) * 倍数);
    auto it = p.背包.find(k);
    // The backpack holds every table item; a save from before an item was added may not.
    if (it == p.背包.end()) {
      auto 新 = 深拷贝(资源::单例().道具字典.at(k));
      新->数量 = 0;
      it = p.背包.insert(k, 新).first;
    }
    it->second->数量 = 夹紧(static_cast<int64_t>(it->second->数量) + 件);
    共 += 件;
    弹条(格式化("获得{0}×{1}", d->名字, 件));
  }
  return 共;
}

bool 领取胜利奖励(玩家& p, const 胜利奖励& 奖励, int32_t 倍数, const std::shared_ptr<据点>& 战场) {
  if (倍数 != 1 && 倍数 != 2) throw std::invalid_argument(格式化("领取胜利奖励: 倍数只能是 1 或 2 ({0})", 倍数));
  if (奖励.胜利类型 == 0) {
    if (p.载具) {
      p.载具->耐久 = 夹紧(static_cast<int64_t>(p.载具->耐久) - 奖励.载具损失耐久);
      记录事件::载具已变.触发();
    }
    发放收获(p, 奖励.道具字典, 倍数);
  } else if (倍数 == 2) {
    // The fight put its spoils into the backpack already; the advert doubles them.
    发放收获(p, p.战斗收获, 1);
  }
  // The spoils weigh: the vehicle box shows the load, and a stale one would promise room that
  // the next search or trip refuses with 负重已满.
  记录事件::背包已变.触发();
  bool 移除 = false;
  if (p.主页类型 == 主页类型::据点列表 && 战场) {
    移除 = p.据点列表.erase(战场->索引) > 0;
    记录事件::探索条件已变.触发();
  }
  // The advert's reward arrives frames after the click that saved; this is what keeps it.
  保存();
  return 移除;
}

}  // namespace 行动
