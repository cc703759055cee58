#pragma once
// Range text of the tables: "a" (exactly a) or "a-b", whole decimal numbers without sign or
// spaces. Anything else, "2-6-x" included, is refused rather than read in part.

#include <cstdint>
#include <string_view>

struct 范围文本 {
  int32_t 最小 = 0;
  int32_t 最大 = 0;
};

// Throws std::invalid_argument quoting the text; the order of the two ends is not checked.
范围文本 读范围文本(std::string_view 文本);
