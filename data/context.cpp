/*
 * Asks the hook for the current player, null when unset.
 */
#include "data/context.h"

std::shared_ptr<玩家> 资源::玩家() const {
  return 当前玩家 ? 当前玩家() : nullptr;
}
