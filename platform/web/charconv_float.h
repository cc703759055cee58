#pragma once
// The browser build's C++ library (emscripten 3.1.6, libc++ 13) has std::from_chars and
// std::to_chars for integers only. cmake/web.cmake includes this header in front of every C++
// file of the browser build so the floating-point overloads the game uses exist there too,
// with the same rules. Reading: no leading space or '+', no hex prefix in the general format,
// the end of what was read in ptr, invalid_argument or result_out_of_range in ec. Writing:
// the shortest text that reads back as the same value, fixed or scientific, whichever is
// shorter (fixed on a tie), or scientific when asked. The browser runs in the "C" locale, so
// '.' is the decimal point both ways.
#ifdef __cplusplus
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
namespace hf_detail {

template <class F, class Parse>
inline from_chars_result parse_float(const char* first, const char* last, F& value, chars_format fmt, Parse parse) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // What strtod would take but from_chars does not: spaces, '+', and "0x" in the general
  // format (read as the "0" alone, as from_chars does).
  if (p == last || *p == ' ' || *p == '+' || (*p >= '\t' && *p <= '\r')) return {first, errc::invalid_argument};
  std::string text(first, last);
  if (fmt != chars_format::hex) {
    const std::size_t at = static_cast<std::size_t>(p - first);
    if (text.size() > at + 1 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) text.resize(at + 1);
  }
  char* end = nullptr;
  errno = 0;
  const F v = parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = v;
  return {ptr, errc{}};
}

template <class F>
inline to_chars_result write_float(char* first, char* last, F value, chars_format fmt) {
  char out[80];
  if (std::isnan(value)) {
    std::snprintf(out, sizeof out, "%snan", std::signbit(value) ? "-" : "");
  } else if (std::isinf(value)) {
    std::snprintf(out, sizeof out, "%sinf", value < 0 ? "-" : "");
  } else {
    // The fewest significant digits that read back as the same value.
    const int most = sizeof(F) == sizeof(float) ? 9 : 17;
    char sci[64];
    int digits = 1;
    for (; digits <= most; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      const F back = sizeof(F) == sizeof(float) ? static_cast<F>(std::strtof(sci, nullptr)) : static_cast<F>(std::strtod(sci, nullptr));
      if (back == value) break;
    }
    const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    const char* pick = fmt == chars_format::scientific ? sci
                       : fmt == chars_format::fixed     ? fixed
                       : std::strlen(fixed) <= std::strlen(sci) ? fixed : sci;
    std::snprintf(out, sizeof out, "%s", pick);
  }
  const std::size_t n = std::strlen(out);
  if (static_cast<std::size_t>(last - first) < n) return {last, errc::value_too_large};
  std::memcpy(first, out, n);
  return {first + n, errc{}};
}

}  // namespace hf_detail

inline to_chars_result to_chars(char* first, char* last, float value) {
  return hf_detail::write_float(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return hf_detail::write_float(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
  return hf_detail::write_float(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  return hf_detail::write_float(first, last, value, fmt);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  return hf_detail::parse_float(first, last, value, fmt, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return hf_detail::parse_float(first, last, value, fmt, [](const char* s, char** e) { return std::strtod(s, e); });
}

}  // namespace std
#endif
#endif
