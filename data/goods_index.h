#pragma once
// The goods a survivor may stock, looked up by value range: every item of the table that is not
// a vehicle, in the table's order. The clock re-rolls every friend's goods at once; with this
// index that costs each friend its picks only, not a walk through the whole item table.
//
// Built from the table as it is at that moment and meant to live as long as one such pass:
// the index holds keys, never the rows, and knows nothing of later changes to the table.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/ordered_map.h"
#include "data/item.h"

class 货物索引 {
 public:
  explicit 货物索引(const 有序字典<int32_t, std::shared_ptr<道具>>& 表);

  // Keys of the non-vehicle items with 最小 ≤ 价值 ≤ 最大, in table order.
  const std::vector<int32_t>& 范围内(int64_t 最小, int64_t 最大);

 private:
  struct 条目 {
    int64_t 价值;
    std::size_t 表序;
    int32_t 键;
  };
  std::vector<条目> 按价值_;  // sorted by value, then table order
  std::map<std::pair<int64_t, int64_t>, std::vector<int32_t>> 已查_;
};
