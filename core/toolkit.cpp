/*
 * Draws random values, checks and converts short texts, and reads XML and CSV tables. The draws
 * all go through the one shared 随机源::全局(), so each call here moves on the state that later draws
 * use. A CSV text is cut into rows at carriage returns, then at commas, and 切割数组 joins quoted
 * fields back together before the width check. The XML readers hand a loaded table to 遍历数据表, which
 * gets the caller's callback.
 */
#include "core/toolkit.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "core/names.h"
#include "core/range_text.h"
#include "platform/base/resources.h"

namespace {

std::string_view 去空白(std::string_view s) {
  auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string_view::npos) return {};
  auto last = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(first, last - first + 1);
}

// Empty pieces are kept and the result has at least one element: "a,,b" gives three pieces and an
// empty text gives one empty piece. 读取csv relies on this when it takes rows.front().
std::vector<std::string> 切开(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    auto pos = s.find(sep, start);
    out.emplace_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) return out;
    start = pos + 1;
  }
}

std::string 去引号(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '"') out.push_back(c);
  return out;
}

}  // namespace

int 方法::随机数(int 最小值, int 最大值) { return 随机源::全局().整数(最小值, 最大值); }

void 方法::随机数(int 最小值, int 最大值, int n, std::vector<int>& 到) { 随机源::全局().整数(最小值, 最大值, n, 到); }

float 方法::随机数(float 最小值, float 最大值) { return 随机源::全局().实数(最小值, 最大值); }

int 方法::切割属性(const std::string& s) {
  auto r = 读范围文本(s);
  if (r.最小 > r.最大) throw std::invalid_argument("range text \"" + s + "\": lower end above upper end");
  return 随机源::全局().整数(r.最小, r.最大);
}

int 方法::随机数(const std::string& 怪物战斗力) {
  auto r = 读范围文本(怪物战斗力);
  if (r.最小 > r.最大) throw std::invalid_argument("range text \"" + 怪物战斗力 + "\": lower end above upper end");
  // Returns before the draw, since the exclusive upper end would otherwise turn "4-4" into the
  // reversed range 4 to 3.
  if (r.最小 == r.最大) return r.最小;
  // The integer draw includes both ends, so the upper one is lowered by one: "3-5" gives 3 or 4.
  return 随机源::全局().整数(r.最小, r.最大 - 1);
}

// The comparison is strict: with v = 30 and a draw from 0 to 99, the 30 values 0 to 29 hit.
bool 方法::命中(int v, int v1, int v2) { return 随机源::全局().整数(v1, v2) < v; }

bool 方法::命中(float v, float v1, float v2) { return v >= 随机源::全局().实数(v1, v2); }

plat::Color 方法::随机颜色() {
  auto& r = 随机源::全局();
  float red = r.实数(0, 1), green = r.实数(0, 1), blue = r.实数(0, 1);
  return {red, green, blue, 1};
}

bool 方法::判断数字(const std::string& f) {
  auto s = 去空白(f);
  // std::from_chars takes a minus but no plus, so the plus is removed here; the digit check then
  // rejects "+-5".
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
  }
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // Both tests are needed: ec catches empty or overflowing text, ptr catches leftovers as in
  // "12a".
  return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

plat::Color 方法::颜色转换(const std::string& str) {
  return plat::parseHexColor("#" + str).value_or(plat::Color{0, 0, 0, 0});
}

// Both candidate names are drawn before one is chosen, so a call uses the same number of draws
// whichever it returns.
std::string 方法::随机名字() {
  auto& r = 随机源::全局();
  const auto& 姓 = 姓氏表();
  const auto& 名 = 名字池();
  const int 姓数 = static_cast<int>(姓.size()), 名数 = static_cast<int>(名.size());
  std::string 两字 = 姓[r.下标(姓数)];
  两字 += 名[r.下标(名数)];
  两字 += 名[r.下标(名数 - 1)];
  std::string 一字 = 姓[r.下标(姓数)];
  一字 += 名[r.下标(名数)];
  return r.实数(0, 1) <= 0.5f ? 两字 : 一字;
}

void 方法::清理(plat::Node& t, 清理范围 范围) {
  for (auto& child : t.children()) {
    if (范围 == 清理范围::子节点) child->destroy();
    else child->destroyChildren();
  }
}

void 方法::读取xml(const std::string& p, const std::function<void(const pugi::xml_node&)>& 事件) {
  // The two-parameter lambda selects the other overload, so this does not call itself.
  读取xml(p, [&](const pugi::xml_node& n, const xml位置&) { 事件(n); });
}

void 方法::读取xml(const std::string& p,
                   const std::function<void(const pugi::xml_node&, const xml位置&)>& 事件) {
  auto 表 = 载入数据表(p);
  遍历数据表(*表, 事件);
}

std::vector<std::vector<std::string>> 方法::读取csv(const std::string& path) {
  const std::string rel = "csv/" + path;
  auto text = plat::Resources::readText(rel);
  if (!text) text = plat::Resources::readText(rel + ".csv");
  if (!text) throw std::runtime_error(rel + ": csv table not found under the resource folders");
  // With CRLF line ends, the line feed left at the start of each following row is trimmed off in
  // the loop.
  auto rows = 切开(去空白(*text), '\r');
  const std::size_t columns = 切开(rows.front(), ',').size();
  std::vector<std::vector<std::string>> table;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto fields = 切割数组(切开(去空白(rows[i]), ','));
    // The rejoin leaves one empty element after the last field; it is not a field of the row.
    const std::size_t real = fields.size() - 1;
    if (real < columns)
      throw std::runtime_error(rel + ": row " + std::to_string(i + 1) + " has " + std::to_string(real) +
                               " fields, the first row has " + std::to_string(columns));
    // Fields beyond the first row's width are dropped.
    table.emplace_back(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(columns));
  }
  return table;
}

// The pieces a, "b and c" become the text a|b,c| and then the elements a, b,c and an empty last
// one.
std::vector<std::string> 方法::切割数组(const std::vector<std::string>& vs) {
  std::string out;
  bool 引号中 = false;
  for (const auto& piece : vs) {
    // Must come first, because front() and back() below need a non-empty piece.
    if (piece.empty()) {
      out += "|";
      continue;
    }
    const bool 开头 = piece.front() == '"', 结尾 = piece.back() == '"';
    if (!开头 && !结尾) {
      out += 引号中 ? "," + piece : piece + "|";
    } else if (开头 && !结尾) {
      out += 去引号(piece);
      引号中 = true;
    } else {
      // The comma the split took out belongs to the quoted field.
      out += (引号中 ? "," : "") + 去引号(piece) + "|";
      引号中 = false;
    }
  }
  return 切开(out, '|');
}
