/*
 * Changes the player's records for two actions: giving goods to a survivor and running a home
 * fixture's cycle. A gift is priced from the goods' worth, the price becomes affection through the
 * survivor's level, and only then do the units change hands. Either action, once carried out, ends
 * by requesting a save.
 */
#include "actions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/events.h"
#include "core/format.h"
#include "data/context.h"
#include "world/explore.h"
#include "world/requests.h"

namespace 行动 {
namespace {

void 弹条(const std::string& s) { 事件::单例().触发事件("弹条", s); }
void 保存() { 世界请求::单例().请求保存(); }

}  // namespace

// The factor starts at one half and adds a thousandth per point of affection and a social share
// that stays below 0.2. With both at 0, goods worth 101 count as 50, the fraction dropped.
int64_t 交易估值(const 玩家& p, const npc& n, float 价值) {
  const float a = static_cast<float>(n.好感());
  const float 社交 = static_cast<float>(p.社交);
  const float F = a / 1000.0f + 0.5f + 社交 * 0.2f / (社交 + 100.0f);
  return static_cast<int64_t>(std::floor(价值 * F));
}

// Level 2 divides by 8: a surplus of 23 gives 2.875, written 2.9, so 3; a surplus of 22 gives
// 2.75, written 2.8, so 2.
int32_t 好感增加(int64_t 盈余, int32_t L) {
  const int32_t 立方 = std::max(1, L * L * L);
  const float x = static_cast<float>(盈余) / static_cast<float>(立方);
  // One decimal place, half away from zero, as the number is written; a 9 there rounds up.
  const auto 十分 = static_cast<int64_t>(std::round(static_cast<double>(x) * 10.0));
  const int64_t 整数部分 = 十分 / 10;
  const int64_t 小数位 = 十分 % 10;
  return static_cast<int32_t>(整数部分 + (小数位 == 9 ? 1 : 0));
}

int32_t 赠予(玩家& p, std::shared_ptr<据点2> 卡牌, const std::vector<std::pair<int32_t, int32_t>>& 给出) {
  auto n = 卡牌->npc;
  const int32_t 喜好 = n->喜好 ? n->喜好->索引 : -1;
  float T = 0;
  for (const auto& [k, 数] : 给出) {
    const auto& d = *p.背包.at(k);
    if (k == 喜好) {
      T += static_cast<float>(d.价值) * 1.5f * static_cast<float>(数);
    } else {
      T += static_cast<float>(d.价值 * 数);
    }
  }
  const int64_t 盈余 = 交易估值(p, *n, T);
  const int32_t 增加 = 好感增加(盈余, n->等级);
  n->_好感 = n->好感() + 增加;
  弹条(格式化("{0}对你的好感增加{1}", n->名称, 增加));
  if (n->好感() >= 60) {
    p.npc列表.insert(n->索引, n);
    // The card and n are held by shared pointers here, so both outlive the floor's entry.
    当前楼层(p).erase(卡牌->索引);
    弹条(n->名称 + "已出现在你的好友列表中");
  }
  for (const auto& [k, 数] : 给出) {
    n->背包.at(k)->数量 += 数;
    p.背包.at(k)->数量 -= 数;
  }
  保存();
  return 增加;
}

bool 循环操作(玩家& p, std::shared_ptr<据点2> c) {
  // State 0 is idle, 1 is under way, and any other value is ready to collect.
  if (!c->可以使用() || c->据点状态 == 1 || !c->工作台) return false;
  if (c->据点状态 == 0) {
    p.消耗时间(c->工作台->布置时间, 1, 1);
    c->据点状态 = 1;
    c->生长倒计时 = c->类型 == 卡牌类型::种植   ? c->工作台->生长时间
                  : c->类型 == 卡牌类型::雨水收集 ? c->工作台->采集时间
                                                  : c->工作台->发酵时间;
    c->产出奖励 = c->工作台->产出;
    auto j = p.当前所在据点();
    p.生长据点.insert_or_assign(c->索引, 玩家::生长位置{j->当前探索层数, j->索引});
  } else {
    const int32_t 产物 = c->类型 == 卡牌类型::种植 ? 602 : c->类型 == 卡牌类型::雨水收集 ? 0 : 30;
    p.背包.at(产物)->数量 += c->产出奖励;
    c->据点状态 = 0;
    // The interior page drops a finished entry once it has shown it.
    p.生长据点.erase(c->索引);
  }
  保存();
  return true;
}

}  // namespace 行动
