/*
 * Cooks dishes from ingredients in the backpack. The tier's base chances, the skill and the
 * kitchen's level are summed into grade chances, one draw picks the grade, and the dish joins the
 * backpack. Cooking in a row repeats the single-dish step, so both obey the same checks.
 */
#include "world/kitchen.h"

#include <stdexcept>

#include "core/deep_copy.h"
#include "core/events.h"
#include "core/format.h"
#include "data/fixed.h"
#include "world/draws.h"
#include "world/notices.h"
#include "world/requests.h"
#include "world/workshop.h"

namespace 行动 {

namespace {

void 查档(int32_t 档) {
  if (档 < 0 || 档 >= 厨房档数) throw std::out_of_range(格式化("厨房: 没有第 {0} 档", 档));
}

void 查厨房(const 据点2& r) {
  if (r.类型 != 卡牌类型::厨房 || !r.工作台)
    throw std::invalid_argument(格式化("烹饪: 卡牌 \"{0}\" (类型 {1}) 不是厨房", r.名字, r.类型));
}

}  // namespace

菜肴概率 厨艺增益(const 玩家& p) {
  // A skill of 100 adds 0.1, 0.02 and 0.005 to the three best grades.
  const float s = static_cast<float>(p.烹饪);
  return {0.0f, 0.0f, s / 1000.0f, s / 5000.0f, s / 20000.0f};
}

菜肴概率 厨房增益(const 工作台等级& 级) { return {0.0f, 0.0f, 级.普通套餐, 级.精品套餐, 级.豪华套餐}; }

菜肴概率 成品概率(const 玩家& p, const 据点2& 厨房, int32_t 档) {
  查档(档);
  查厨房(厨房);
  const auto a = 厨艺增益(p);
  const auto b = 厨房增益(*厨房.工作台);
  菜肴概率 P{};
  for (int32_t k = 0; k < 菜肴等级数; ++k) P[k] = 厨房成品概率[档][k] + a[k] + b[k];
  return P;
}

// With tier 0's base chances, a draw of 0.05 passes over grade 3 (sum 0.01) and lands on grade 2
// (sum 0.1); 0.7 exceeds the full sum of 0.6 and falls to grade 0.
int32_t 抽菜肴等级(const 菜肴概率& P, float y) {
  float 累计 = 0.0f;
  for (int32_t k = 菜肴等级数 - 1; k >= 1; --k) {
    累计 += P[k];
    // A grade without a chance is never made, not even by a draw of exactly 0.
    if (P[k] > 0.0f && y <= 累计) return k;
  }
  return 0;
}

bool 档位已解锁(const 据点2& 厨房, int32_t 档) {
  查档(档);
  return 厨房.工作台 && 厨房.工作台->等级 >= 厨房解锁等级[档];
}

bool 档位按钮可用(const 玩家& p, const 据点2& 厨房, int32_t 档) {
  查厨房(厨房);
  if (档位已解锁(厨房, 档)) return p.背包.at(固定道具::厨房食材[档])->数量 >= 每份食材;
  return p.背包.at(固定道具::建材)->数量 >= 升级所需建材(p, 厨房);
}

烹饪结果 烹饪一份(玩家& p, 据点2& 厨房, int32_t 档) {
  查档(档);
  查厨房(厨房);
  烹饪结果 结果;
  if (!厨房.可以使用() || !档位已解锁(厨房, 档)) return 结果;
  auto& 食材 = *p.背包.at(固定道具::厨房食材[档]);
  if (食材.数量 < 每份食材) {
    事件::单例().触发事件("弹条", 格式化("{0}不足", 食材.名字));
    return 结果;
  }
  p.消耗时间(固定计时::厨房制作时间[档], 1, 1);
  食材.数量 -= 每份食材;
  const int32_t 菜 = 固定道具::菜肴[抽菜肴等级(成品概率(p, 厨房, 档), 抽取::实数())];
  auto& 份 = p.背包.at(菜);
  份->数量 += 1;
  // A copy, so setting its count to 1 leaves the backpack's stack alone.
  结果.菜 = 深拷贝(份);
  结果.菜->数量 = 1;
  结果.成功 = true;
  记录事件::背包已变.触发();
  世界请求::单例().请求保存();
  return 结果;
}

std::vector<std::shared_ptr<道具>> 烹饪道具(玩家& p, 据点2& 厨房, int32_t 档, int32_t n) {
  std::vector<std::shared_ptr<道具>> 菜;
  for (int32_t i = 0; i < n; ++i) {
    auto r = 烹饪一份(p, 厨房, 档);
    // The first refusal ends the run, so short stock toasts once.
    if (!r.成功) break;
    菜.push_back(std::move(r.菜));
  }
  return 菜;
}

}  // namespace 行动
