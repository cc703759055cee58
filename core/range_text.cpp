/*
 * Splits a range text at its first '-' and parses each side in full, so "2-6" gives {2, 6}, "4"
 * gives {4, 4}, and "2-6-x" fails because "6-x" is no number.
 */
#include "core/range_text.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace {

int32_t 一端(std::string_view piece, std::string_view whole) {
  int32_t v = 0;
  auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
  if (piece.empty() || r.ec != std::errc{} || r.ptr != piece.data() + piece.size())
    throw std::invalid_argument("range text \"" + std::string(whole) + "\" is not \"a\" or \"a-b\" with whole numbers");
  return v;
}

}  // namespace

范围文本 读范围文本(std::string_view s) {
  auto dash = s.find('-');
  if (dash == std::string_view::npos) {
    int32_t a = 一端(s, s);
    return {a, a};
  }
  return {一端(s.substr(0, dash), s), 一端(s.substr(dash + 1), s)};
}
