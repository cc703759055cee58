/*
 * Reads the running scene and acts on it in place of a person. A selector is resolved to nodes by
 * the script interpreter, texts are taken from the nodes and stripped of tags, and numbers and
 * cards are parsed from those; a press is checked first and then sent through the driver as a tap.
 * Nothing read is cached, so a query sees the scene as it is at that moment, and node pointers
 * handed out should be used before the scene changes.
 */
#include "screen.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <streambuf>

#include "platform/scene/node.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_events.h"

namespace bot {
namespace {

// The interpreter's failures come back as exceptions; its output is not wanted.
struct 空流缓冲 : std::streambuf {
  // Returning c rather than EOF tells the stream the character was written, so it stays good while
  // its output is discarded.
  int overflow(int c) override { return c; }
};
std::ostream& 空流() {
  static 空流缓冲 buf;
  static std::ostream s(&buf);
  return s;
}

std::string 去标签(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') {
      auto end = s.find('>', i);
      // Without a closing '>' the tag is empty and so not known, and the '<' is kept.
      // "<color=red>40</color>/100" becomes "40/100", while "<i>" stays in the text.
      const std::string tag = end == std::string::npos ? "" : s.substr(i + 1, end - i - 1);
      const bool known = tag.rfind("color", 0) == 0 || tag.rfind("/color", 0) == 0 || tag.rfind("size", 0) == 0 ||
                         tag.rfind("/size", 0) == 0 || tag == "b" || tag == "/b";
      if (known) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

void 遍历(plat::Node& n, const std::function<void(plat::Node&)>& f) {
  if (n.isGone() || !n.activeSelf()) return;
  f(n);
  for (auto& c : n.children()) 遍历(*c, f);
}

// The toast and the frame-rate label change by themselves; they are not the game's state.
bool 自变(const plat::Node& n) {
  for (const plat::Node* p = &n; p; p = p->parent())
    if (p->name() == "弹条" || p->name() == "版本信息") return true;
  return false;
}

}  // namespace

plat::Node* 卡牌::可按按钮(const std::string& 名) const {
  for (auto* b : 按钮)
    if (b->name() == 名 && 屏幕::可按(b)) return b;
  return nullptr;
}

// Unlike 可按按钮 this also counts a button that takes no presses, so a caller can tell a disabled
// button from a missing one.
bool 卡牌::有按钮(const std::string& 名) const {
  for (auto* b : 按钮)
    if (b->name() == 名) return true;
  return false;
}

屏幕::屏幕(plat::Driver& 驱动) : 驱动_(驱动), 解释器_(驱动, 空流()) {}

bool 屏幕::有(const std::string& 选择器) const { return !脚本解释器::匹配(选择器).empty(); }

plat::Node* 屏幕::节点(const std::string& 选择器) const {
  auto m = 脚本解释器::匹配(选择器);
  return m.empty() ? nullptr : m.front();
}

std::string 屏幕::文本(const plat::Node* n) {
  if (!n) return {};
  if (auto* f = n->get<plat::InputField>()) return f->text();
  if (auto* t = n->get<plat::Text>()) return 去标签(t->text);
  if (auto* t = n->getInChildren<plat::Text>()) return 去标签(t->text);
  return {};
}

std::string 屏幕::文本(const std::string& 选择器) const { return 文本(节点(选择器)); }

bool 屏幕::可按(const plat::Node* n) {
  if (!n || n->isGone() || !n->activeInHierarchy()) return false;
  auto* s = n->get<plat::Selectable>();
  return s && s->isInteractable();
}

bool 屏幕::可按(const std::string& 选择器) const {
  // The first match that has a Selectable decides, even when it is disabled and a later match is
  // not.
  for (auto* n : 脚本解释器::匹配(选择器))
    if (n->get<plat::Selectable>()) return 可按(n);
  return false;
}

void 屏幕::滚入视野(plat::Node* n) {
  // The lists a control is in scroll to show it, as a finger swipes; the same step the driver
  // scripts take before a press.
  驱动_.scrollTo(*n);
}

bool 屏幕::按(plat::Node* n) {
  if (!可按(n)) return false;
  滚入视野(n);
  auto* s = n->get<plat::Selectable>();
  // The centre is measured after scrolling, which may have moved the control. If another control
  // lies over that point the tap would go to it, so 按 gives up and returns false; the list stays
  // scrolled.
  const plat::Vec2 c = n->rect().worldRect().center();
  if (plat::UiEvents::instance().controlAt(c) != s) return false;
  驱动_.tap(c);
  return true;
}

bool 屏幕::按(const std::string& 选择器) {
  for (auto* n : 脚本解释器::匹配(选择器))
    if (n->get<plat::Selectable>()) return 按(n);
  return false;
}

void 屏幕::输出树(std::ostream& o) {
  // A second interpreter, because 解释器_ writes into the discarding stream.
  脚本解释器 dump(驱动_, o);
  try {
    dump.执行("dump");
  } catch (const 脚本失败&) {
  }
}

void 屏幕::等(int 帧数) { 驱动_.frames(帧数); }

bool 屏幕::脚本(const std::string& 行) {
  try {
    解释器_.执行(行);
    return true;
  } catch (const 脚本失败&) {
    return false;
  }
}

std::vector<卡牌> 屏幕::卡牌列表() const {
  std::vector<卡牌> out;
  plat::Node* list = 节点("据点列表");
  if (!list) return out;
  for (auto& c : list->children()) {
    if (c->isGone() || !c->activeSelf()) continue;
    卡牌 k;
    k.节点 = c.get();
    k.标题 = 文本(c->find("背景/标题"));
    k.介绍 = 文本(c->find("背景/介绍/介绍文本"));
    // The button row sits in one of two places. Disabled buttons are listed too, and a card
    // without a row keeps an empty list.
    plat::Node* row = c->find("按钮列表");
    if (!row) row = c->find("背景/按钮列表");
    if (row)
      for (auto& b : row->children())
        if (!b->isGone() && b->activeSelf() && b->get<plat::Selectable>()) k.按钮.push_back(b.get());
    out.push_back(std::move(k));
  }
  return out;
}

std::optional<int> 读数(const std::string& 文本, const std::string& 标签) {
  auto at = 文本.find(标签);
  if (at == std::string::npos) return std::nullopt;
  std::size_t i = at + 标签.size();
  bool neg = false;
  if (i < 文本.size() && 文本[i] == '-') neg = true, ++i;
  // A digit must follow the label or the minus sign directly, so "数量： 4" gives nullopt. The cast
  // matters because bytes of Chinese text can be negative as char, which isdigit does not accept.
  if (i >= 文本.size() || !std::isdigit(static_cast<unsigned char>(文本[i]))) return std::nullopt;
  long v = 0;
  while (i < 文本.size() && std::isdigit(static_cast<unsigned char>(文本[i]))) v = v * 10 + (文本[i++] - '0');
  return int(neg ? -v : v);
}

数值 屏幕::状态(const std::string& 文本名) const {
  const std::string t = 文本(文本名);
  数值 v;
  auto colon = t.find("：");
  if (colon == std::string::npos) return v;
  // The full-width colon is several bytes long, hence the skip by its size. When the colon or the
  // slash is missing v stays 0/0, for which 比 answers 1.0.
  auto rest = t.substr(colon + std::string("：").size());
  auto slash = rest.find('/');
  if (slash == std::string::npos) return v;
  v.值 = std::atoi(rest.substr(0, slash).c_str());
  v.上限 = std::atoi(rest.substr(slash + 1).c_str());
  return v;
}

int 屏幕::生存小时() const {
  const std::string t = 文本("生存时间");
  auto d = t.find("日");
  if (d == std::string::npos) return -1;
  // Steps back over the digits before 日. For 3日5时 it finds 3, atoi below reads 5 and stops at 时,
  // and the result is 3 * 24 + 5 = 77.
  auto start = t.find_last_not_of("0123456789", d - 1);
  start = start == std::string::npos ? 0 : start + 1;
  const int days = std::atoi(t.substr(start, d - start).c_str());
  const int hours = std::atoi(t.substr(d + std::string("日").size()).c_str());
  return days * 24 + hours;
}

std::string 屏幕::弹条() const { return 文本("弹条/文本"); }

std::string 屏幕::指纹() const {
  std::ostringstream o;
  遍历(plat::Scene::current().root(), [&](plat::Node& n) {
    // An action that only raises a toast thus leaves the fingerprint unchanged.
    if (自变(n)) return;
    if (auto* t = n.get<plat::Text>()) o << n.name() << '=' << t->text << '\n';
    if (auto* s = n.get<plat::Selectable>()) o << n.name() << (s->isInteractable() ? "+" : "-") << '\n';
    if (auto* g = n.get<plat::Toggle>()) o << (g->isOn() ? "on" : "off") << '\n';
  });
  return o.str();
}

std::vector<std::string> 屏幕::检查文字() const {
  static const std::regex 原样格式(R"(\{\d+(:[^}]*)?\})");
  // A letter on either side rules a match out, so "info" and "nano" pass.
  static const std::regex 非数(R"((^|[^A-Za-z])(NaN|nan|-?inf)([^A-Za-z]|$))");
  // A count of -1: after a label's colon, a times sign or a star.
  static const std::regex 负一(R"((：|×|\*|数量)\s*-1(?![0-9]))");
  std::vector<std::string> out;
  遍历(plat::Scene::current().root(), [&](plat::Node& n) {
    if (!n.activeInHierarchy() || n.getInParent<plat::InputField>()) return;
    if (auto* t = n.get<plat::Text>()) {
      const std::string& s = t->text;
      if (std::regex_search(s, 原样格式)) out.push_back("raw format in " + n.path() + ": \"" + s + "\"");
      if (std::regex_search(s, 非数)) out.push_back("NaN in " + n.path() + ": \"" + s + "\"");
      if (std::regex_search(s, 负一)) out.push_back("-1 count in " + n.path() + ": \"" + s + "\"");
    }
    if (auto* sel = n.get<plat::Selectable>(); sel && !n.get<plat::InputField>()) {
      // A button that carries labels but shows none of them.
      bool labels = false, shown = false;
      遍历(n, [&](plat::Node& c) {
        if (auto* t = c.get<plat::Text>()) {
          labels = true;
          if (!t->text.empty()) shown = true;
        }
      });
      // A button without any active Text leaves labels false and is not reported; one filled label
      // among several is enough.
      if (labels && !shown) out.push_back("empty label on " + n.path());
    }
  });
  return out;
}

}  // namespace bot
