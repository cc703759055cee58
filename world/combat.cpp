/*
 * Turns hits, kills and the end of a battle into changes on the player's records. Armour and
 * weapon wear share one break rule, and zombie and survivor drops share one helper that adds to
 * the backpack and to the battle's tally together. Defence is passed in as a number, so the damage
 * taken and the armour wear can be worked out from the same figure.
 */
#include "world/combat.h"

#include <algorithm>
#include <cmath>

#include "data/context.h"
#include "data/fixed.h"
#include "world/card.h"
#include "world/draws.h"
#include "world/location.h"
#include "world/notices.h"

namespace 行动 {
namespace {

// The current floor's cards, or none outside a location.
const 据点::楼层* 当前楼层(const 玩家& p) {
  auto j = p.当前所在据点();
  if (!j) return nullptr;
  auto f = j->据点内卡牌.find(j->当前探索层数);
  return f == j->据点内卡牌.end() ? nullptr : &f->second;
}

// A null entry counts as missing and falls back to the default item; only when that is missing too
// does it throw, naming the key first asked for.
道具& 背包项(const 玩家& p, int32_t 键, int32_t 默认键) {
  auto it = p.背包.find(键);
  if (it == p.背包.end() || !it->second) it = p.背包.find(默认键);
  if (it == p.背包.end() || !it->second)
    throw std::logic_error("背包 has no entry for the equipped item " + std::to_string(键));
  return *it->second;
}

// The break rule of worn equipment: a piece used up, the next one whole, the default item when
// none is left (which keeps being worn, its count going on down).
bool 用坏一件(道具& d, int32_t& 装备键, int32_t 默认键) {
  if (d.耐久 > 0) return false;
  d.数量 -= 1;
  // Damage beyond zero is not carried over to the next piece: with 耐久上限 50, a piece at 5 that
  // loses 8 reaches -3, and the next starts at 50.
  d.耐久 = d.耐久上限;
  if (d.数量 <= 0) 装备键 = 默认键;
  记录事件::背包已变.触发();  // one piece fewer to carry
  通知::保存();
  return true;
}

void 加入收获(玩家& p, int32_t 键, int32_t 件数) {
  auto it = p.背包.find(键);
  if (it != p.背包.end() && it->second) it->second->数量 += 件数;
  auto [at, 新] = p.战斗收获.insert(键, 0);
  at->second += 件数;
  // The load grows with every drop, and a battle may end in flight with no victory panel to
  // refresh the vehicle box: keep it true as the spoils come in.
  记录事件::背包已变.触发();
}

}  // namespace

std::vector<std::shared_ptr<僵尸>> 僵尸队列(const 玩家& p, int32_t 种类) {
  std::vector<std::shared_ptr<僵尸>> q;
  if (种类 == 战斗种类::尸潮) {
    if (!p.遭遇尸潮) return q;
    for (auto& z : p.遭遇尸潮->僵尸列表)
      if (z) q.push_back(z);
    if (p.遭遇尸潮->存在领主 && p.遭遇尸潮->尸潮领主) q.push_back(p.遭遇尸潮->尸潮领主);
    return q;
  }
  // Each kind other than 尸潮 ends up here; outside a location the queue is simply empty.
  if (auto* f = 当前楼层(p))
    for (auto& [k, c] : *f)
      if (c && c->类型 == 卡牌类型::室内僵尸)
        for (auto& z : c->僵尸列表)
          if (z) q.push_back(z);
  return q;
}

std::vector<std::shared_ptr<npc>> 敌人队列(const 玩家& p) {
  std::vector<std::shared_ptr<npc>> q;
  if (auto* f = 当前楼层(p))
    for (auto& [k, c] : *f)
      if (c && c->类型 == 卡牌类型::幸存者 && c->npc) q.push_back(c->npc);
  return q;
}

道具& 当前武器(const 玩家& p) { return 背包项(p, p.武器, 固定道具::默认武器); }
道具& 当前防具(const 玩家& p) { return 背包项(p, p.防具, 固定道具::默认防具); }

// The skill bonus grows ever more slowly: skill 100 with 伤害 20 gives floor(1.5 × 20) = 30, and a
// non-negative skill never quite doubles the weapon.
int32_t 玩家伤害(const 玩家& p, const 道具& 武器) {
  float S = static_cast<float>(武器.射击需求 > 0 ? p.射击 : p.近战);
  return static_cast<int32_t>(std::floor((S / (S + 100.0f) + 1.0f) * static_cast<float>(武器.伤害)));
}

int32_t 玩家防御(const 玩家& p, const 道具& 防具) {
  float M = static_cast<float>(p.近战);
  return static_cast<int32_t>(std::floor((M / (M + 100.0f) + 1.0f) * static_cast<float>(防具.防御)));
}

int32_t 受到伤害(int32_t n, int32_t 防御) { return std::max(n - 防御, 1); }

bool 防具掉耐久(玩家& p, int32_t n, int32_t 防御) {
  // The reference is taken before the break rule may change p.防具, so the wear and the count belong
  // to the piece that was hit.
  道具& d = 当前防具(p);
  d.耐久 -= std::min(防御, n);
  bool 坏了 = 用坏一件(d, p.防具, 固定道具::默认防具);
  记录事件::装备已变.触发();
  return 坏了;
}

bool 武器掉耐久(玩家& p) {
  道具& d = 当前武器(p);
  d.耐久 -= 1;
  bool 坏了 = 用坏一件(d, p.武器, 固定道具::默认武器);
  记录事件::装备已变.触发();
  return 坏了;
}

// With an even draw the shares are about 30%, 50%, 15% and 5%, or 0.95 pieces a kill on average.
int32_t 掉落件数(float x) {
  if (x <= 0.3f) return 0;
  if (x <= 0.8f) return 1;
  if (x <= 0.95f) return 2;
  return 3;
}

std::shared_ptr<道具> 僵尸战利品(const 僵尸& z) {
  auto& 表 = 资源::单例().道具字典;
  auto it = 表.find(z.等级 + 200);
  return it == 表.end() ? nullptr : it->second;
}

std::pair<int32_t, int32_t> 僵尸掉落(玩家& p, const 僵尸& z) {
  // Drawn before the item lookup, so a zombie without a spoils item still uses up one random
  // number.
  int32_t 件数 = 掉落件数(抽取::实数());
  auto d = 僵尸战利品(z);
  if (!d || 件数 == 0) return {d ? d->索引 : z.等级 + 200, 0};
  加入收获(p, d->索引, 件数);
  通知::保存();
  return {d->索引, 件数};
}

std::vector<std::pair<int32_t, int32_t>> 幸存者掉落(玩家& p, const npc& n) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (auto& [k, d] : n.背包) {
    if (!d || d->数量 <= 0) continue;
    int32_t 件数 = 0;
    // One draw per piece, not per stack: a stack of 3 draws three times and may yield 0 to 3.
    for (int32_t i = 0; i < d->数量; ++i)
      if (抽取::实数() <= 0.3f) ++件数;
    if (件数 == 0) continue;
    加入收获(p, k, 件数);
    out.push_back({k, 件数});
  }
  if (!out.empty()) 通知::保存();
  return out;
}

void 移除阵亡队友(玩家& p) {
  // Keys are gathered first because erasing inside the loop would change the map being walked.
  std::vector<int32_t> 阵亡;
  for (auto& [k, n] : p.参战npc)
    if (n && n->血量 <= 0) 阵亡.push_back(k);
  std::reverse(阵亡.begin(), 阵亡.end());
  for (int32_t k : 阵亡) {
    p.参战npc.erase(k);
    p.npc列表.erase(k);
  }
  if (!阵亡.empty()) 通知::保存();
}

bool 领主被击败(玩家& p) {
  if (!p.遭遇尸潮 || !p.遭遇尸潮->存在领主 || !p.所在地图) return false;
  auto& 出现 = p.所在地图->已出现领主;
  if (auto it = std::find(出现.begin(), 出现.end(), p.遭遇尸潮->领主索引); it != 出现.end()) 出现.erase(it);
  bool 解锁 = false;
  if (p.所在地图->领主索引列表.empty() && 出现.empty()) {
    p.解锁地图数量 += 1;
    // Going from 7 to 8 returns true; from 8 to 9 the count still rises but the result is false.
    解锁 = p.解锁地图数量 <= 8;
  }
  通知::保存();
  return 解锁;
}

}  // namespace 行动
