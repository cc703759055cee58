/*
 * Brings friends into the party for a fee, and orders and warms the friend list. An invited friend
 * is the same object in both lists, so its countdown and affection are shared.
 */
#include "world/party.h"

#include <algorithm>
#include <stdexcept>

#include "core/events.h"
#include "core/format.h"
#include "data/fixed.h"
#include "world/notices.h"
#include "world/requests.h"

namespace 行动 {

bool 可以邀请(const npc& n) { return !n.在队伍里 && n.好感() >= 参战好感; }

邀请结果 邀请参战(玩家& p, int32_t 好友键) {
  auto f = p.npc列表.find(好友键);
  if (f == p.npc列表.end()) throw std::invalid_argument(格式化("邀请参战: {0} 不是好友", 好友键));
  auto n = f->second;
  if (!可以邀请(*n)) return 邀请结果::不可邀请;
  // A friend without a favourite item is refused like one whose item is short.
  auto 喜好 = n->喜好 ? p.背包.find(n->喜好->索引) : p.背包.end();
  if (喜好 == p.背包.end() || 喜好->second->数量 < 参战费用) {
    事件::单例().触发事件("弹条", std::string("道具数量不足"));
    return 邀请结果::道具数量不足;
  }
  喜好->second->数量 -= 参战费用;
  n->离队倒计时 = 固定计时::参战时长;
  p.参战npc.insert_or_assign(好友键, n);
  n->在队伍里 = true;
  记录事件::背包已变.触发();  // the fee left the backpack
  世界请求::单例().请求保存();
  return 邀请结果::已入队;
}

void 广告增加好感(玩家& p) {
  // Adds to the clamped reading, so adverts do not pile up: 90 becomes 120, then 130, and stays
  // there.
  for (auto& [k, n] : p.npc列表) n->_好感 = n->好感() + 广告好感;
  世界请求::单例().请求保存();
}

std::vector<int32_t> 好友顺序(const 玩家& p) {
  std::vector<int32_t> 键;
  for (const auto& [k, n] : p.npc列表) 键.push_back(k);
  std::stable_sort(键.begin(), 键.end(), [&](int32_t a, int32_t b) { return p.npc列表.at(a)->等级 > p.npc列表.at(b)->等级; });
  return 键;
}

}  // namespace 行动
