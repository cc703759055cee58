/*
 * Turns numbers into display text and fills placeholder patterns. The header's templates convert
 * each argument to a string first, so 代入 only joins finished texts, while 浮点文本 passes 浮点布局 bare
 * digits and a decimal exponent to place the point. 百分比 and 两位 work on their own, and no state is
 * kept between calls.
 */
#include "core/format.h"

#include <cmath>
#include <stdexcept>

namespace hf::detail {

namespace {
[[noreturn]] void 格式错误(std::string_view fmt, std::string_view what) {
  throw std::invalid_argument("格式化 \"" + std::string(fmt) + "\": " + std::string(what));
}
}  // namespace

std::string 非有限文本(bool nan, bool 负) {
  if (nan) return "NaN";
  return 负 ? "-∞" : "∞";
}

// 数字 holds the significant digits without a point, the first one standing for 10^指数: "25" with 0
// gives "2.5", with -3 gives "0.0025", and with 3 gives "2500".
std::string 浮点布局(bool 负, std::string_view 数字, int 指数) {
  std::string out = 负 ? "-" : "";
  const int n = static_cast<int>(数字.size());
  if (指数 >= 15 || 指数 < -5) {
    out += 数字.front();
    if (n > 1) (out += '.') += 数字.substr(1);
    out += 指数 < 0 ? "E-" : "E+";
    const int a = 指数 < 0 ? -指数 : 指数;
    if (a < 10) out += '0';
    return out += std::to_string(a);
  }
  if (指数 < 0) return (out += "0.").append(static_cast<std::size_t>(-指数 - 1), '0') += 数字;
  if (n <= 指数 + 1) return (out += 数字).append(static_cast<std::size_t>(指数 + 1 - n), '0');
  const auto 整 = static_cast<std::size_t>(指数 + 1);
  return ((out += 数字.substr(0, 整)) += '.') += 数字.substr(整);
}

std::string 代入(std::string_view fmt, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(fmt.size() + 16);
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c == '}') {
      if (i + 1 < fmt.size() && fmt[i + 1] == '}') ++i;
      else 格式错误(fmt, "lone '}'");
      out.push_back('}');
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    auto close = fmt.find('}', i);
    if (close == std::string_view::npos) 格式错误(fmt, "unclosed '{'");
    auto digits = fmt.substr(i + 1, close - i - 1);
    std::size_t index = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars stops at the first character it cannot use, so the end pointer is compared too;
    // otherwise "{1a}" would pass as index 1.
    if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size())
      格式错误(fmt, "placeholder {" + std::string(digits) + "} is not an index");
    if (index >= args.size())
      格式错误(fmt, "placeholder {" + std::string(digits) + "} has no argument (" + std::to_string(args.size()) +
                        " given)");
    // The argument goes in as it is and is not scanned again, so braces inside it stay plain text.
    out += args[index];
    i = close;
  }
  return out;
}

}  // namespace hf::detail

std::string 百分比(float 比例) {
  const double p = static_cast<double>(比例) * 100.0;
  double v = std::round(p);  // std::round is half away from zero
  if (v == 0) v = 0;         // no "-0%"
  if (v != 0 || p == 0 || !std::isfinite(p)) return 文本(static_cast<long long>(v)) + "%";
  // Below one percent a whole number would read "0%": as many decimals as its first digit
  // needs (0.5%, 0.05%), down to a ten-thousandth of a percent.
  const double a = std::abs(p);
  // Example: 0.0005 gives a = 0.05; times 10 is still below 1, so 倍 becomes 100 and 位 2, n is 5,
  // and the result is "0.05%".
  long long 倍 = 10;
  int 位 = 1;
  while (位 < 4 && a * static_cast<double>(倍) < 1.0) {
    倍 *= 10;
    ++位;
  }
  const long long n = static_cast<long long>(std::round(a * static_cast<double>(倍)));
  if (n == 0) return "0%";
  std::string 小数 = std::to_string(n % 倍);
  // Restores the leading zeros that to_string drops, "5" becoming "05" for two places; without
  // them 0.05 would read 0.5.
  小数.insert(0, static_cast<std::size_t>(位) - 小数.size(), '0');
  while (!小数.empty() && 小数.back() == '0') 小数.pop_back();
  std::string s = (p < 0 ? "-" : "") + std::to_string(n / 倍);
  return (小数.empty() ? s : s + "." + 小数) + "%";
}

std::string 两位(int v) {
  // Widened before negating, because the smallest int has no positive counterpart in int.
  std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}
