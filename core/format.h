#pragma once
// Every text the screens build goes through here, so numbers read the same everywhere.
//
//   格式化("{0}级尸潮", 3)              -> "3级尸潮"
//   格式化("生命：{0}/{1}", 80, 100)     -> "生命：80/100"
//   格式化("{0}", 2.5f)                 -> "2.5"   (floats: shortest text that reads back exactly,
//                                                  in plain notation from 1E-05 up to 1E+15)
//   百分比(0.125f)                       -> "13%"   (x100, rounded half away from zero)
//   百分比(0.005f)                       -> "0.5%"  (below 1 %: decimals to its first digit)
//   两位(7)                              -> "07"    (clock fields)
//
// Placeholders are {N} with N a decimal index; "{{" and "}}" write a brace. A placeholder with
// no argument, or an unclosed brace, throws std::invalid_argument naming the format text.
// Types of the game may take part by providing an ADL function `std::string 转文本(const T&)`.

#include <charconv>
#include <cmath>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hf::detail {

template <class T>
concept 有转文本 = requires(const T& v) {
  { 转文本(v) } -> std::convertible_to<std::string>;
};

// The shortest digits that read back as the same value, placed as .NET places them: plain
// notation for decimal exponents -5 to 14 ("100000", "0.0001"), otherwise "1E+15", "1.5E-06".
// (The standard library's shortest form switches to an exponent much sooner: "1e+05".)
std::string 浮点布局(bool 负, std::string_view 数字, int 指数);
std::string 非有限文本(bool nan, bool 负);

template <std::floating_point F>
std::string 浮点文本(F v) {
  if (!std::isfinite(v)) return 非有限文本(std::isnan(v), v < 0);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));  // "-1.2345e+05"
  const bool 负 = !s.empty() && s.front() == '-';
  if (负) s.remove_prefix(1);
  const auto e = s.find('e');
  std::string 数字;
  for (char c : s.substr(0, e))
    if (c != '.') 数字.push_back(c);
  int 指数 = 0;
  auto es = s.substr(e + 1);
  if (!es.empty() && es.front() == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), 指数);
  return 浮点布局(负, 数字, 指数);
}

template <class T>
std::string 参数文本(const T& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_same_v<D, char>) {
    return std::string(1, v);
  } else if constexpr (std::is_integral_v<D>) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  } else if constexpr (std::is_floating_point_v<D>) {
    return 浮点文本(v);
  } else if constexpr (std::is_enum_v<D>) {
    return 参数文本(static_cast<std::underlying_type_t<D>>(v));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(v));
  } else if constexpr (有转文本<D>) {
    return std::string(转文本(v));
  } else {
    static_assert(sizeof(D) == 0, "格式化: no text form for this argument type");
  }
}

std::string 代入(std::string_view fmt, const std::vector<std::string>& args);

}  // namespace hf::detail

template <class... A>
std::string 格式化(std::string_view fmt, const A&... args) {
  return hf::detail::代入(fmt, std::vector<std::string>{hf::detail::参数文本(args)...});
}

// The text form 格式化 gives one value.
template <class T>
std::string 文本(const T& v) {
  return hf::detail::参数文本(v);
}

// "13%" for 0.125: the fraction times 100, rounded half away from zero. Below 1 % (where that
// would read "0%") as many decimals as the first digit needs: "0.5%", "0.02%"; "0%" below 0.0001 %.
std::string 百分比(float 比例);
// Two digits at least, for clock fields: 7 -> "07", 12 -> "12", 123 -> "123", -3 -> "-03".
std::string 两位(int v);
