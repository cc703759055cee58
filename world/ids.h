#pragma once
// Identity numbers of locations, cards and survivors. One counter serves all three kinds, so a
// number is unique among every object of a player whatever its kind; growing cards are keyed
// across locations and friends across cards, so uniqueness within one map is not enough.
// After a graph is loaded the counter is moved above every number it holds.

#include <cstdint>

struct 玩家;

class 索引分配 {
 public:
  // The next unused number (1, 2, ... in a fresh process).
  static int32_t 新索引();
  // The counter never hands out `已用` or anything below it again.
  static void 越过(int32_t 已用);
  // Moves the counter above every location, card and survivor number the player holds: the
  // keys and 索引 of 据点列表, of every floor's cards, of npc列表 and 参战npc, of 生长据点, the
  // survivors standing on cards, and the two fights under way (遭遇尸潮, 遭遇丧尸).
  static void 越过(const 玩家& p);
  // The last number handed out (0 before the first).
  static int32_t 当前();
  // Back to a fresh process (tests).
  static void 重置();
};
