/*
 * Builds the places on the map and answers questions about what they hold. A building first gets
 * its floors with rule cards and survivors, then extra zombies scattered over those floors; a
 * horde gets a drawn number of zombies for each level of its rule. The zombie counts are taken
 * from the cards and lists at the time of asking, so they follow what happens to the location.
 */
#include "world/location.h"

#include <cmath>
#include <iterator>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/format.h"
#include "data/context.h"
#include "world/draws.h"
#include "world/ids.h"

据点::据点() { 空据点 = true; }

据点::据点(std::shared_ptr<道具> 载具) {
  d = std::move(载具);
  类型 = 据点类型::载具;
  // Read through the member, since the parameter has been moved from.
  名称 = d->名字;
  索引 = 索引分配::新索引();
}

据点::据点(const std::shared_ptr<地图据点刷新规则>& 规则, int32_t v) {
  类型 = v;
  已探索层数 = 0;
  名称 = 规则->名字;
  路程 = 抽取::范围(规则->路程);
  层数 = 抽取::范围(规则->层数);
  危险度 = 抽取::范围(规则->危险度);
  npc等级 = 规则->npc等级;
  npc数量 = 规则->npc数量;
  生成据点内卡牌(*规则);
  生成据点内僵尸卡牌(*规则);
  索引 = 索引分配::新索引();
}

据点::据点(int32_t v, const std::shared_ptr<尸潮生成规则>& s) {
  等级 = v;
  路程 = s->绕路;
  名称 = 格式化("{0}级尸潮", v);
  类型 = 据点类型::尸潮;
  生成尸潮队伍(*s);
  索引 = 索引分配::新索引();
}

据点::据点(const std::shared_ptr<尸潮生成规则>& s, int32_t 领主键) {
  领主索引 = 领主键;
  存在领主 = true;
  const auto& 表 = 资源::单例().僵尸字典;
  if (!表.contains(领主键)) throw std::runtime_error(格式化("尸潮领主: 僵尸表没有索引 {0}", 领主键));
  // The lord is a copy, so changes to it do not reach the zombie table.
  尸潮领主 = 深拷贝(表.at(领主键));
  路程 = s->绕路;
  名称 = 尸潮领主->名字;
  类型 = 据点类型::领主尸潮;
  生成尸潮队伍(*s);
  索引 = 索引分配::新索引();
}

void 据点::生成据点内卡牌(const 地图据点刷新规则& 规则) {
  if (层数 <= 0) return;
  const float 整数部分 = std::floor(规则.npc数量);
  const int32_t 人数 = static_cast<int32_t>(整数部分);
  // An average of 2.3 lays two survivors on each floor and a third with a chance of about 0.3.
  const float 零头 = 规则.npc数量 - 整数部分;
  for (int32_t i = 0; i < 层数; ++i) {
    楼层 卡牌;
    for (const auto& [名字, r] : 规则.据点规则字典) {
      if (抽取::实数() <= r->出现概率) {
        auto c = std::make_shared<据点2>(r);
        卡牌.insert(c->索引, c);
      }
    }
    for (int32_t n = 0; n < 人数; ++n) {
      auto c = std::make_shared<据点2>(抽取::范围(规则.npc等级));
      卡牌.insert(c->索引, c);
    }
    if (零头 >= 抽取::实数()) {
      auto c = std::make_shared<据点2>(抽取::范围(规则.npc等级));
      卡牌.insert(c->索引, c);
    }
    据点内卡牌.insert_or_assign(i, std::move(卡牌));
  }
}

// Runs after the floors are filled and adds 危险度 zombies to those the rules already placed, each on
// a random floor from a random zombie rule. The count shown on the location can therefore exceed
// 危险度.
void 据点::生成据点内僵尸卡牌(const 地图据点刷新规则& 规则) {
  std::vector<std::shared_ptr<地图据点内卡牌刷新规则>> 僵尸规则;
  for (const auto& [名字, r] : 规则.据点规则字典)
    if (r->类型 == 卡牌类型::室内僵尸) 僵尸规则.push_back(r);
  if (僵尸规则.empty() || 层数 <= 0) return;
  for (int32_t i = 0; i < 危险度; ++i) {
    const int32_t 层 = 抽取::整数(0, 层数 - 1);
    const auto& r = 僵尸规则[抽取::位置(僵尸规则.size())];
    auto c = std::make_shared<据点2>(r);
    据点内卡牌[层].insert(c->索引, c);
  }
}

void 据点::生成尸潮队伍(const 尸潮生成规则& s) {
  for (const auto& [L, 范围] : s.僵尸等级_僵尸数量_字典) {
    const int32_t n = 抽取::范围(范围);
    const auto 同级 = 普通僵尸(L);
    // A level without ordinary zombies adds nothing; an empty list has no position to pick.
    if (同级.empty()) continue;
    for (int32_t i = 0; i < n; ++i) 僵尸列表.push_back(深拷贝(同级[抽取::位置(同级.size())]));
  }
}

std::optional<int32_t> 据点::卡牌所在层(int32_t 卡牌键) const {
  if (auto f = 据点内卡牌.find(当前探索层数); f != 据点内卡牌.end() && f->second.contains(卡牌键)) return 当前探索层数;
  for (const auto& [层, 卡牌] : 据点内卡牌)
    if (卡牌.contains(卡牌键)) return 层;
  return std::nullopt;
}

int32_t 据点::计算危险度() const {
  int32_t n = 0;
  for (const auto& [层, 卡牌] : 据点内卡牌)
    for (const auto& [k, c] : 卡牌)
      if (c->类型 == 卡牌类型::室内僵尸) ++n;
  return n;
}

int32_t 据点::尸潮丧尸数() const {
  // The lord is kept apart in 尸潮领主, not in 僵尸列表, so it is added here.
  return static_cast<int32_t>(僵尸列表.size()) + (类型 == 据点类型::领主尸潮 ? 1 : 0);
}

float 据点::探索度() const {
  // A location without floors has nothing left to explore; 0/0 would print as "NaN%".
  if (层数 <= 0) return 0.0f;
  return static_cast<float>(已探索层数) / static_cast<float>(层数);
}

std::string 据点::介绍() const {
  switch (类型) {
    case 据点类型::领主尸潮:
    case 据点类型::尸潮:
      return 格式化("数量：{0}", 尸潮丧尸数());
    case 据点类型::载具:
      if (!d) return {};
      return 格式化("速度：{0}\n", d->速度()) + 格式化("耐久：{0}/{1}\n", 显示耐久(*d), d->耐久上限) +
             格式化("载重：{0}\n", d->计算后载重上限()) + 格式化("撞击：{0}\n", d->撞击) +
             格式化("油耗：{0}/h\n", d->油耗) + 格式化("拆卸：{0}载具零件", d->拆卸());
    case 据点类型::家:
    case 据点类型::建筑:
      return 格式化("探索度：{0}\n", 百分比(探索度())) + 格式化("层数：{0}\n", 层数) + 格式化("危险度：{0}", 计算危险度());
    default:
      return {};
  }
}
