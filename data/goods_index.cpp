/*
 * Sorts the non-vehicle goods by value once, then answers each value range by binary search and
 * remembers the answer.
 */
#include "data/goods_index.h"

#include <algorithm>

货物索引::货物索引(const 有序字典<int32_t, std::shared_ptr<道具>>& 表) {
  按价值_.reserve(表.size());
  std::size_t 序 = 0;
  for (const auto& [k, d] : 表) {
    if (d->类别 != "载具") 按价值_.push_back({d->价值, 序, k});
    ++序;
  }
  std::sort(按价值_.begin(), 按价值_.end(), [](const 条目& a, const 条目& b) {
    return a.价值 != b.价值 ? a.价值 < b.价值 : a.表序 < b.表序;
  });
}

const std::vector<int32_t>& 货物索引::范围内(int64_t 最小, int64_t 最大) {
  // A repeated range returns the remembered list; map nodes stay put, so references returned
  // earlier survive later queries.
  auto [it, 新] = 已查_.try_emplace({最小, 最大});
  if (!新) return it->second;
  auto 起 = std::lower_bound(按价值_.begin(), 按价值_.end(), 最小, [](const 条目& e, int64_t v) { return e.价值 < v; });
  auto 止 = std::upper_bound(起, 按价值_.end(), 最大, [](int64_t v, const 条目& e) { return v < e.价值; });
  std::vector<条目> 选中(起, 止);
  // The slice comes in value order; this restores table order.
  std::sort(选中.begin(), 选中.end(), [](const 条目& a, const 条目& b) { return a.表序 < b.表序; });
  it->second.reserve(选中.size());
  for (const auto& e : 选中) it->second.push_back(e.键);
  return it->second;
}
