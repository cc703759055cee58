#include "world/save_checks.h"

#include <algorithm>

#include "core/deep_copy.h"
#include "core/format.h"
#include "data/context.h"
#include "data/fixed.h"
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

// The mends of one slot, counted, or a reason it cannot be played.
std::string 修补玩家(玩家& p, std::vector<std::string>& 改动) {
  const auto& z = 资源::单例();
  // Without a level row nothing about the survivor can be shown or grown.
  if (!p.等级) return "缺少角色等级";
  int 补回 = 0;
  for (const auto& [k, d] : z.道具字典) {
    auto it = p.背包.find(k);
    if (it == p.背包.end()) {
      auto 新 = 深拷贝(d);
      新->数量 = 0;
      p.背包.insert(k, std::move(新));
      ++补回;
    } else if (!it->second) {
      auto 新 = 深拷贝(d);
      新->数量 = 0;
      it->second = std::move(新);
      ++补回;
    }
  }
  // Items the tables gained after the file was written: put in at zero, which is what the
  // survivor holds of them; nothing to tell.
  (void)补回;
  const int 无名物品 = 删去(p.背包, [&](int32_t k, const auto&) { return !z.道具字典.contains(k); });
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
  const int 离队 = 删去(p.参战npc, [&](int32_t k, const auto& n) { return !n || !p.npc列表.contains(k); });
  if (离队) 改动.push_back(格式化("{0}个不在名单里的队友已移出战斗队伍", 离队));
  const int 生长 = 删去(p.生长据点, [&](int32_t, const auto& 位置) { return !p.据点列表.contains(位置.second); });
  if (生长) 改动.push_back(格式化("{0}处作物所在的据点已不在，已不再计时", 生长));
  const int 收获 = 删去(p.战斗收获, [&](int32_t k, int32_t) { return !z.道具字典.contains(k); });
  if (收获) 改动.push_back(格式化("战斗收获里去掉了{0}种游戏里没有的物品", 收获));
  return {};
}

}  // namespace

存档约定结果 检查存档约定(存档数据& cd) {
  存档约定结果 r;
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
