#include "life.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/toolkit.h"
#include "data/context.h"
#include "data/fixed.h"
#include "world/backpack_ops.h"
#include "world/barter.h"
#include "world/character.h"
#include "world/explore.h"
#include "world/game_in_play.h"
#include "world/new_game.h"
#include "world/party.h"
#include "world/travel.h"
#include "world/workshop.h"

namespace {

constexpr int32_t 最多惊动 = 3;

// A floor with no entry in the card table counts as free of zombies.
bool 层有僵尸(const 据点& j, int32_t 层) {
  auto f = j.据点内卡牌.find(层);
  if (f == j.据点内卡牌.end()) return false;
  return std::any_of(f->second.begin(), f->second.end(),
                     [](const auto& kv) { return kv.second->类型 == 卡牌类型::室内僵尸; });
}

bool 循环可操作(const 据点2& c) { return 行动::是循环工作台(c.类型) && c.可以使用() && c.工作台 && c.据点状态 != 1; }

// Multiplies before dividing and drops the fraction: 50 percent of 75 is 37.
int32_t 比例(int32_t 上限, int32_t 百分) { return 上限 * 百分 / 100; }

}  // namespace

// The rolls are handed out in the order of 技能名称, so reordering that list gives a seed's rolls to
// different skills.
void 模拟开局(玩家& p) {
  有序字典<std::string, int32_t> 属性;
  for (const char* 名 : 玩家::技能名称) 属性.insert(名, 方法::单例().随机数(0, 50));
  std::vector<std::shared_ptr<开局礼包>> 免费;
  for (const auto& r : 资源::单例().开局礼包列表)
    if (r->免费) 免费.push_back(r);
  行动::开始新游戏(p, 20, 属性, 免费);
}

模拟人生::进度 模拟人生::活到(int32_t 小时, int64_t 最多步) {
  int32_t 空转 = 0;
  进度 within{0, p_.时间()};
  for (int64_t n = 0; p_.时间() < 小时 && n < 最多步;) {
    const int32_t 之前 = p_.时间();
    一步();
    // A step that passes no time changes the records, so a few in a row are normal; many mean
    // the script has nothing to do, and resting keeps the clock going.
    if (p_.时间() == 之前) {
      if (++空转 > 64) {
        行动::休息(p_, 1);
        空转 = 0;
      }
    } else {
      空转 = 0;
    }
    if (p_.时间() <= 小时) within = {++n, p_.时间()};
    else ++n;
  }
  return within;
}

void 模拟人生::记(const char* 做了) const {
  if (!详细) return;
  const auto j = p_.当前所在据点();
  const bool 在内 = p_.主页类型 == 主页类型::据点内 && j;
  std::fprintf(stderr, "%6d life %d hunger %d water %d stamina %d load %d/%lld locations %zu %s%s floor %d: %s\n",
               p_.时间(), p_.生命(), p_.饥饿(), p_.水分(), p_.疲劳(), p_.当前载重(),
               static_cast<long long>(p_.背包载重上限()), p_.据点列表.size(), 在内 ? "in " : "",
               在内 ? j->名称.c_str() : "", j ? j->当前探索层数 : -1, 做了);
}

void 模拟人生::一步() {
  if (对局::单例().失败) {
    // The defeat panel's revival after its advert.
    行动::满血复活(p_);
    ++复活_;
  }
  照顾身体();
  盘点();
  if (p_.远行中) {
    远行();
  } else if (p_.主页类型 == 主页类型::据点内 && p_.当前所在据点()) {
    在据点内();
  } else {
    p_.主页类型 = 主页类型::据点列表;
    在据点列表();
  }
}

// ---- the body ----

void 模拟人生::照顾身体() {
  for (auto& [k, d] : p_.背包)
    if (d->类别 == "稀有品" && d->数量 > 0) 行动::使用道具(p_, k, d->数量);
  分配强化点();
  吃喝(&玩家::水分, p_.水分上限, &道具::水分);
  吃喝(&玩家::饥饿, p_.饥饿上限, &道具::饥饿);
  if (p_.生命() < 比例(p_.生命上限, 50)) 治疗();
  看好友();
}

// The roster's advert lifts every friend by 30 before the first one would walk away. With
// thousands of friends a look at all of them every step was most of a long life, so the last
// look's lowest affection says when the next is due: affection falls only in the clock's daily
// pass, by 1 for everyone; trades and adverts only raise it; a newcomer (the list's size or last
// entry changes) comes in at friendship or above but is looked at all the same.
void 模拟人生::看好友() {
  auto& 友 = p_.npc列表;
  const int32_t 过去 = p_.时间() - 上次看好友_.时间;
  const int32_t 衰减 = 过去 < 上次看好友_.倒计时 ? 0 : 1 + (过去 - 上次看好友_.倒计时) / 固定计时::好感衰减间隔;
  const bool 名单未变 = 友.size() == 上次看好友_.人数 && (友.empty() || 友.back().first == 上次看好友_.末位);
  if (上次看好友_.看过 && 名单未变 && static_cast<int64_t>(上次看好友_.最低) - 衰减 > 10) return;

  auto 最低 = [&] {
    int32_t m = std::numeric_limits<int32_t>::max();
    for (const auto& [k, n] : 友) m = std::min(m, n->好感());
    return m;
  };
  int32_t m = 最低();
  if (m <= 10) {
    行动::广告增加好感(p_);
    ++好感广告_;
    m = 最低();
  }
  上次看好友_ = {true, p_.时间(), p_.扣npc好感度倒计时, m, 友.size(), 友.empty() ? 0 : 友.back().first};
}

// The rotation is kept between steps and moves on only after a point is spent, so points spread
// evenly over the four skills and a refused skill is the first one tried next time.
void 模拟人生::分配强化点() {
  const char* 轮换[] = {"后勤", "探索", "社交", "驾驶"};
  while (行动::分配强化点(p_, 轮换[技能轮换_ % 4])) ++技能轮换_;
}

bool 模拟人生::吃喝(int32_t (玩家::*读)() const, int32_t 上限, int32_t 道具::*效果) {
  bool 吃了 = false;
  for (int i = 0; i < 30 && (p_.*读)() < 比例(上限, 60); ++i) {
    道具* 最好 = nullptr;
    int32_t 最好分 = 0;
    for (auto& [k, d] : p_.背包) {
      // The numbers first: most of the backpack is out of stock, and a text compare costs more.
      if (d->数量 <= 0 || (*d).*效果 <= 0 || d->类别 != "消耗品") continue;
      int32_t 分 = (*d).*效果;
      for (int32_t 道具::*其他 : {&道具::水分, &道具::饥饿, &道具::生命, &道具::疲劳})
        if (其他 != 效果 && (*d).*其他 < 0) 分 += (*d).*其他;
      if (分 > 最好分) {
        最好 = d.get();
        最好分 = 分;
      }
    }
    if (!最好 || 行动::使用道具(p_, 最好->索引, 1) != 行动::使用结果::已使用) break;
    吃了 = true;
  }
  return 吃了;
}

void 模拟人生::治疗() {
  if (p_.医疗物品使用倒计时 > 0) return;
  道具* 最好 = nullptr;
  for (auto& [k, d] : p_.背包)
    if (d->数量 > 0 && d->生命 > 0 && d->类别 == "医疗" && (!最好 || d->生命 > 最好->生命)) 最好 = d.get();
  if (最好) 行动::使用道具(p_, 最好->索引, 1);
}

// Drops the goods with the least value per unit of weight until the load fits. Vehicles, fuel and
// weightless items are passed over, and so is a stack that holds nothing but the equipped piece.
void 模拟人生::减负() {
  for (int i = 0; i < 200 && p_.负重超了(); ++i) {
    道具* 最轻 = nullptr;
    double 最低 = 0;
    for (auto& [k, d] : p_.背包) {
      if (d->数量 <= 0 || d->重量 <= 0 || d->类别 == "载具" || k == 固定道具::燃油) continue;
      int32_t 可丢 = d->数量;
      if (k == p_.武器 || k == p_.防具) 可丢 -= 1;
      if (可丢 <= 0) continue;
      const double 密度 = static_cast<double>(d->价值) / d->重量;
      if (!最轻 || 密度 < 最低) {
        最轻 = d.get();
        最低 = 密度;
      }
    }
    if (!最轻) return;
    const int64_t 超出 = static_cast<int64_t>(p_.当前载重()) - p_.背包载重上限();
    // Rounds up to whole pieces: 25 over the limit at weight 10 needs (25 + 9) / 10 = 3.
    const auto 件数 = static_cast<int32_t>(std::min<int64_t>(最轻->数量, (超出 + 最轻->重量 - 1) / 最轻->重量));
    行动::丢弃道具(p_, 最轻->索引, std::max(1, 件数));
  }
}

// ---- the location list ----

int32_t 模拟人生::可达层数(const 据点& j) const {
  // Returns a count, so the floors in reach are 0 to n - 1. With five floors and zombies on floor
  // 3 it returns 3. The ground floor is counted even when zombies stand on it.
  if (j.层数 <= 0) return 0;
  int32_t n = 1;
  while (n < j.层数 && !层有僵尸(j, n - 1) && !层有僵尸(j, n)) ++n;
  return n;
}

bool 模拟人生::楼层有事可做(const 据点& j, int32_t 层) const {
  auto f = j.据点内卡牌.find(层);
  if (f == j.据点内卡牌.end()) return false;
  for (const auto& [k, c] : f->second) {
    if (c->类型 == 卡牌类型::柜子 && c->个数 > 0) return true;
    if (c->类型 == 卡牌类型::幸存者 && c->npc && 能结交(*c->npc)) return true;
  }
  return false;
}

// Depends on the spare goods as well as the building: a survivor who is out of reach now can make
// the same place worthwhile once the backpack fills. Three alarms rule a building out for good.
bool 模拟人生::值得去(const 据点& j) const {
  if (j.类型 != 据点类型::建筑) return false;
  if (auto it = 惊动次数_.find(j.索引); it != 惊动次数_.end() && it->second >= 最多惊动) return false;
  const int32_t n = 可达层数(j);
  for (int32_t 层 = 0; 层 < n; ++层)
    if (楼层有事可做(j, 层)) return true;
  return false;
}

void 模拟人生::在据点列表() {
  if (p_.负重超了()) 减负();

  for (const auto& [k, j] : p_.据点列表) {
    if (j->类型 == 据点类型::尸潮 || j->类型 == 据点类型::领主尸潮) {
      记("bypass a horde");
      行动::绕过尸潮(p_, k);
      return;
    }
  }
  for (const auto& [k, j] : p_.据点列表) {
    if (j->类型 == 据点类型::载具 && j->d && p_.载具 && j->d->载重 > p_.载具->载重 && p_.驾驶 >= j->d->驾驶需求) {
      记("swap vehicles");
      行动::替换载具(p_, k);
      return;
    }
  }
  if (p_.疲劳() < 比例(p_.疲劳上限, 30)) {
    回家休整();
    return;
  }

  const std::shared_ptr<据点>* 目标 = nullptr;
  for (const auto& kv : p_.据点列表)
    if (值得去(*kv.second) && (!目标 || kv.second->路程 < (*目标)->路程)) 目标 = &kv.second;
  if (目标) {
    记("go exploring");
    行动::前往探索(p_, (*目标)->索引);
    return;
  }

  const auto& 图 = *p_.所在地图;
  if (行动::可以探索(p_)) {
    记("explore 10 hours");
    行动::列表探索(p_, 10);
    return;
  }

  // Nothing more to find here: on to the next open city, or back to a fresh copy of this one
  // (the world map lets the player pick the city it is in).
  const auto& 地图表 = 资源::单例().地图字典;
  const int32_t 下一城 = 图.索引 + 1 < p_.解锁地图数量 && 地图表.contains(图.索引 + 1) ? 图.索引 + 1 : 图.索引;
  if (行动::城市已开放(p_, 下一城, false)) {
    记("set out");
    行动::出发(p_, 下一城);
    return;
  }
  记("rest 10 hours");
  行动::休息(p_, 10);
}

void 模拟人生::回家休整() {
  for (const auto& [k, j] : p_.据点列表) {
    if (j->类型 == 据点类型::家) {
      记("go home");
      if (行动::前往探索(p_, k)) return;
      减负();
      return;
    }
  }
  记("rest 10 hours");
  行动::休息(p_, 10);
}

// ---- inside a location ----

void 模拟人生::在据点内() {
  auto j = p_.当前所在据点();
  if (p_.负重超了()) 减负();
  auto& 层 = 行动::当前楼层(p_);
  const bool 在家 = j->类型 == 据点类型::家;

  for (const auto& [k, c] : 层) {
    if (循环可操作(*c)) {
      记(c->据点状态 == 0 ? "布置" : "领取");
      行动::循环操作(p_, *c);
      return;
    }
  }
  const int32_t 困 = 在家 ? 90 : 40;
  if (p_.疲劳() < 比例(p_.疲劳上限, 困)) {
    for (const auto& [k, c] : 层) {
      if (c->类型 == 卡牌类型::床) {
        记("sleep 10 hours");
        行动::床上休息(p_, 10, *c);
        return;
      }
    }
  }
  for (const auto& [k, c] : 层) {
    if (c->类型 == 卡牌类型::幸存者 && c->npc && 能结交(*c->npc) && 尝试结交(c)) {
      记("befriend");
      return;
    }
  }
  for (const auto& [k, c] : 层) {
    if (c->类型 != 卡牌类型::柜子 || c->个数 <= 0) continue;
    记("search ten times");
    const auto 结果 = 行动::搜索物资(p_, 10, c);
    if (结果.结局 == 行动::搜索结局::惊动) {
      // The fight is the battle screen's business; this survivor runs for it instead.
      ++惊动次数_[j->索引];
      while (j->当前探索层数 > 0 && 行动::去往上层(p_)) {
      }
      行动::返回据点(p_);
    } else if (结果.结局 == 行动::搜索结局::负重已满) {
      减负();
    }
    return;
  }
  const int32_t 下层 = j->当前探索层数 + 1;
  if (!在家 && 下层 < j->层数 && !层有僵尸(*j, 下层) && 行动::去往下层(p_)) {
    记("go down a floor");
    return;
  }
  记("back to the list");
  while (j->当前探索层数 > 0 && 行动::去往上层(p_)) {
  }
  行动::返回据点(p_);
}

// ---- survivors ----

void 模拟人生::盘点() {
  可送_.clear();
  可送总值_ = 0;
  for (const auto& [k, d] : p_.背包) {
    if (d->数量 <= 0 || d->价值 <= 0 || d->类别索引() == 5 || k == 固定道具::燃油) continue;
    int32_t 留 = 0;
    if (k == p_.武器 || k == p_.防具) 留 = 1;
    // Comes after the equipment test, so an equipped piece of these kinds keeps 5 as well. Of 8
    // drinks worth 4 each, 3 are spare and add 12 to the total.
    if (d->类别 == "消耗品" || d->类别 == "医疗") 留 = 5;
    if (d->数量 <= 留) continue;
    可送_.emplace_back(k, d->数量 - 留);
    可送总值_ += static_cast<float>(d->价值) * static_cast<float>(d->数量 - 留);
  }
  std::stable_sort(可送_.begin(), 可送_.end(),
                   [&](const auto& a, const auto& b) { return p_.背包.at(a.first)->价值 > p_.背包.at(b.first)->价值; });
}

namespace {
// The worth still missing for friendship: at affection 40 and level 2 it is 20 * 8 = 160. The
// product is taken in 64 bits because the level enters cubed.
int64_t 结交目标(const npc& n) {
  const int64_t L = std::max(1, n.等级);
  return static_cast<int64_t>(60 - n.好感()) * L * L * L;
}
}  // namespace

bool 模拟人生::能结交(const npc& n) const {
  if (n.好感() >= 60) return true;
  float T = 可送总值_;
  if (n.喜好) {
    // The total already holds the favourite at its plain value, so only the extra half is added.
    for (const auto& [k, 件] : 可送_)
      if (k == n.喜好->索引) T += 0.5f * static_cast<float>(n.喜好->价值) * static_cast<float>(件);
  }
  return 行动::交易估值(p_, n, T) >= 结交目标(n);
}

// An empty list means the survivor needs no gift, while nullopt means the goods fall short;
// callers must keep the two apart.
std::optional<std::vector<std::pair<int32_t, int32_t>>> 模拟人生::礼物清单(const npc& n) const {
  std::vector<std::pair<int32_t, int32_t>> 清单;
  if (n.好感() >= 60) return 清单;
  const int64_t 目标 = 结交目标(n);
  const int32_t 喜好 = n.喜好 ? n.喜好->索引 : -1;
  float T = 0;
  for (const auto& [k, 可给] : 可送_) {
    if (行动::交易估值(p_, n, T) >= 目标) break;
    const auto& d = *p_.背包.at(k);
    const float 单价 = static_cast<float>(d.价值) * (k == 喜好 ? 1.5f : 1.0f);
    int32_t 件 = 0;
    while (件 < 可给 && 行动::交易估值(p_, n, T) < 目标) {
      // Jump close to the goal (goods count at least half), then one piece at a time.
      const float 还需 = static_cast<float>(目标 - 行动::交易估值(p_, n, T)) / 0.5f;
      // With 100 still missing and a unit price of 10, the jump is 200 / 10 * 0.5 = 10 pieces. The
      // clamp makes each round add at least one piece, so the loop ends, and never more than are
      // left. 盘点 admits only goods with a positive value, so the division has no zero.
      const auto 跳 = std::clamp<int64_t>(static_cast<int64_t>(还需 / 单价 * 0.5f), 1, 可给 - 件);
      件 += static_cast<int32_t>(跳);
      T += 单价 * static_cast<float>(跳);
    }
    if (件 > 0) 清单.emplace_back(k, 件);
  }
  const int64_t 估值 = 行动::交易估值(p_, n, T);
  if (估值 < 目标 || 行动::计算增加好感度(估值, n.等级) < 60 - n.好感()) return std::nullopt;
  return 清单;
}

bool 模拟人生::尝试结交(const std::shared_ptr<据点2>& 卡牌) {
  auto 清单 = 礼物清单(*卡牌->npc);
  if (!清单) return false;
  行动::交易框 给出;
  for (const auto& [k, 件] : *清单) 给出.insert(k, 件);
  行动::确认交易(p_, *卡牌, {}, 给出);
  // The trade has changed the backpack, so the spare goods are counted again before another gift
  // is planned.
  盘点();
  return true;
}

// ---- travel ----

void 模拟人生::远行() {
  if (p_.疲劳() < 比例(p_.疲劳上限, 30)) {
    行动::休息(p_, 10);
    return;
  }
  if (行动::油箱空了(p_)) {
    // The expedition page's fuel airdrop after its advert: faster than rolling on at speed 1.
    行动::油桶空投(p_);
    ++空投_;
  }
  行动::前进(p_, 10);
}
