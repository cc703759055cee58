#pragma once
// What the world's operations tell the layers above: toasts, record events and save requests.
//
// A record event is named after what changed in the records, never after what shows it; a
// screen that shows that record listens and reads the record again.

#include <memory>
#include <string>

#include "core/events.h"
#include "world/card.h"
#include "world/requests.h"

namespace 记录事件 {
// The backpack's contents, and with them its weight (the vehicle's load reads it).
inline constexpr 类型事件<> 背包已变{"背包已变"};
// The vehicle: another one, or its durability.
inline constexpr 类型事件<> 载具已变{"载具已变"};
// The weapon or armour worn, or its durability.
inline constexpr 类型事件<> 装备已变{"装备已变"};
// A stat or its maximum.
inline constexpr 类型事件<> 生命已变{"生命已变"};
inline constexpr 类型事件<> 疲劳已变{"疲劳已变"};
inline constexpr 类型事件<> 饥饿已变{"饥饿已变"};
inline constexpr 类型事件<> 水分已变{"水分已变"};
// The hours survived.
inline constexpr 类型事件<> 时间已变{"时间已变"};
// This many hours have passed and the timed workbenches counted them down.
inline constexpr 类型事件<int32_t> 小时已过{"小时已过"};
// A location has a new name.
inline constexpr 类型事件<> 据点已改名{"据点已改名"};
// Locations joined or left the map (another vehicle parked, a gift's old car left behind).
inline constexpr 类型事件<> 据点列表已变{"据点列表已变"};
// Whether the map can be explored may have changed: a horde left it, or the survivor lives again.
inline constexpr 类型事件<> 探索条件已变{"探索条件已变"};
// A card on the current floor changed: a pile of dropped items grew or appeared.
inline constexpr 类型事件<std::shared_ptr<据点2>> 卡牌已变{"卡牌已变"};
// A card (its 索引) left the current floor without a press on it: beaten zombies, or survivors
// after a battle. The floor's stairs may have opened with it.
inline constexpr 类型事件<int32_t> 卡牌已移除{"卡牌已移除"};
}  // namespace 记录事件

namespace 行动::通知 {
inline void 弹条(const std::string& s) { 事件::单例().触发事件("弹条", s); }
inline void 保存() { 世界请求::单例().请求保存(); }
}  // namespace 行动::通知
