#pragma once
// The player's actions as the screens perform them, without the screens: each one changes the
// world records exactly as its button would and then lets the world rules run. The simulator's
// scripted life is made of these.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/player.h"

namespace 行动 {

// The new-game screen's "开始": set-up, the unspent points, the rolled skills (in the order of
// the ten skill names), the items of every free starting pack.
void 开始新游戏(玩家& p, int32_t 通用点, const std::vector<int32_t>& 开局属性);

// Hours a trip of 路程 takes at the vehicle's speed.
int32_t 行程小时(const 玩家& p, int32_t 路程);
// A trip by car: time, then fuel, then durability.
void 驾车(玩家& p, int32_t 小时);

// "前往探索" on a building card; false when the load refuses it.
bool 进入据点(玩家& p, int32_t 据点键);
// "返回据点" from the ground floor.
void 返回据点(玩家& p);
// The floor buttons, with the availability the page gives them (zombies lock a floor).
bool 当前层有僵尸(const 玩家& p);
bool 去往下层(玩家& p);
bool 去往上层(玩家& p);
// The cards of the floor the player stands on.
据点::楼层& 当前楼层(玩家& p);

enum class 搜索结果 { 完成, 搜空, 负重已满, 惊动 };
// "搜索" / "搜索十次" on a cabinet of the current floor: the found stacks go to the backpack.
搜索结果 搜索物资(玩家& p, int32_t 次数, std::shared_ptr<据点2> 柜子);
// "休息1h" / "休息10h" on a bed card.
void 床上休息(玩家& p, int32_t 小时, const 据点2& 床);

// The backpack's "使用" with a count: consumables, medical items, rare items. False when the
// item cannot be used now (medical lock, too few units, another category).
bool 使用道具(玩家& p, 道具& d, int32_t n);
// The backpack's "丢弃": gone on the list, a pile card on the current floor inside.
void 丢弃道具(玩家& p, 道具& d, int32_t n);

// The horde card's "绕过尸潮"; false when the load refuses it.
bool 绕过尸潮(玩家& p, int32_t 据点键);
// The vehicle card's "替换"; false when the driving skill is too low.
bool 替换载具(玩家& p, int32_t 据点键);

// The world map's "出发" to city 地图索引, then the expedition page's "前进10小时" until arrival.
void 出发(玩家& p, int32_t 地图索引);
// One "前进" of the expedition page; true on arrival.
bool 前进(玩家& p, int32_t 小时);

}  // namespace 行动
