#include "text_check.h"

#include <map>
#include <set>
#include <string>

#include "core/names.h"
#include "platform/base/locale.h"
#include "platform/base/utf8.h"
#include "platform/scene/node.h"
#include "platform/ui/text.h"

namespace {

std::map<std::string, std::string>& 问题() {
  static std::map<std::string, std::string> m;  // "path: what" -> text, once each
  return m;
}

bool 汉字(char32_t c) { return plat::hasCjk(plat::utf8::encode(std::u32string(1, c))); }

const std::set<std::string>& 名字用字() {
  static const std::set<std::string> s = [] {
    std::set<std::string> all(姓氏表().begin(), 姓氏表().end());
    all.insert(名字池().begin(), 名字池().end());
    return all;
  }();
  return s;
}

}  // namespace

bool 只有名字是中文(std::string_view text) {
  const std::u32string s = plat::utf8::decode(text);
  for (std::size_t i = 0; i < s.size();) {
    if (!汉字(s[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && 汉字(s[j])) {
      if (!名字用字().count(plat::utf8::encode(s.substr(j, 1)))) return false;
      ++j;
    }
    if (j - i > 3) return false;
    i = j;
  }
  return true;
}

void 开始检查文字() {
  plat::Text::setDrawnHook([](const plat::Text& t, const std::string& shown, const std::string& misfit) {
    const std::string path = t.node().path();
    if (!misfit.empty()) 问题().emplace(path + ": " + misfit, shown);
    if (plat::Locale::language() != plat::Language::Chinese && t.translate && plat::hasCjk(shown) &&
        !只有名字是中文(shown))
      问题().emplace(path + ": not translated", shown);
  });
}

int 报告文字问题(std::ostream& out) {
  for (const auto& [where, text] : 问题()) {
    std::string one = text;
    for (auto& c : one)
      if (c == '\n') c = '|';
    out << "text check: " << where << ": \"" << one << "\"\n";
  }
  if (!问题().empty()) out << "text check: " << 问题().size() << " problem(s)\n";
  return static_cast<int>(问题().size());
}
