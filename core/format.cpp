#include "core/format.h"

#include <cmath>
#include <stdexcept>

namespace hf::detail {

namespace {
[[noreturn]] void 格式错误(std::string_view fmt, std::string_view what) {
  throw std::invalid_argument("格式化 \"" + std::string(fmt) + "\": " + std::string(what));
}
}  // namespace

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
    if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size())
      格式错误(fmt, "placeholder {" + std::string(digits) + "} is not an index");
    if (index >= args.size())
      格式错误(fmt, "placeholder {" + std::string(digits) + "} has no argument (" + std::to_string(args.size()) +
                        " given)");
    out += args[index];
    i = close;
  }
  return out;
}

}  // namespace hf::detail

std::string 百分比(float 比例) {
  double v = std::round(static_cast<double>(比例) * 100.0);  // std::round is half away from zero
  if (v == 0) v = 0;  // no "-0%"
  return 文本(static_cast<long long>(v)) + "%";
}

std::string 两位(int v) {
  std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}
