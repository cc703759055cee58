#pragma once
// Travel: the trip by car (hours, fuel, wear), the vehicle and horde cards of the location
// list, the vehicle repair of the main screen, departure to another city and the drive there.
// Same conventions as world/explore.h: records, toasts and record events here; panels in the
// screens; refusals change nothing; impossible calls throw before any change.

#include <cstdint>
#include <memory>

#include "world/player.h"

namespace 行动 {

// Hours a trip of 路程 takes at the vehicle's speed, rounded down.
int32_t 行程小时(const 玩家& p, int32_t 路程);
// A trip by car of 小时 hours: the time, then the fuel, then the wear.
void 驾车(玩家& p, int32_t 小时);
// Fuel for 小时 hours of driving, or what is left of it ("油-{0}"); the fuel taken.
int32_t 载具扣油(玩家& p, int32_t 小时);
// One durability per hour driven; nothing stops it at 0.
void 载具消耗耐久(玩家& p, int32_t 小时);

// "绕过尸潮": refused with "负重已满" when overloaded; otherwise the detour is driven and the
// horde leaves the map (a lord may come back later).
bool 绕过尸潮(玩家& p, int32_t 据点键);
// "替换": refused with "{0}需要驾驶技能达到{1}" when the driving skill is short; otherwise the
// player drives that vehicle and the old one stands under the same key.
bool 替换载具(玩家& p, int32_t 据点键);
// "更换载具" (a gift's vehicle, or any taken from outside the list): the player drives a copy of
// 新车 and the old vehicle becomes a vehicle location, under 来源's key when 来源 stands on
// the map (it takes that place) and under a key of its own when 来源 is the empty
// placeholder. Without an old vehicle a mapped 来源 just leaves the list. Fires 载具已变, and
// 据点列表已变 while the list is showing; saves. A missing vehicle throws before any change.
void 更换载具(玩家& p, std::shared_ptr<道具> 新车, const 据点& 来源);
// "拆卸": the vehicle becomes parts (its 拆卸 value) and leaves the map; the parts gained.
int32_t 拆卸载具(玩家& p, int32_t 据点键);

// Vehicle parts the repair button spends now: one part per 20 missing durability, fewer with
// handicraft, never more than are held.
int32_t 修理零件需要数量(const 玩家& p);
// "修理按钮": spends those parts, 20 durability each; the parts spent.
int32_t 修理载具(玩家& p);

// A city is open when every city is unlocked or it is among the first 解锁地图数量.
bool 城市已开放(const 玩家& p, int32_t 地图索引, bool 全地图解锁);
// What keeps a city closed: the next one opens when every lord of the city the player is in
// has fallen; the ones after it wait for the one before them.
enum class 城市未开 { 已开放, 待击败领主, 待前一城 };
城市未开 城市未开原因(const 玩家& p, int32_t 地图索引, bool 全地图解锁);
// The drive to city 地图索引 in hours at the current vehicle's speed.
int32_t 远行小时(const 玩家& p, int32_t 地图索引);
// "出发": the locations of this city are left behind and the expedition starts. False when
// the city is not open.
bool 出发(玩家& p, int32_t 地图索引, bool 全地图解锁 = false);

// An expedition is under way. Either flag says so: a save may carry only one of them, and the
// main screen shows the road for both.
bool 远行未完(const 玩家& p);
// The vehicle burns fuel and the tank is empty: it still drives, at speed 1.
bool 油箱空了(const 玩家& p);
enum class 前进结果 { 在路上, 到达 };
// "前进1小时" / "前进10小时": the full hours pass and wear the car even when fewer were left.
// The road is counted in hours at the speed it was planned at; a tank that runs dry on the way
// slows the car to speed 1 instead of stopping it, and the rest of the road is planned again at
// that speed (its remaining hours × the car's own speed).
前进结果 前进(玩家& p, int32_t 小时);
// Arrival, also by "飞过去": the expedition ends in the new city.
void 抵达(玩家& p);
// "油桶空投" after its advert: 500 fuel ("油+500").
void 油桶空投(玩家& p);

}  // namespace 行动
