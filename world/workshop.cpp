/*
 * Runs the fixture cards: a timed cycle that is set up and later collected, an upgrade, and
 * crafting from materials. 循环操作 takes 据点状态 from 0 to 1 and from 2 back to 0, and leaves state 1
 * alone while the countdown runs. Each action checks its card before changing the player or the
 * card, and asks for a save only after a change. A card points at its level row in the table,
 * while the items handed back are deep copies.
 */
#include "world/workshop.h"

#include <stdexcept>
#include <vector>

#include "core/deep_copy.h"
#include "core/events.h"
#include "core/format.h"
#include "data/context.h"
#include "data/fixed.h"
#include "world/draws.h"
#include "world/notices.h"
#include "world/requests.h"

namespace 行动 {

namespace {

void 弹条(const char* s) { 事件::单例().触发事件("弹条", std::string(s)); }

[[noreturn]] void 不是(const char* 操作, const 据点2& r, const char* 应是) {
  throw std::invalid_argument(格式化("{0}: 卡牌 \"{1}\" (类型 {2}) 不是{3}", 操作, r.名字, r.类型, 应是));
}

}  // namespace

bool 是循环工作台(int32_t 类型) {
  return 类型 == 卡牌类型::种植 || 类型 == 卡牌类型::雨水收集 || 类型 == 卡牌类型::酿酒;
}

int32_t 循环时长(const 据点2& r) {
  if (!r.工作台) return 0;
  switch (r.类型) {
    case 卡牌类型::种植: return r.工作台->生长时间;
    case 卡牌类型::雨水收集: return r.工作台->采集时间;
    case 卡牌类型::酿酒: return r.工作台->发酵时间;
    default: return 0;
  }
}

int32_t 循环产物(int32_t 类型) {
  switch (类型) {
    case 卡牌类型::种植: return 固定道具::种植产出;
    case 卡牌类型::雨水收集: return 固定道具::雨水;
    case 卡牌类型::酿酒: return 固定道具::酒;
    default: return -1;
  }
}

循环结果 循环操作(玩家& p, 据点2& r) {
  if (!是循环工作台(r.类型) || !r.工作台) 不是("循环操作", r, "种植、雨水收集或酿酒");
  循环结果 结果;
  if (r.据点状态 == 1 || !r.可以使用()) return 结果;
  if (r.据点状态 == 0) {
    auto j = p.当前所在据点();
    // Looked up before time is spent, so a card from elsewhere throws with nothing changed. A
    // found layer also proves that j is not null below.
    const auto 层 = j ? j->卡牌所在层(r.索引) : std::nullopt;
    if (!层) throw std::invalid_argument(格式化("循环操作: 卡牌 \"{0}\" 不在当前据点", r.名字));
    p.消耗时间(r.工作台->布置时间, 1, 1);
    r.据点状态 = 1;
    r.生长倒计时 = 循环时长(r);
    // The yield is fixed at set-up. An upgrade during the cycle swaps 工作台 but leaves this and the
    // countdown, so the new row counts from the next set-up.
    r.产出奖励 = r.工作台->产出;
    p.生长据点.insert_or_assign(r.索引, 玩家::生长位置{*层, j->索引});
    结果.做了 = 循环结果::种类::布置;
  } else if (r.据点状态 == 2) {
    const int32_t k = 循环产物(r.类型);
    结果.产物 = 深拷贝(资源::单例().道具字典.at(k));
    结果.产物->数量 = r.产出奖励;
    p.背包.at(k)->数量 += r.产出奖励;
    r.据点状态 = 0;
    // A collected card left in 生长据点 would be marked ready again by the next hour and pay
    // its yield twice without a new set-up.
    p.生长据点.erase(r.索引);
    结果.做了 = 循环结果::种类::领取;
    记录事件::背包已变.触发();
  } else {
    return 结果;
  }
  世界请求::单例().请求保存();
  return 结果;
}

std::shared_ptr<工作台等级> 下一等级(const 据点2& r) {
  if (!r.工作台 || r.工作台->等级 >= 工作台满级) return nullptr;
  const auto& 表 = 资源::单例().工作台类型_等级_字典;
  auto 类 = 表.find(r.类型);
  if (类 == 表.end()) return nullptr;
  auto 级 = 类->second.find(r.工作台->等级 + 1);
  // This is the table's own row, not a copy: a write through it would reach every card at that
  // level.
  return 级 == 类->second.end() ? nullptr : 级->second;
}

int32_t 升级所需建材(const 玩家& p, const 据点2& r) {
  return r.工作台 ? r.工作台->计算后升级材料(p.研究) : 0;
}

升级结果 工作台升级(玩家& p, 据点2& r) {
  if (!卡牌类型::是工作台(r.类型) || !r.工作台) 不是("工作台升级", r, "工作台");
  // The next row is looked up before anything is taken: a table that stops short of level 10
  // leaves the fixture at its top row instead of eating the material.
  auto 新 = 下一等级(r);
  if (!新) {
    弹条("工作台已满级");
    return 升级结果::已满级;
  }
  // Priced from the current row, so it must come before 工作台 is replaced.
  const int32_t 需要 = 升级所需建材(p, r);
  auto& 建材 = *p.背包.at(固定道具::建材);
  if (建材.数量 < 需要) {
    弹条("材料不足");
    return 升级结果::材料不足;
  }
  建材.数量 -= 需要;
  r.工作台 = std::move(新);
  记录事件::背包已变.触发();
  世界请求::单例().请求保存();
  return 升级结果::已升级;
}

std::optional<制作配方> 配方(int32_t 类型) {
  switch (类型) {
    case 卡牌类型::武器台: return 制作配方{固定道具::武器零件, "武器", &玩家::手工};
    case 卡牌类型::防具台: return 制作配方{固定道具::防具零件, "防具", &玩家::手工};
    case 卡牌类型::药品台: return 制作配方{固定道具::药品材料, "医疗", &玩家::医疗};
    default: return std::nullopt;
  }
}

std::shared_ptr<道具> 选择制作的道具(const 据点2& r, const std::string& 类别, int32_t 技能) {
  const auto& 表 = 资源::单例().道具字典;
  // The skill is widened before multiplying to avoid 32-bit overflow. Skill 30 with multipliers 2
  // and 5 accepts values from 60 to 150, both ends included; skill 0 accepts only value 0.
  const int64_t 最小 = static_cast<int64_t>(技能) * r.工作台->最小倍率;
  const int64_t 最大 = static_cast<int64_t>(技能) * r.工作台->最大倍率;
  std::vector<int32_t> 候选;
  for (const auto& [k, d] : 表)
    if (d->类别 == 类别 && d->价值 >= 最小 && d->价值 <= 最大) 候选.push_back(k);
  const int32_t k = 候选.empty() ? 固定道具::保底 : 候选[抽取::位置(候选.size())];
  return 深拷贝(表.at(k));
}

制作结果 工作台制作(玩家& p, 据点2& r) {
  const auto 方 = 配方(r.类型);
  if (!方 || !r.工作台) 不是("工作台制作", r, "武器台、防具台或药品台");
  制作结果 结果;
  auto& 材料 = *p.背包.at(方->材料);
  if (材料.数量 < r.工作台->消耗) {
    弹条("材料不足");
    return 结果;
  }
  // Time passes only after the material check, so a refusal costs no hours.
  p.消耗时间(r.工作台->制作时间, 1, 1);
  材料.数量 -= r.工作台->消耗;
  结果.成品 = 选择制作的道具(r, 方->类别, p.*(方->技能));
  p.进入背包(结果.成品->索引, 1);
  结果.成功 = true;
  记录事件::背包已变.触发();
  世界请求::单例().请求保存();
  return 结果;
}

}  // namespace 行动
