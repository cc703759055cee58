/*
 * Takes cards off the current floor by a test on their contents. One shared walk erases them,
 * fires the events, saves and returns the keys; the callers supply the test and, for survivors,
 * first require the player to be inside.
 */
#include "world/interior.h"

#include <functional>

#include "world/explore.h"
#include "world/notices.h"

namespace 行动 {

namespace {

// Walks a copy of the keys: the floor changes under the walk.
std::vector<int32_t> 移除(玩家& p, const std::function<bool(const 据点2&)>& 要移除) {
  std::vector<int32_t> 移除的;
  if (!p.当前所在据点()) return 移除的;
  auto& 层 = 当前楼层(p);
  std::vector<int32_t> 键;
  键.reserve(层.size());
  for (const auto& [k, c] : 层) 键.push_back(k);
  for (int32_t k : 键) {
    auto it = 层.find(k);
    if (it == 层.end() || !it->second || !要移除(*it->second)) continue;
    层.erase(k);
    移除的.push_back(k);
  }
  // The events wait until the erasing is done, so a listener finds every removed card already
  // gone.
  for (int32_t k : 移除的) 记录事件::卡牌已移除.触发(k);
  通知::保存();
  return 移除的;
}

}  // namespace

std::vector<int32_t> 移除丧尸卡牌(玩家& p) {
  return 移除(p, [](const 据点2& c) { return c.类型 == 卡牌类型::室内僵尸; });
}

std::vector<int32_t> 移除当前层全部npc(玩家& p) {
  if (p.主页类型 != 主页类型::据点内) return {};
  return 移除(p, [](const 据点2& c) { return c.类型 == 卡牌类型::幸存者; });
}

std::vector<int32_t> 清理npc(玩家& p) {
  if (p.主页类型 != 主页类型::据点内) return {};
  return 移除(p, [](const 据点2& c) { return c.类型 == 卡牌类型::幸存者 && c.npc && c.npc->血量 <= 0; });
}

}  // namespace 行动
