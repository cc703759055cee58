#pragma once
// Exploring: resting and exploring from the location list, going into a location and back out,
// the floors, searching a cabinet, sleeping in a bed and picking up a pile of dropped items.
//
// Each operation is the rule behind one button. It changes world records only, fires the toasts
// ("弹条") and record events the rule names, and requests a save where the action ends with one;
// loading, moving and closing panels is the calling screen's business. A rule that refuses
// shows its toast and changes nothing. A call that no button could make (a key that is not on
// the map, a card of another kind) is a caller's fault and throws std::invalid_argument or
// std::logic_error before anything changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/player.h"

namespace 行动 {

// ---- the location list ----

// "休息1小时" / "休息10小时" (also on the expedition page): hours pass, stamina rises by one an hour.
void 休息(玩家& p, int32_t 小时);
// Exploring is blocked once the map can produce nothing more, or while a horde stands on it.
enum class 探索阻碍 {
  无,
  没有地图,  // a damaged slot without a current map
  已探索完,  // every location the map can hold has turned up
  尸潮挡路,  // a horde stands on the map until it is beaten or bypassed
};
探索阻碍 探索受阻原因(const 玩家& p);
bool 可以探索(const 玩家& p);
// "探索1小时" / "探索10小时": the hours pass, then one world refresh per hour. False (nothing
// spent) when exploring is blocked.
bool 列表探索(玩家& p, int32_t 小时);
// "删除据点" (after its confirmation): a building or the home leaves the map for good; what
// grows there stops counting.
void 删除据点(玩家& p, int32_t 据点键);
// "据点改名": the new name, unless it is empty or only blanks (then the old one stays and
// false comes back); fires 据点已改名 and saves.
bool 据点改名(据点& j, const std::string& 新名);

// ---- into a location and out ----

// "前往探索" on a building or home card: refused with "负重已满" when overloaded; otherwise
// the player is inside (主页类型::据点内, on the ground floor) after the trip there by car.
bool 前往探索(玩家& p, int32_t 据点键);
// What the interior page does on opening: the location the player is in, whose ground floor
// now counts as explored.
std::shared_ptr<据点> 打开据点内(玩家& p);
// "返回据点": back to the location list; only from the ground floor.
bool 返回据点(玩家& p);

// ---- floors ----

// The cards of the floor the player stands on.
据点::楼层& 当前楼层(玩家& p);
bool 当前层有僵尸(const 玩家& p);
// Which floor buttons the page offers: indoor zombies lock the stairs down, never the way back
// up nor the exit.
struct 楼层按钮 {
  bool 返回据点 = false;
  bool 去往下层 = false;
  bool 去往上层 = false;
};
楼层按钮 楼层按钮状态(const 玩家& p);
// "去往下层" / "去往上层"; false when the page would not offer it.
bool 去往下层(玩家& p);
bool 去往上层(玩家& p);

// ---- cards ----

enum class 搜索结局 {
  完成,      // every search asked for was made
  搜空,      // the cabinet ran out and left the floor
  负重已满,  // the bag was full before a search ("负重已满" shown)
  惊动,      // the floor's zombies heard it: the screen opens the battle against them
};
struct 搜索结果 {
  搜索结局 结局 = 搜索结局::完成;
  // One stack per completed search, in order; each is already in the backpack.
  std::vector<std::shared_ptr<道具>> 找到;
};
// The alert roll: every indoor zombie card of the floor rolls once against its 惊动概率.
bool 判断是否惊动丧尸(玩家& p);
// "搜索" (次数 1) / "搜索十次" (10) on a cabinet of the current floor. Time is spent once, for
// the searches completed. The card is taken by value: it may leave the floor (the last search
// empties it) while the caller's handle points into that floor.
搜索结果 搜索物资(玩家& p, int32_t 次数, std::shared_ptr<据点2> 柜子);
// "休息1h" / "休息10h" on a bed card: stamina rises by the bed's 休息倍率 an hour.
void 床上休息(玩家& p, int32_t 小时, const 据点2& 床);

struct 拾取结果 {
  // The stack to fly to the backpack icon (its 数量 is what was picked up).
  std::shared_ptr<道具> 物品;
  bool 卡牌已移除 = false;
};
// "拾取一个" / "全部拾取" on a pile of the current floor. The load is not checked.
拾取结果 拾取一个(玩家& p, std::shared_ptr<据点2> 堆);
拾取结果 全部拾取(玩家& p, std::shared_ptr<据点2> 堆);

}  // namespace 行动
