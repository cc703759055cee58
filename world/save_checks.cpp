#include "world/save_checks.h"

#include <algorithm>

#include "core/deep_copy.h"
#include "core/format.h"
#include "data/context.h"
#include "data/fixed.h"
#include "world/card.h"
#include "world/location.h"
#include "world/player.h"
#include "world/survivor.h"

namespace {

template <class M, class F>
int 删去(M& 表, F 不要) {
  std::vector<typename M::key_type> 键;
  for (const auto& [k, v] : 表)
    if (不要(k, v)) 键.push_back(k);
  for (const auto& k : 键) 表.erase(k);
  return static_cast<int>(键.size());
}

// A backpack (the survivor's or a survivor's goods) holds every table item under its own key:
// items the tables gained after the file was written are put in at zero, which is what is held
// of them. Returns how many entries named no table item and were dropped; 错号 counts records
// whose own number was not their key.
template <class R>
void 对号(R& r, int32_t 键, int& 错号) {
  if (r.索引 == 键) return;
  r.索引 = 键;
  ++错号;
}

int 修补背包(有序字典<int32_t, std::shared_ptr<道具>>& 背包, int& 错号) {
  const auto& z = 资源::单例();
  for (const auto& [k, d] : z.道具字典) {
    auto it = 背包.find(k);
    if (it == 背包.end() || !it->second) {
      auto 新 = 深拷贝(d);
      新->数量 = 0;
      if (it == 背包.end())
        背包.insert(k, std::move(新));
      else
        it->second = std::move(新);
    }
  }
  const int 无名 = 删去(背包, [&](int32_t k, const auto&) { return !z.道具字典.contains(k); });
  for (auto& [k, d] : 背包) 对号(*d, k, 错号);
  return 无名;
}

void 说(std::vector<std::string>& 改动, int n, const char* 句) {
  if (n) 改动.push_back(格式化(句, n));
}

// The locations' own promises: every card is a record under its own number, a survivor's card
// has its survivor, a workbench its level row, a pile its items, and the floor shown is one of
// the location's floors.
void 修补据点(玩家& p, std::vector<std::string>& 改动, int& 错号) {
  const auto& 台表 = 资源::单例().工作台类型_等级_字典;
  int 空卡 = 0, 无人 = 0, 无物 = 0, 台补 = 0, 台去 = 0, 楼层 = 0, 空尸 = 0, 空车 = 0, 货物 = 0;
  空车 = 删去(p.据点列表, [](int32_t, const auto& j) { return j->类型 == 据点类型::载具 && !j->d; });
  for (auto& [键, j] : p.据点列表) {
    对号(*j, 键, 错号);
    空尸 += static_cast<int>(std::erase(j->僵尸列表, nullptr));
    for (auto& [层, 牌] : j->据点内卡牌) {
      空卡 += 删去(牌, [](int32_t, const auto& c) { return !c; });
      无人 += 删去(牌, [](int32_t, const auto& c) { return c->类型 == 卡牌类型::幸存者 && !c->npc; });
      无物 += 删去(牌, [](int32_t, const auto& c) { return c->类型 == 卡牌类型::丢弃物品 && !c->d; });
      std::vector<int32_t> 去;
      for (auto& [k, c] : 牌) {
        对号(*c, k, 错号);
        空尸 += static_cast<int>(std::erase(c->僵尸列表, nullptr));
        if (!c->道具_概率) c->道具_概率 = std::make_shared<据点2::概率表>();
        if (c->npc) 货物 += 修补背包(c->npc->背包, 错号);
        if (!卡牌类型::是工作台(c->类型) || c->工作台) continue;
        // A bench without its level row starts again from the level it was built at.
        auto 类 = 台表.find(c->类型);
        auto 级 = 类 == 台表.end() ? nullptr : 类->second.contains(c->初始等级) ? 类->second.at(c->初始等级) : nullptr;
        if (级) {
          c->工作台 = 级;
          c->据点状态 = 0;
          ++台补;
        } else {
          去.push_back(k);
        }
      }
      for (int32_t k : 去) 牌.erase(k);
      台去 += static_cast<int>(去.size());
    }
    const int32_t 层数 = std::max<int32_t>(j->层数, 1);
    if (j->当前探索层数 < 0 || j->当前探索层数 >= 层数) {
      j->当前探索层数 = 0;
      ++楼层;
    }
    j->已探索层数 = std::clamp(j->已探索层数, 0, 层数);
  }
  说(改动, 空车, "去掉了{0}个没有车的载具据点");
  说(改动, 空卡 + 无人 + 无物, "去掉了{0}张空的卡牌");
  说(改动, 台补, "{0}个工作台的等级记录找不到了，已按建成时的等级恢复");
  说(改动, 台去, "去掉了{0}个游戏里没有的工作台");
  说(改动, 楼层, "{0}个据点记着不存在的楼层，已回到第1层");
  说(改动, 空尸, "去掉了{0}个空的丧尸记录");
  说(改动, 货物, "幸存者的货物里去掉了{0}种游戏里没有的物品");
}

// The mends of one slot, counted, or a reason it cannot be played.
std::string 修补玩家(玩家& p, std::vector<std::string>& 改动) {
  const auto& z = 资源::单例();
  // Without a level row nothing about the survivor can be shown or grown; without the map the
  // survivor stands in, no location can be placed or travelled from (a survivor on the road
  // may stand in none).
  if (!p.等级) return "缺少角色等级";
  if (p.所在地图 && !z.地图字典.contains(p.所在地图->索引)) return "所在的城市找不到了";
  int 错号 = 0;
  const int 无名物品 = 修补背包(p.背包, 错号);
  if (无名物品) 改动.push_back(格式化("去掉了背包里{0}种游戏里没有的物品", 无名物品));
  if (!p.背包.contains(p.武器)) {
    p.武器 = 固定道具::默认武器;
    改动.push_back("装备的武器找不到了，换回了默认武器");
  }
  if (!p.背包.contains(p.防具)) {
    p.防具 = 固定道具::默认防具;
    改动.push_back("装备的防具找不到了，换回了默认防具");
  }
  const int 空友 = 删去(p.npc列表, [](int32_t, const auto& n) { return !n; });
  const int 空据点 = 删去(p.据点列表, [](int32_t, const auto& d) { return !d; });
  if (空友) 改动.push_back(格式化("去掉了{0}个空的幸存者记录", 空友));
  if (空据点) 改动.push_back(格式化("去掉了{0}个空的据点记录", 空据点));
  int 友货 = 0;
  for (auto& [k, n] : p.npc列表) {
    对号(*n, k, 错号);
    友货 += 修补背包(n->背包, 错号);
  }
  说(改动, 友货, "好友的背包里去掉了{0}种游戏里没有的物品");
  修补据点(p, 改动, 错号);
  说(改动, 错号, "{0}条记录的编号和它所在的位置对不上，已按位置改正");
  if (p.主页类型 == 主页类型::据点内 && !p.当前所在据点()) {
    p.主页类型 = 主页类型::据点列表;
    改动.push_back("所在的据点已不在，回到了据点列表");
  }
  const int 离队 = 删去(p.参战npc, [&](int32_t k, const auto& n) { return !n || !p.npc列表.contains(k); });
  if (离队) 改动.push_back(格式化("{0}个不在名单里的队友已移出战斗队伍", 离队));
  // A party member is the friend on the roster itself, so a wound in battle shows there.
  int 替身 = 0;
  for (auto& [k, n] : p.参战npc)
    if (n != p.npc列表.at(k)) {
      n = p.npc列表.at(k);
      ++替身;
    }
  说(改动, 替身, "{0}个队友和好友名单上的不是同一份记录，已按名单上的算");
  const int 生长 = 删去(p.生长据点, [&](int32_t k, const auto& 位置) {
    auto j = p.据点列表.find(位置.second);
    if (j == p.据点列表.end()) return true;
    auto 层 = j->second->据点内卡牌.find(位置.first);
    return 层 == j->second->据点内卡牌.end() || !层->second.contains(k);
  });
  if (生长) 改动.push_back(格式化("{0}处作物所在的据点已不在，已不再计时", 生长));
  const int32_t 地图数 = static_cast<int32_t>(z.地图字典.size());
  if (p.解锁地图数量 < 0 || p.解锁地图数量 > 地图数) {
    p.解锁地图数量 = std::clamp(p.解锁地图数量, 0, 地图数);
    改动.push_back("解锁的城市数超出了城市的总数，已按实有的算");
  }
  const int 收获 = 删去(p.战斗收获, [&](int32_t k, int32_t) { return !z.道具字典.contains(k); });
  if (收获) 改动.push_back(格式化("战斗收获里去掉了{0}种游戏里没有的物品", 收获));
  return {};
}

}  // namespace

存档约定结果 检查存档约定(存档数据& cd) {
  存档约定结果 r;
  // The new game's offer: a pack that is not there is dropped, and rolled skills the file lacks
  // are rolled again (nothing of a game in play hangs on them).
  const auto 空包 = std::erase(cd.开局礼包列表, nullptr);
  bool 缺属性 = false;
  for (const auto& 名 : cd.技能名称()) 缺属性 = 缺属性 || !cd.开局属性.contains(名);
  if (缺属性) cd.初始化开局属性(0, 50);
  if (空包 || 缺属性) r.说明.push_back("新建角色的开局礼包或属性记录不全，已重新准备。");
  std::vector<std::string> 拒绝;
  for (auto& [键, p] : cd.存档字典) {
    if (!p) {
      拒绝.push_back(键);
      r.说明.push_back(格式化("存档“{0}”是空的，读不了。", 键));
      continue;
    }
    std::vector<std::string> 改动;
    const std::string 不能玩 = 修补玩家(*p, 改动);
    if (!不能玩.empty()) {
      拒绝.push_back(键);
      r.说明.push_back(格式化("存档“{0}”{1}，读不了，已先收起来。", 键, 不能玩));
      continue;
    }
    if (!改动.empty()) {
      std::string 句;
      for (const auto& s : 改动) 句 += (句.empty() ? "" : "；") + s;
      r.说明.push_back(格式化("存档“{0}”里有些记录对不上，已修好：{1}。", 键, 句));
    }
  }
  for (const auto& k : 拒绝) cd.存档字典.erase(k);
  r.拒绝的存档 = std::move(拒绝);
  if (cd.存档索引 && !cd.存档字典.contains(*cd.存档索引)) {
    cd.存档索引.reset();
    if (r.拒绝的存档.empty()) r.说明.push_back("上次玩的存档已不在了，请在存档列表里选一个。");
  }
  return r;
}
