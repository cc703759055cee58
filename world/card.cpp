/*
 * Builds the cards of a location and draws the items a search yields. The rule constructor copies
 * name and type first, because the helpers it then picks by type read them while rolling counts
 * and filling the card from the shared tables. A cabinet's candidates are filtered once at that
 * point, and 选择道具 later draws from those lists.
 */
#include "world/card.h"

#include <algorithm>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/format.h"
#include "data/context.h"
#include "data/fixed.h"
#include "world/draws.h"
#include "world/ids.h"
#include "world/player.h"

namespace {

void 布置柜子(据点2& c, const 地图据点内卡牌刷新规则& r) {
  c.搜索时间 = r.搜索时间;
  c.个数 = 抽取::范围(r.个数);
  c.物品价值范围 = r.物品价值范围;
  auto 范围 = 解析范围(r.物品价值范围);
  c.最小价值 = 范围.最小;
  c.最大价值 = 范围.最大;
  c.道具_概率 = r.道具概率;
  for (const auto& [类别, 阈值] : *c.道具_概率) {
    std::vector<std::shared_ptr<道具>> 列表;
    for (const auto& [k, d] : 资源::单例().道具字典)
      if (d->类别 == 类别 && d->价值 >= c.最小价值 && d->价值 <= c.最大价值) 列表.push_back(d);
    c.道具字典预处理字典.insert_or_assign(类别, std::move(列表));
  }
}

}  // namespace

// A zombie is ordinary when no map lists its key among its lords. An unknown level gives an empty
// list.
std::vector<std::shared_ptr<僵尸>> 普通僵尸(int32_t 等级) {
  const auto& 表 = 资源::单例();
  std::vector<std::shared_ptr<僵尸>> 同级;
  auto 分级 = 表.等级_索引_僵尸.find(等级);
  if (分级 == 表.等级_索引_僵尸.end()) return 同级;
  for (const auto& [k, z] : 分级->second) {
    bool 领主 = false;
    for (const auto& [i, m] : 表.地图字典)
      if (std::find(m->领主索引列表.begin(), m->领主索引列表.end(), k) != m->领主索引列表.end()) 领主 = true;
    if (!领主) 同级.push_back(z);
  }
  return 同级;
}

namespace {

void 布置僵尸(据点2& c, const 地图据点内卡牌刷新规则& r) {
  c.惊动概率 = r.惊动概率;
  c.等级 = r.僵尸等级;
  c.个数 = 抽取::范围(r.数量);
  for (int32_t i = 0; i < c.个数; ++i) {
    const int32_t L = 抽取::范围(r.僵尸等级);
    const auto 同级 = 普通僵尸(L);
    // A level without ordinary zombies adds nothing, so 僵尸列表 may end up shorter than 个数.
    if (同级.empty()) continue;
    auto z = 深拷贝(同级[抽取::位置(同级.size())]);
    z->名字 = c.名字;
    z->血量 = z->血量上限;
    c.僵尸列表.push_back(std::move(z));
  }
}

void 布置工作台(据点2& c, const 地图据点内卡牌刷新规则& r) {
  c.初始等级 = r.初始等级;
  const auto& 表 = 资源::单例().工作台类型_等级_字典;
  auto 类 = 表.find(c.类型);
  if (类 != 表.end()) {
    auto 级 = 类->second.find(c.初始等级);
    if (级 != 类->second.end()) {
      c.工作台 = 级->second;
      return;
    }
  }
  // Fail here, since 可以使用 treats a card with no 工作台 as usable.
  throw std::runtime_error(格式化("卡牌 \"{0}\": 工作台等级表没有类型 {1} 的等级 {2}", c.名字, c.类型, c.初始等级));
}

}  // namespace

据点2::据点2(const std::shared_ptr<地图据点内卡牌刷新规则>& r) {
  名字 = r->名字;
  类型 = r->类型;
  索引 = 索引分配::新索引();
  switch (类型) {
    case 卡牌类型::柜子: 布置柜子(*this, *r); break;
    case 卡牌类型::室内僵尸: 布置僵尸(*this, *r); break;
    case 卡牌类型::床: 休息倍率 = r->休息倍率; break;
    default:
      if (卡牌类型::是工作台(类型)) 布置工作台(*this, *r);
      break;
  }
}

据点2::据点2(int32_t v) {
  索引 = 索引分配::新索引();
  npc = std::make_shared<::npc>(v);
  类型 = 卡牌类型::幸存者;
  名字 = npc->名称;
}

// The card shares the given item rather than copying it; it must not be null.
据点2::据点2(std::shared_ptr<道具> 物品) {
  索引 = 索引分配::新索引();
  d = std::move(物品);
  类型 = 卡牌类型::丢弃物品;
  名字 = d->名字;
}

bool 据点2::可以使用() const { return !工作台 || 工作台->可以使用 == 1; }

std::shared_ptr<道具> 玩家::选择道具(const 据点2& r) {
  const float x = 抽取::实数();
  std::string 类别 = "消耗品";
  if (r.道具_概率) {
    for (const auto& [k, 阈值] : *r.道具_概率) {
      // The first threshold reaching x wins: with 0.3 then 1.0, x = 0.5 takes the second.
      if (阈值 >= x) {
        类别 = k;
        break;
      }
    }
  }
  std::shared_ptr<道具> 选中;
  auto it = r.道具字典预处理字典.find(类别);
  if (it == r.道具字典预处理字典.end() || it->second.empty()) {
    选中 = 资源::单例().道具字典.at(固定道具::保底);
  } else {
    选中 = it->second[抽取::位置(it->second.size())];
  }
  // Copied because the count written below must not alter the shared table entry.
  auto 结果 = 深拷贝(选中);

  const float y = 抽取::实数();
  const float e = static_cast<float>(探索);
  // Bounds grow with 探索, rarest first: at 100, y = 0.15 misses 0.033 and 0.1 but passes 0.2,
  // giving 2 units.
  if (y <= e / 10000000.0f) {
    结果->数量 = 100;
  } else if (y <= e / 3000.0f) {
    结果->数量 = 5;
  } else if (y <= e / 1000.0f) {
    结果->数量 = 3;
  } else if (y <= e / 500.0f) {
    结果->数量 = 2;
  } else {
    结果->数量 = 1;
  }
  return 结果;
}
