#include "world/explore.h"

#include <algorithm>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/format.h"
#include "world/draws.h"
#include "world/notices.h"
#include "world/travel.h"

namespace 行动 {

using namespace 通知;

namespace {

// Zero hours pass the check; only negative ones throw.
void 要求小时(int32_t 小时, const char* 操作) {
  if (小时 < 0) throw std::invalid_argument(格式化("{0}: 小时不能是负数 ({1})", 操作, 小时));
}

// The card must stand on the floor the player is on: a button only ever shows those.
void 要求在当前楼层(玩家& p, const std::shared_ptr<据点2>& c, int32_t 类型, const char* 操作) {
  if (!c || c->类型 != 类型)
    throw std::invalid_argument(格式化("{0}: 不是类型 {1} 的卡牌", 操作, 类型));
  auto& 层 = 当前楼层(p);
  auto it = 层.find(c->索引);
  // The key alone is not enough: the floor must hold this very object, so a handle to a card since
  // replaced under the same number is refused.
  if (it == 层.end() || it->second != c)
    throw std::invalid_argument(格式化("{0}: 卡牌 {1} 不在当前楼层", 操作, c->索引));
}

}  // namespace

// ---- the location list ----

void 休息(玩家& p, int32_t 小时) {
  要求小时(小时, "休息");
  p.消耗时间(小时, 0, 1);
  保存();
}

探索阻碍 探索受阻原因(const 玩家& p) {
  if (!p.所在地图) return 探索阻碍::没有地图;
  if (p.所在地图->当前探索度 >= p.所在地图->探索度) return 探索阻碍::已探索完;
  return p.存在尸潮据点() ? 探索阻碍::尸潮挡路 : 探索阻碍::无;
}

bool 可以探索(const 玩家& p) { return 探索受阻原因(p) == 探索阻碍::无; }

bool 列表探索(玩家& p, int32_t 小时) {
  要求小时(小时, "列表探索");
  if (!可以探索(p)) return false;
  p.消耗时间(小时, 1, 1);
  // The hours are charged in one go first, then the refreshes run: 10 hours mean one charge and
  // ten refreshes.
  for (int32_t i = 0; i < 小时; ++i) p.更新地图据点数据();
  保存();
  return true;
}

void 删除据点(玩家& p, int32_t 据点键) {
  auto it = p.据点列表.find(据点键);
  if (it == p.据点列表.end()) throw std::invalid_argument(格式化("删除据点: 地图上没有据点 {0}", 据点键));
  const int32_t 类型 = it->second->类型;
  // Only the home and buildings can be deleted, so a horde's location cannot be removed this way.
  if (类型 != 据点类型::家 && 类型 != 据点类型::建筑)
    throw std::invalid_argument(格式化("删除据点: 据点 {0} 不是建筑（类型 {1}）", 据点键, 类型));
  p.据点列表.erase(据点键);
  保存();
}

bool 据点改名(据点& j, const std::string& 新名) {
  // ASCII blanks and the full-width space U+3000 (E3 80 80) name nothing.
  bool 空 = true;
  for (std::size_t i = 0; i < 新名.size() && 空;) {
    const char c = 新名[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
    } else if (新名.compare(i, 3, "\xE3\x80\x80") == 0) {
      i += 3;
    } else {
      空 = false;
    }
  }
  if (空) return false;
  j.名称 = 新名;
  记录事件::据点已改名.触发();
  保存();
  return true;
}

// ---- into a location and out ----

bool 前往探索(玩家& p, int32_t 据点键) {
  auto it = p.据点列表.find(据点键);
  if (it == p.据点列表.end()) throw std::invalid_argument(格式化("前往探索: 地图上没有据点 {0}", 据点键));
  auto j = it->second;
  if (j->类型 != 据点类型::家 && j->类型 != 据点类型::建筑)
    throw std::invalid_argument(格式化("前往探索: 据点 {0} 不是建筑（类型 {1}）", 据点键, j->类型));
  if (p.负重超了()) {
    弹条("负重已满");
    return false;
  }
  p.主页类型 = 主页类型::据点内;
  p.玩家所在据点索引 = 据点键;
  j->当前探索层数 = 0;
  驾车(p, 行程小时(p, j->路程));
  打开据点内(p);
  保存();
  return true;
}

std::shared_ptr<据点> 打开据点内(玩家& p) {
  auto j = p.当前所在据点();
  if (!j) throw std::logic_error("打开据点内: the player is in no location");
  if (j->已探索层数 == 0) j->已探索层数 = 1;
  return j;
}

bool 返回据点(玩家& p) {
  auto j = p.当前所在据点();
  if (j && j->当前探索层数 != 0) return false;
  p.主页类型 = 主页类型::据点列表;
  if (j) j->当前探索层数 = 0;
  保存();
  return true;
}

// ---- floors ----

据点::楼层& 当前楼层(玩家& p) {
  auto j = p.当前所在据点();
  if (!j) throw std::logic_error("当前楼层: the player is in no location");
  return j->据点内卡牌[j->当前探索层数];
}

bool 当前层有僵尸(const 玩家& p) {
  auto j = p.当前所在据点();
  if (!j) return false;
  // Uses find because the player is const; a floor with no entry counts as having no zombies.
  auto f = j->据点内卡牌.find(j->当前探索层数);
  if (f == j->据点内卡牌.end()) return false;
  return std::any_of(f->second.begin(), f->second.end(),
                     [](const auto& kv) { return kv.second->类型 == 卡牌类型::室内僵尸; });
}

楼层按钮 楼层按钮状态(const 玩家& p) {
  楼层按钮 b;
  auto j = p.当前所在据点();
  if (!j) return b;
  const bool 有僵尸 = 当前层有僵尸(p);
  b.返回据点 = j->当前探索层数 == 0;
  // A floor's zombies bar the way further down, never the way back: the stairs one came down by
  // stay open, so a survivor who went down too weak can always climb out again.
  b.去往下层 = j->当前探索层数 < j->层数 - 1 && !有僵尸;
  b.去往上层 = j->当前探索层数 > 0;
  return b;
}

bool 去往下层(玩家& p) {
  if (!楼层按钮状态(p).去往下层) return false;
  auto j = p.当前所在据点();
  j->当前探索层数 += 1;
  // 已探索层数 stays one above the deepest floor reached.
  if (j->已探索层数 == j->当前探索层数) j->已探索层数 += 1;
  return true;
}

bool 去往上层(玩家& p) {
  if (!楼层按钮状态(p).去往上层) return false;
  p.当前所在据点()->当前探索层数 -= 1;
  return true;
}

// ---- cards ----

bool 判断是否惊动丧尸(玩家& p) {
  // Returns at the first card that wakes, so the cards after it make no draw.
  for (const auto& [k, c] : 当前楼层(p))
    if (c->类型 == 卡牌类型::室内僵尸 && 抽取::实数() <= c->惊动概率) return true;
  return false;
}

搜索结果 搜索物资(玩家& p, int32_t 次数, std::shared_ptr<据点2> 柜子) {
  要求在当前楼层(p, 柜子, 卡牌类型::柜子, "搜索物资");
  搜索结果 结果;
  int32_t 已搜 = 0;
  while (已搜 < 次数) {
    // A cabinet rolled with no finds at all is empty from the start: it yields nothing.
    if (柜子->个数 <= 0) {
      当前楼层(p).erase(柜子->索引);
      结果.结局 = 搜索结局::搜空;
      break;
    }
    if (p.负重超了()) {
      弹条("负重已满");
      结果.结局 = 搜索结局::负重已满;
      break;
    }
    if (判断是否惊动丧尸(p)) {
      结果.结局 = 搜索结局::惊动;
      break;
    }
    auto d = p.选择道具(*柜子);
    p.进入背包(d->索引, d->数量);
    结果.找到.push_back(d);
    柜子->个数 -= 1;
    ++已搜;
    if (柜子->个数 <= 0) {
      当前楼层(p).erase(柜子->索引);
      结果.结局 = 搜索结局::搜空;
      break;
    }
  }
  p.消耗时间(已搜 * 柜子->搜索时间, 1, 1);
  记录事件::背包已变.触发();
  保存();
  return 结果;
}

void 床上休息(玩家& p, int32_t 小时, const 据点2& 床) {
  要求小时(小时, "床上休息");
  if (床.类型 != 卡牌类型::床) throw std::invalid_argument(格式化("床上休息: 卡牌 {0} 不是床", 床.索引));
  // The bed's rate stands where 休息 passes 1.
  p.消耗时间(小时, 0, 床.休息倍率);
  保存();
}

namespace {

拾取结果 拾取(玩家& p, std::shared_ptr<据点2> 堆, bool 全部) {
  要求在当前楼层(p, 堆, 卡牌类型::丢弃物品, 全部 ? "全部拾取" : "拾取一个");
  if (!堆->d) throw std::invalid_argument(格式化("拾取: 卡牌 {0} 没有物品", 堆->索引));
  auto& d = *堆->d;
  拾取结果 r;
  if (d.数量 <= 0) {
    // An empty pile has nothing to give; it only leaves the floor.
    当前楼层(p).erase(堆->索引);
    r.卡牌已移除 = true;
    保存();
    return r;
  }
  if (全部) {
    p.进入背包(d.索引, d.数量);
    r.物品 = 堆->d;
    当前楼层(p).erase(堆->索引);
    r.卡牌已移除 = true;
  } else {
    p.进入背包(d.索引, 1);
    d.数量 -= 1;
    r.物品 = 深拷贝(堆->d);
    r.物品->数量 = 1;
    if (d.数量 <= 0) {
      当前楼层(p).erase(堆->索引);
      r.卡牌已移除 = true;
    }
  }
  记录事件::背包已变.触发();
  保存();
  return r;
}

}  // namespace

拾取结果 拾取一个(玩家& p, std::shared_ptr<据点2> 堆) { return 拾取(p, 堆, false); }
拾取结果 全部拾取(玩家& p, std::shared_ptr<据点2> 堆) { return 拾取(p, 堆, true); }

}  // namespace 行动
