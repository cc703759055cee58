/*
 * Turns the results of games into text, and carries one result from a child process to its parent.
 * The child's 编码 writes a tab-separated line and the parent's 解码 reads it back by position, so the
 * two must keep the same field order. 单局行 then prints a game as it ends, while 汇总, 分城汇总 and 写CSV
 * work on the results of the whole run. The functions share no state.
 */
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace bot {
namespace {

std::string 一位小数(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Linear interpolation between the order statistics, as spreadsheets do.
double 分位(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // For 10, 20, 40, 80 and q 0.25, pos is 0.75, between 10 and 20, which gives 17.5. hi is held to
  // the last index, so a single value or q 1 stays in range.
  const double pos = q * double(v.size() - 1);
  const auto lo = std::size_t(std::floor(pos));
  const auto hi = std::min(v.size() - 1, lo + 1);
  return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

// Findings travel inside one line: no tabs or line breaks in them.
std::string 平(std::string s) {
  // 解码 splits on tabs and drops newlines, so a tab left in would turn one finding into two and a
  // newline would join two words.
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

namespace {
// The end reason as the game line reads it; the CSV keeps the short code.
std::string 结束说法(const std::string& code) {
  if (code == "days") return "day limit";
  if (code == "steps") return "step limit";
  return code;
}
}  // namespace

std::string 单局行(const 对局结果& r) {
  std::ostringstream o;
  o << "seed " << r.种子 << " " << r.风格 << ": " << 一位小数(r.天数) << " days, ended: " << 结束说法(r.结束原因) << ", city "
    << r.城市 << ", lords " << r.领主 << ", level " << r.等级 << ", friends " << r.好友;
  if (r.复活 > 0) o << ", revived " << r.复活;
  o << " (" << 一位小数(r.秒) << " s)";
  return o.str();
}

std::string 汇总(const std::vector<对局结果>& rs) {
  std::vector<double> days;
  int reached = 0, both = 0;
  for (const auto& r : rs) {
    days.push_back(r.天数);
    if (r.城市 >= 1) ++reached;
    if (r.城市 >= 1 && r.首城领主) ++both;
  }
  std::ostringstream o;
  o << "games " << rs.size() << ": days median " << 一位小数(分位(days, 0.5)) << ", quartiles "
    << 一位小数(分位(days, 0.25)) << " / " << 一位小数(分位(days, 0.75)) << "; reached city 1: " << reached << "/"
    << rs.size();
  // Divides by the number of games, so it is called only when rs is not empty; 3 of 7 gives 43%.
  auto share = [&](int n) { return " (" + std::to_string(int(std::lround(100.0 * n / double(rs.size())))) + "%)"; };
  if (!rs.empty()) o << share(reached);
  o << "; beat city 0's lord and reached city 1: " << both << "/" << rs.size();
  if (!rs.empty()) o << share(both);
  return o.str();
}

std::string 分城汇总(const std::vector<对局结果>& rs) {
  int top = 0;
  for (const auto& r : rs) top = std::max(top, r.城市);
  std::ostringstream o;
  for (int c = 0; c <= top && !rs.empty(); ++c) {
    int reached = 0;
    std::vector<double> days;
    std::vector<std::pair<std::string, int>> ends;  // in the order they first appear
    for (const auto& r : rs) {
      // Reaching is cumulative, ending is not: final cities 0, 0 and 2 give city 0 reached 3/3
      // with 2 ended here, city 1 reached 1/3 with 0 ended, and city 2 reached 1/3 with 1 ended.
      if (r.城市 >= c) ++reached;
      if (r.城市 != c) continue;
      days.push_back(r.天数);
      auto it = std::find_if(ends.begin(), ends.end(), [&](const auto& e) { return e.first == r.结束原因; });
      if (it == ends.end()) ends.emplace_back(r.结束原因, 1);
      else ++it->second;
    }
    o << "city " << c << ": reached " << reached << "/" << rs.size() << ", ended here " << days.size();
    if (!days.empty()) {
      o << " (median " << 一位小数(分位(days, 0.5)) << " days:";
      for (const auto& [why, n] : ends) o << " " << why << " " << n;
      o << ")";
    }
    o << "\n";
  }
  return o.str();
}

void 写CSV(std::ostream& o, const std::vector<对局结果>& rs) {
  o << "seed,style,days,ended_by,cities,lords,level,friends\n";
  for (const auto& r : rs)
    o << r.种子 << ',' << r.风格 << ',' << 一位小数(r.天数) << ',' << r.结束原因 << ',' << r.城市 << ',' << r.领主
      << ',' << r.等级 << ',' << r.好友 << '\n';
}

std::string 编码(const 对局结果& r) {
  std::ostringstream o;
  // Doubles go out with the stream's default six significant digits, so 123.4567 reaches the
  // parent as 123.457.
  o << r.种子 << '\t' << r.风格 << '\t' << r.天数 << '\t' << r.结束原因 << '\t' << r.城市 << '\t' << r.领主 << '\t'
    << r.等级 << '\t' << r.好友 << '\t' << r.秒 << '\t' << (r.首城领主 ? 1 : 0) << '\t' << r.复活;
  for (const auto& f : r.发现) o << '\t' << 平(f);
  return o.str();
}

bool 解码(const std::string& 行, 对局结果& r) {
  std::vector<std::string> f;
  std::string cur;
  for (char c : 行) {
    if (c == '\t') {
      f.push_back(cur);
      cur.clear();
    } else if (c != '\n') {
      cur += c;
    }
  }
  f.push_back(cur);
  // Eleven fixed fields come before the findings, so a line that stops before the eleventh is
  // refused here, as is an empty one, which yields a single empty field.
  if (f.size() < 11) return false;
  try {
    r.种子 = std::stoi(f[0]);
    r.风格 = f[1];
    r.天数 = std::stod(f[2]);
    r.结束原因 = f[3];
    r.城市 = std::stoi(f[4]);
    r.领主 = std::stoi(f[5]);
    r.等级 = std::stoi(f[6]);
    r.好友 = std::stoi(f[7]);
    r.秒 = std::stod(f[8]);
    r.首城领主 = f[9] == "1";
    r.复活 = std::stoi(f[10]);
  } catch (const std::exception&) {
    return false;
  }
  r.发现.assign(f.begin() + 11, f.end());
  return true;
}

}  // namespace bot
