/*
 * Loads tables before the save; a set hook overrides the save's survivor.
 */
#include "world/game_in_play.h"

#include "data/context.h"

void 对局::读取() {
  资源::单例().初始化资源();
  if (读取存档) 存档 = 读取存档();
}

std::shared_ptr<玩家> 对局::玩家() const {
  if (当前玩家) return 当前玩家();
  return 存档 ? 存档->玩家() : nullptr;
}
