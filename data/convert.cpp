#include "data/convert.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

std::string 引用(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

template <class I>
I 整数(std::string_view s, const char* 类型名) {
  I v{};
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v, 10);
  if (ec == std::errc::result_out_of_range) throw 转换错误(std::string("超出") + 类型名 + "范围: " + 引用(s));
  if (s.empty() || ec != std::errc{} || p != end) throw 转换错误("不是整数: " + 引用(s));
  return v;
}

bool 同(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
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
  if (s == "1" || 同(s, "true")) return true;
  if (s == "0" || 同(s, "false")) return false;
  throw 转换错误("不是布尔值: " + 引用(s));
}

范围 解析范围(std::string_view s) {
  auto dash = s.find('-');
  if (dash == std::string_view::npos) throw 转换错误("不是范围 a-b: " + 引用(s));
  auto rest = s.substr(dash + 1);
  auto second = rest.substr(0, rest.find('-'));
  try {
    return {转整数(s.substr(0, dash)), 转整数(second)};
  } catch (const 转换错误&) {
    throw 转换错误("不是范围 a-b: " + 引用(s));
  }
}
