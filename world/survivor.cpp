#include "world/survivor.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/deep_copy.h"
#include "core/format.h"
#include "data/context.h"
#include "world/draws.h"
#include "world/ids.h"

namespace {

bool 在范围内(const 道具& d, int32_t 最小, int32_t 最大) { return d.价值 >= 最小 && d.价值 <= 最大; }

// Keys of the table items that pass, in table order; one of them drawn uniformly, copied.
template <class F>
std::shared_ptr<道具> 抽一件(F&& 通过) {
  const auto& 表 = 资源::单例().道具字典;
  std::vector<int32_t> 键;
  for (const auto& [k, d] : 表)
    if (通过(*d)) 键.push_back(k);
  // Stops before a draw over zero keys; callers get null and decide on a fallback themselves.
  if (键.empty()) return nullptr;
  return 深拷贝(表.at(键[抽取::位置(键.size())]));
}

}  // namespace

npc::npc(int32_t v) {
  索引 = 索引分配::新索引();
  auto 规则 = 选择npc生成规则(v);
  等级 = v;
  名称 = 规则->名称;
  血量 = 血量上限 = 抽取::范围(规则->血量);
  _好感 = 0;
  移速 = 规则->移速;
  价值范围 = 规则->价值范围;
  auto r = 解析范围(价值范围);
  最小价值 = r.最小;
  最大价值 = r.最大;
  喜好 = 选择道具();
  武器 = 选择武器();
  防具 = 选择防具();
  for (const auto& [k, d] : 资源::单例().道具字典) 背包.insert(k, 深拷贝(d));
  初始化背包();
  在队伍里 = false;
  离队倒计时 = 0;
}

// Only the reading is clamped: a stored 130 reads as 100, while _好感 keeps 130.
int32_t npc::好感() const { return std::clamp(_好感, 0, 100); }

std::shared_ptr<npc生成规则> npc::选择npc生成规则(int32_t v) {
  std::vector<std::shared_ptr<npc生成规则>> 可选;
  for (const auto& [k, r] : 资源::单例().npc生成规则字典)
    if (r->最小等级() <= v && v <= r->最大等级()) 可选.push_back(r);
  if (可选.empty()) throw std::runtime_error(格式化("npc生成规则: 没有规则覆盖等级 {0}", v));
  return 可选[抽取::位置(可选.size())];
}

std::shared_ptr<道具> npc::选择道具() {
  auto d = 抽一件([this](const 道具& x) { return x.类别 == "消耗品" && 在范围内(x, 最小价值, 最大价值); });
  if (d) return d;
  const auto& 表 = 资源::单例().道具字典;
  return 表.contains(0) ? 深拷贝(表.at(0)) : nullptr;
}

std::shared_ptr<道具> npc::选择武器() {
  return 抽一件([this](const 道具& x) { return x.类别 == "武器" && 在范围内(x, 最小价值, 最大价值) && x.伤害 > 0; });
}

std::shared_ptr<道具> npc::选择防具() {
  return 抽一件([this](const 道具& x) { return x.类别 == "防具" && 在范围内(x, 最小价值, 最大价值) && x.防御 > 0; });
}

void npc::初始化背包() {
  货物已动();
  货物索引 索引(资源::单例().道具字典);
  进货(索引.范围内(最小价值, 最大价值));
}

void npc::初始化背包(货物索引& 索引) { 进货(索引.范围内(最小价值, 最大价值)); }

void npc::进货(const std::vector<int32_t>& 键) {
  auto& r = 进货_;
  if (!r.有效 || r.候选键 != 键) {
    r.候选键 = 键;
    r.候选货物.clear();
    r.候选货物.reserve(键.size());
    for (int32_t k : 键) {
      auto it = 背包.find(k);
      r.候选货物.push_back(it == 背包.end() ? nullptr : it->second.get());
    }
  }
  // The draws first, then the counts: the draws are the same, and the goods, all over memory,
  // are fetched together instead of one between two draws.
  const int32_t n = 抽取::整数(30, 50);
  r.抽中.clear();
  if (!键.empty()) 抽取::位置(键.size(), n, r.抽中);
  for (int32_t 位 : r.抽中)
    if (道具* d = r.候选货物[static_cast<std::size_t>(位)]) __builtin_prefetch(&d->数量, 1);

  if (r.有效) {
    for (道具* d : r.已进货) d->数量 = 0;
  } else {
    for (auto& [k, d] : 背包) d->数量 = 0;
  }
  r.已进货.clear();
  r.有效 = true;
  for (int32_t 位 : r.抽中) {
    道具*& d = r.候选货物[static_cast<std::size_t>(位)];
    if (!d) {
      // Goods loaded from a save made with an older item table may lack the key.
      const int32_t k = 键[static_cast<std::size_t>(位)];
      auto 新 = 深拷贝(资源::单例().道具字典.at(k));
      新->数量 = 0;
      d = 背包.insert(k, std::move(新)).first->second.get();
    }
    if (d->数量++ == 0) r.已进货.push_back(d);
  }
}
