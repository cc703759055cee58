#pragma once
// The draws of the world rules, all from the one game random source through the toolkit, so a
// seed replays a whole run.

#include <cstdint>
#include <string>
#include <vector>

#include "core/toolkit.h"

namespace 抽取 {
// [0, 1], both ends included.
inline float 实数() { return 方法::单例().随机数(0.0f, 1.0f); }
// [a, b], both ends included.
inline int32_t 整数(int32_t a, int32_t b) { return 方法::单例().随机数(a, b); }
// A position in a list of n > 0 entries.
inline int32_t 位置(std::size_t n) { return 整数(0, static_cast<int32_t>(n) - 1); }
// n positions in a list of `条数` > 0 entries, one draw after another, appended to `到`.
inline void 位置(std::size_t 条数, int32_t n, std::vector<int32_t>& 到) {
  方法::单例().随机数(0, static_cast<int32_t>(条数) - 1, n, 到);
}
// Range text "a-b" of the tables.
inline int32_t 范围(const std::string& s) { return 方法::单例().切割属性(s); }
}  // namespace 抽取
