/*
 * Hands out identity numbers from one process-wide counter that only 重置 lowers. Loaded data is
 * walked by the 越过 overloads, which lift the counter past every number found, so this must happen
 * before new numbers are drawn for that player.
 */
#include "world/ids.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "world/player.h"

namespace {

int32_t 计数 = 0;

void 越过卡牌(const 据点2& c) {
  索引分配::越过(c.索引);
  if (c.npc) 索引分配::越过(c.npc->索引);
}

void 越过据点(const 据点& j) {
  索引分配::越过(j.索引);
  for (const auto& [层, 卡牌] : j.据点内卡牌) {
    for (const auto& [k, c] : 卡牌) {
      索引分配::越过(k);
      if (c) 越过卡牌(*c);
    }
  }
}

template <class M>
void 越过好友(const M& m) {
  for (const auto& [k, n] : m) {
    索引分配::越过(k);
    if (n) 索引分配::越过(n->索引);
  }
}

}  // namespace

int32_t 索引分配::新索引() {
  // Tested before the increment, because signed overflow is undefined.
  if (计数 == std::numeric_limits<int32_t>::max()) throw std::overflow_error("索引分配: 没有可用的编号了");
  return ++计数;
}

// With the counter at 12, passing 5 leaves it at 12, while passing 20 makes the next number 21.
void 索引分配::越过(int32_t 已用) { 计数 = std::max(计数, 已用); }

void 索引分配::越过(const 玩家& p) {
  for (const auto& [k, j] : p.据点列表) {
    越过(k);
    if (j) 越过据点(*j);
  }
  越过好友(p.npc列表);
  越过好友(p.参战npc);
  for (const auto& [k, 位置] : p.生长据点) 越过(k);
  if (p.遭遇尸潮) 越过据点(*p.遭遇尸潮);
  if (p.遭遇丧尸) 越过卡牌(*p.遭遇丧尸);
}

int32_t 索引分配::当前() { return 计数; }

void 索引分配::重置() { 计数 = 0; }
