#pragma once
// Strict conversion of table texts. The whole text must be the number: no spaces, no trailing
// characters, no "+", inside the range of the type. A table typo should stop the game at load,
// not turn into a zero in the middle of a fight.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// what() says what is wrong with the text, e.g. "不是整数: \"12a\"".
struct 转换错误 : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

int32_t 转整数(std::string_view 文本);
int64_t 转长整数(std::string_view 文本);
// Decimal real with "." as the point; infinities and NaN are refused.
float 转实数(std::string_view 文本);
// "1" or "0" only: a "yes" or "true" in a table is more likely a slip than a choice.
bool 转布尔(std::string_view 文本);

template <class T>
T 转换(std::string_view 文本);
template <>
inline int32_t 转换<int32_t>(std::string_view s) {
  return 转整数(s);
}
template <>
inline int64_t 转换<int64_t>(std::string_view s) {
  return 转长整数(s);
}
template <>
inline float 转换<float>(std::string_view s) {
  return 转实数(s);
}
template <>
inline bool 转换<bool>(std::string_view s) {
  return 转布尔(s);
}
template <>
inline std::string 转换<std::string>(std::string_view s) {
  return std::string(s);
}

// Range text "a" (a to a) or "a-b" with whole numbers; see core/range_text.h.
struct 范围 {
  int32_t 最小 = 0;
  int32_t 最大 = 0;
  bool operator==(const 范围&) const = default;
};
// Throws 转换错误 on any other text; the order of the ends is not checked.
范围 解析范围(std::string_view 文本);
