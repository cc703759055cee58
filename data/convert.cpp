/*
 * Turns table texts into typed values and answers a misfit with a 转换错误 that quotes the text. The
 * two integer conversions share one template, while reals, flags and ranges each add their own
 * checks.
 */
#include "data/convert.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/range_text.h"

namespace {

std::string 引用(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

template <class I>
I 整数(std::string_view s, const char* 类型名) {
  I v{};
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v, 10);
  // Tested before the general check so that a well-formed but too large text such as "3000000000"
  // for int gets the range message.
  if (ec == std::errc::result_out_of_range) throw 转换错误(std::string("超出") + 类型名 + "范围: " + 引用(s));
  // from_chars stops quietly at the first foreign character: "12a" yields 12 with p on the "a", so
  // only p != end refuses it.
  if (s.empty() || ec != std::errc{} || p != end) throw 转换错误("不是整数: " + 引用(s));
  return v;
}

}  // namespace

int32_t 转整数(std::string_view s) {
  return 整数<int32_t>(s, " int ");
}

int64_t 转长整数(std::string_view s) {
  return 整数<int64_t>(s, " long ");
}

float 转实数(std::string_view s) {
  // from_chars would take "inf" and "nan"; a table never means those.
  for (char c : s) {
    bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
    if (!ok) throw 转换错误("不是实数: " + 引用(s));
  }
  float v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) throw 转换错误("超出 float 范围: " + 引用(s));
  if (s.empty() || ec != std::errc{} || p != end || !std::isfinite(v)) throw 转换错误("不是实数: " + 引用(s));
  return v;
}

bool 转布尔(std::string_view s) {
  if (s == "1") return true;
  if (s == "0") return false;
  throw 转换错误("不是布尔值 0 或 1: " + 引用(s));
}

范围 解析范围(std::string_view s) {
  try {
    auto r = 读范围文本(s);
    return {r.最小, r.最大};
  } catch (const std::invalid_argument&) {
    throw 转换错误("不是范围 a 或 a-b: " + 引用(s));
  }
}
