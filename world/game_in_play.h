#pragma once
// 对局: the game in play. The loaded save file, its current survivor, the location or card a
// dialog or battle is working on, and whether a game-over panel is up. The tables stay in
// 资源 (data/context.h), the UI's anchor nodes in UI (core/ui.h); this is the state between.

#include <functional>
#include <memory>

#include "core/plain_singleton.h"
#include "world/card.h"
#include "world/location.h"
#include "world/save_data.h"

class 对局 : public 普通单例<对局> {
 public:
  // The save file's graph, read by 读取; nullptr before that.
  std::shared_ptr<存档数据> 存档;
  // Set by whoever opens a dialog or battle about one location or card; the dialog reads it.
  std::shared_ptr<据点> 操作据点;
  std::shared_ptr<据点卡牌> 操作卡牌;
  // True while a game-over panel is up, so a second death opens no second one.
  bool 失败 = false;

  // ---- Hooks ----
  // The save store's reader, filled at start-up (save/store.h).
  std::function<std::shared_ptr<存档数据>()> 读取存档;
  // Stands in for 存档's current slot where there is no save graph (the simulator, world tests).
  std::function<std::shared_ptr<::玩家>()> 当前玩家;

  // The nine tables (资源::初始化资源, which throws 表错误 on a fault), then the save file.
  void 读取();
  // The survivor of the current slot, or nullptr.
  std::shared_ptr<::玩家> 玩家() const;
};
