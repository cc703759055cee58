/*
 * Runs a text script against the game, one command per line. 运行 reads the lines, 执行 strips the
 * comment, splits off the command word and calls the entry of that name in 命令_, and the built-in
 * commands then drive the app through 驱动_ or check what the scene shows. Selectors are resolved by
 * 匹配 against the scene as it stands at that moment, so no node is remembered from one line to the
 * next. A command fails by throwing, and 运行 turns the first failure into a message with source and
 * line number and stops there.
 */
#include "core/script.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "core/panel.h"
#include "core/random.h"
#include "platform/ui/button.h"
#include "platform/device/fonts.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/base/app_services.h"
#include "platform/base/files.h"
#include "platform/base/utf8.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_events.h"

namespace {

// The app clamps longer frames (a stall must not become one huge step), so a script may not
// ask for them: the frame would silently be shorter than written.
constexpr float 最长帧 = 1.0f / 3;
// Sixty hours of game time at the default step is more than any script needs, and keeps the
// frame count of a line far inside an int.
constexpr long long 最多帧 = 60LL * 60 * 60 * 60;

// One handler for the whole process, shared by all interpreters. It is empty until 设广告结果处理 sets
// it; until then the advert command only prints a note.
脚本解释器::广告结果处理& 广告处理() {
  static 脚本解释器::广告结果处理 h;
  return h;
}

// Text made only of blanks gives an empty string, which is what callers test for to notice a
// missing argument.
std::string 去首尾空白(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  auto b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A piece of a script line as a message quotes it: at most 200 bytes (cut at a character
// boundary) and "…", so a runaway line cannot flood the terminal.
std::string 摘(std::string_view s) {
  constexpr std::size_t 最长 = 200;
  if (s.size() <= 最长) return std::string(s);
  // s[n] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut moves
  // left: a three-byte character starting at byte 199 has s[200] in its middle, so n falls to 199
  // and the whole character goes.
  std::size_t n = 最长;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return std::string(s.substr(0, n)) + "…";
}

// The next word of `rest` (a double-quoted word may hold spaces); `rest` keeps what follows.
std::string 取词(std::string& rest) {
  // Callers take their arguments by calling this repeatedly on the same string. With nothing left
  // it returns an empty word instead of throwing, so each caller decides whether the argument may
  // be missing; a written "" looks the same to it.
  rest = 去首尾空白(rest);
  std::string word;
  if (!rest.empty() && rest[0] == '"') {
    // There is no escape character: the next double quote ends the word, so a quoted word cannot
    // contain one.
    auto end = rest.find('"', 1);
    if (end == std::string::npos) throw 脚本失败("a quoted word has no closing \"");
    word = rest.substr(1, end - 1);
    rest = rest.substr(end + 1);
    if (!rest.empty() && rest[0] != ' ' && rest[0] != '\t') throw 脚本失败("no space after a quoted word");
  } else {
    auto sp = rest.find_first_of(" \t");
    // Without a blank sp is npos, and substr(0, npos) takes all that is left.
    word = rest.substr(0, sp);
    rest = sp == std::string::npos ? std::string{} : rest.substr(sp);
  }
  rest = 去首尾空白(rest);
  return word;
}

// A line without its trailing comment: " # " (a # with a space or tab, or the line's end, on
// both sides) outside double quotes starts one. A # inside a word stays text, so #TAG
// selectors and "<color=#ff0000>" are untouched, and so does one between quotes.
std::string 去注释(const std::string& line) {
  bool quoted = false;
  auto blank = [&](std::size_t i) { return i >= line.size() || line[i] == ' ' || line[i] == '\t'; };
  // In `press a # go` the # has blanks on both sides and the line is cut before it; in `press
  // #单位0` a character follows directly, so it stays. A quote that is never closed keeps everything
  // after it as text. A # at position 0 is not handled here, since 执行 skips such lines beforehand.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == '#' && !quoted && i > 0 && blank(i - 1) && blank(i + 1)) return line.substr(0, i);
  }
  return line;
}

// A TEXT argument written in double quotes is taken without them, so it may hold " # " or
// spaces at its ends.
std::string 去引号(std::string text) {
  text = 去首尾空白(text);
  // Just the first and last characters are looked at, so quotes inside stay: "say "hi"" becomes
  // say "hi". The size test keeps a lone quote from counting as both ends.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// Called once a command has taken its last argument, so that a surplus word fails the line instead
// of being silently ignored.
void 不再有(const std::string& rest, const char* cmd) {
  if (!rest.empty()) throw 脚本失败(std::string(cmd) + ": unexpected \"" + 摘(rest) + "\" at the end of the line");
}

long long 读整数(const std::string& s, const char* what) {
  long long v = 0;
  // from_chars stops at the first character that does not fit, so r.ptr must have reached the end:
  // "12x" would otherwise pass as 12. It also refuses leading blanks and a plus sign, and reports
  // a value too large for long long through r.ec.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc{} || r.ptr != s.data() + s.size())
    throw 脚本失败(std::string(what) + ": \"" + 摘(s) + "\" is not a whole number");
  return v;
}

float 读实数(const std::string& s, const char* what) {
  float v = 0;
  // from_chars also accepts "inf" and "nan". They are refused here because a NaN is neither below
  // nor above a limit and would slip through the callers' range checks.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc{} || r.ptr != s.data() + s.size() || !std::isfinite(v))
    throw 脚本失败(std::string(what) + ": \"" + 摘(s) + "\" is not a number");
  return v;
}

bool 读真假(const std::string& s, const char* what) {
  if (s == "true") return true;
  if (s == "false") return false;
  throw 脚本失败(std::string(what) + ": expected true or false, not \"" + 摘(s) + "\"");
}

std::string 真假(bool b) { return b ? "true" : "false"; }

// ---- selectors ----

struct 路径 {
  std::vector<std::string> 名;  // outermost first
  // Set by a leading slash: the outermost name must then have no parent.
  bool 从根 = false;
};

// "/画布/弹层" gives 从根 = true and the names 画布, 弹层. "a//b", "a/" and a lone "/" all leave an empty
// part and are refused, so 名 has at least one entry on return.
路径 解析选择器(const std::string& s) {
  if (s.empty()) throw 脚本失败("empty selector");
  路径 p;
  std::string_view rest = s;
  if (rest.front() == '/') {
    p.从根 = true;
    rest.remove_prefix(1);
  }
  while (true) {
    auto slash = rest.find('/');
    std::string part(rest.substr(0, slash));
    if (part.empty()) throw 脚本失败("selector \"" + 摘(s) + "\": empty name between slashes");
    p.名.push_back(std::move(part));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return p;
}

// Compares from the node upwards: for a/b/c the node must be c, its parent b and its grandparent
// a, with no level skipped. Running out of ancestors before running out of names is a mismatch.
bool 读得出(const plat::Node& n, const 路径& p) {
  const plat::Node* at = &n;
  for (auto it = p.名.rbegin(); it != p.名.rend(); ++it) {
    if (!at || at->name() != *it) return false;
    at = at->parent();
  }
  // After the loop `at` is the parent of the outermost name, so null means that name stands at the
  // top.
  return !p.从根 || at == nullptr;
}

// A matching node with the two keys that 匹配 sorts by.
struct 候选 {
  long 组;  // preorder index of the owning panel's node; -1: under no panel
  long 序;  // preorder index of the node
  plat::Node* 节点;
};

void 收集(plat::Node& n, const 路径& p, long 组, long& 计数, std::vector<候选>& out) {
  // An inactive or gone node ends the walk for its whole subtree, so a node found here has no
  // inactive ancestor on the path walked.
  if (n.isGone() || !n.activeSelf()) return;
  // Counts each active node visited, matching or not. 计数 is shared by the whole walk, which makes
  // the indexes of different branches comparable.
  long 序 = 计数++;
  // Set before the match test, so a panel's own node belongs to its own group. Inside nested
  // panels the innermost one counts.
  if (n.get<面板>()) 组 = 序;
  if (读得出(n, p)) out.push_back({组, 序, &n});
  for (auto& c : n.children()) 收集(*c, p, 组, 计数, out);
}

// ---- what a node shows ----

plat::Text* 第一个文字(const plat::Node& n) {
  // Depth first in child order, the node's own label before those below it. A hidden label is
  // passed over, so the answer can change when a child is switched on or off.
  if (n.isGone() || !n.activeSelf()) return nullptr;
  if (auto* t = n.get<plat::Text>()) return t;
  for (auto& c : n.children())
    if (auto* t = 第一个文字(*c)) return t;
  return nullptr;
}

// The text a player reads on the node: its input field's, its own label's or the first label
// below it. False when it shows none.
// `shown`: the text as drawn, in the player's language, rather than as the game set it.
bool 显示文字(const plat::Node& n, std::string& raw, std::string& plain, bool shown = false) {
  // An input field answers with its own content even when that is empty, so labels below it are
  // not consulted and any tags typed into it are left as they are.
  if (auto* f = n.get<plat::InputField>()) {
    raw = plain = f->text();
    return true;
  }
  auto* t = 第一个文字(n);
  if (!t) return false;
  // raw keeps the rich-text tags and plain drops them; 期望文字 accepts either, so a script may write
  // the text with or without its tags.
  raw = shown ? t->shown() : t->text;
  plain.clear();
  // What a player reads: no tags, and no word joiners (they only keep a line from breaking).
  if (!t->richText) {
    plain = plat::utf8::withoutJoiners(raw);
    return true;
  }
  for (auto& span : plat::parseRichText(raw, t->fontSize, t->bold)) plain += span.text;
  plain = plat::utf8::withoutJoiners(plain);
  return true;
}

// Line breaks and double quotes are written as escapes, which keeps a dumped node on one line and
// shows where the quoted text ends.
std::string 一行(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else out += c;
  }
  return out;
}

std::string 坐标(plat::Vec2 p) {
  std::ostringstream s;
  s << std::lround(p.x) << "," << std::lround(p.y);
  return s.str();
}

// Why a press at the control's centre would not reach it, or empty when it would.
std::string 按不到(plat::Selectable& s) {
  // Judged at the same point that press and type then tap. Both scroll the control into view
  // before asking, as one outside the visible part of its list could be reported as taking no
  // press.
  plat::Vec2 c = s.node().rect().worldRect().center();
  if (!s.isInteractable()) return "is disabled";
  plat::Selectable* top = plat::UiEvents::instance().controlAt(c);
  if (top == &s) return {};
  plat::Node* hit = plat::UiEvents::instance().raycast(c);
  if (!hit) return "takes no press at its centre " + 坐标(c) + " (off screen, or nothing there catches the pointer)";
  return "is covered at " + 坐标(c) + " by " + hit->path();
}

const char* 控件类别(const plat::Selectable& s) {
  if (dynamic_cast<const plat::InputField*>(&s)) return "input";
  if (dynamic_cast<const plat::Toggle*>(&s)) return "toggle";
  if (dynamic_cast<const plat::Button*>(&s)) return "button";
  return "control";
}

// "Left Shift", "left_shift" and "LEFT-SHIFT" all become "leftshift", the form in which 键名表 holds
// its keys.
std::string 小写去空格(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '_' || c == '-') continue;
    out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return out;
}

// Built once, on first use. A new key must be lower case without spaces, underscores or hyphens,
// or the lookup in 键码 can never find it.
const std::map<std::string, plat::KeyCode>& 键名表() {
  static const std::map<std::string, plat::KeyCode> t = [] {
    std::map<std::string, plat::KeyCode> m = {
        {"return", SDLK_RETURN},       {"enter", SDLK_RETURN},         {"escape", SDLK_ESCAPE},
        {"esc", SDLK_ESCAPE},          {"backspace", SDLK_BACKSPACE},  {"tab", SDLK_TAB},
        {"space", SDLK_SPACE},         {"delete", SDLK_DELETE},        {"insert", SDLK_INSERT},
        {"left", SDLK_LEFT},           {"right", SDLK_RIGHT},          {"up", SDLK_UP},
        {"down", SDLK_DOWN},           {"home", SDLK_HOME},            {"end", SDLK_END},
        {"pageup", SDLK_PAGEUP},       {"pagedown", SDLK_PAGEDOWN},    {"leftshift", SDLK_LSHIFT},
        {"rightshift", SDLK_RSHIFT},   {"leftctrl", SDLK_LCTRL},       {"rightctrl", SDLK_RCTRL},
        {"leftalt", SDLK_LALT},        {"rightalt", SDLK_RALT},        {"keypadenter", SDLK_KP_ENTER},
        {"lshift", SDLK_LSHIFT},       {"rshift", SDLK_RSHIFT},        {"lctrl", SDLK_LCTRL},
        {"rctrl", SDLK_RCTRL},         {"lalt", SDLK_LALT},            {"ralt", SDLK_RALT},
    };
    const plat::KeyCode f[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                               SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
    // Adds "f1" to "f12"; index 0 gives "f1" with SDLK_F1.
    for (int i = 0; i < 12; ++i) m[std::string(1, 'f').append(std::to_string(i + 1))] = f[i];
    return m;
  }();
  return t;
}

// The built-in commands: word, usage and meaning, in the order the help lists them.
struct 内置说明 {
  const char* 名;
  const char* 用法;
  const char* 说明;
};
// Each 名 here needs an entry in the 做法 map of 注册内置命令: a name without one makes at() throw while
// the interpreter is being constructed. An entry that exists only in that map is never registered.
constexpr 内置说明 内置命令[] = {
    {"press", "press SELECTOR", "press the button (or toggle, input) SELECTOR at its centre, after scrolling the lists it is in to show it; fails when it is disabled or covered"},
    {"frames", "frames N [DT]", "run N frames of DT seconds (default 1/60; at most 1/3)"},
    {"seconds", "seconds S", "run frames of the default step until S seconds of game time have passed"},
    {"type", "type SELECTOR TEXT", "tap the input field SELECTOR (which selects its whole text) and type TEXT over it"},
    {"expect-text", "expect-text SELECTOR TEXT", "the text SELECTOR shows is TEXT (its own label, its input, or the first label below; rich-text tags may be left out; \\n in TEXT is a line break; no TEXT = empty)"},
    {"expect-shown", "expect-shown SELECTOR TEXT", "as expect-text, but the text as drawn, in the language the game speaks (\"设置\" shows as \"Settings\" in English)"},
    {"expect-enabled", "expect-enabled SELECTOR true|false", "whether the control SELECTOR takes presses"},
    {"expect-exists", "expect-exists SELECTOR [true|false]", "whether an active node SELECTOR exists (default true)"},
    {"dump", "dump [SELECTOR]", "print the scene tree (or SELECTOR's subtree): names, inactive nodes, controls with their enabled state and centre, texts"},
    {"screenshot", "screenshot FILE", "draw a frame and write the canvas as PNG (folders are made)"},
    {"pointer", "pointer down|move|up X Y | on SELECTOR; pointer follow SELECTOR SECONDS",
     "the pointer at X Y in canvas units (origin lower left, y up, as dump prints) or at the centre of SELECTOR's first active match, one frame; follow keeps the pointer (held or not) on the first match, moving with it, for that much game time, and leaves it where the last one was"},
    {"key", "key down|up NAME", "a key by its SDL name (Return, Escape, Backspace, Left, a, F1, Left Shift, ...), one frame"},
    {"advert", "advert reward|close-early|unready", "what every rewarded advert does from now on: the video rewards, is closed early, or is not ready"},
    {"seed", "seed N", "reseed the game's one random source"},
    {"storage", "storage full|ok", "every save from now on fails as on a full disk, or writes again (the data folder's files themselves are not touched)"},
};

}  // namespace

// ---- the interpreter ----

脚本解释器::脚本解释器(plat::Driver& 驱动, std::ostream& 输出) : 驱动_(驱动), 输出_(输出) { 注册内置命令(); }

void 脚本解释器::注册内置命令() {
  // Most of these lambdas capture this, so the commands belong to this very object: copied into
  // another interpreter they would still act on the first.
  std::map<std::string, 命令> 做法 = {
      {"press", [this](const std::string& a) { 按(a); }},
      {"frames", [this](const std::string& a) { 走帧(a); }},
      {"seconds",
       [this](const std::string& a) {
         // 取词 consumes the string it is given, hence the copy of the const argument.
         std::string rest = a;
         float s = 读实数(取词(rest), "seconds");
         不再有(rest, "seconds");
         if (s < 0) throw 脚本失败("seconds: negative time");
         // At a step of 1/60 s the limit of 12960000 frames comes to about 216000 s, which is
         // sixty hours; a larger step allows more seconds.
         if (s > 最多帧 * 驱动_.dt())
           throw 脚本失败("seconds: at most " + std::to_string(最多帧) + " frames on one line, " +
                          std::to_string(static_cast<long long>(最多帧 * 驱动_.dt())) + " s at the current step");
         驱动_.seconds(s);
       }},
      {"type", [this](const std::string& a) { 输入文字(a); }},
      {"expect-text", [this](const std::string& a) { 期望文字(a); }},
      {"expect-shown", [this](const std::string& a) { 期望文字(a, true); }},
      {"expect-enabled", [this](const std::string& a) { 期望可按(a); }},
      {"expect-exists", [this](const std::string& a) { 期望存在(a); }},
      {"dump", [this](const std::string& a) { 输出树(a); }},
      {"screenshot",
       [this](const std::string& a) {
         // The whole argument is the file name, so it may hold spaces without being quoted.
         if (a.empty()) throw 脚本失败("screenshot needs a file name");
         std::filesystem::path file(a);
         // A bare file name has no parent folder to create, and an empty path must not go to
         // create_directories.
         if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
         驱动_.screenshot(file);
       }},
      {"pointer", [this](const std::string& a) { 指针(a); }},
      {"key", [this](const std::string& a) { 按键(a); }},
      {"advert",
       [this](const std::string& a) {
         // Checked before the handler is called, so a handler receives one of these three words
         // and nothing else.
         if (a != "reward" && a != "close-early" && a != "unready")
           throw 脚本失败("advert: expected reward, close-early or unready, not \"" + 摘(a) + "\"");
         if (广告处理()) 广告处理()(a);
         else 输出_ << "advert " << a << ": no advert service in this build yet; nothing changes\n";
       }},
      {"storage",
       [](const std::string& a) {
         if (a != "full" && a != "ok") throw 脚本失败("storage: expected full or ok, not \"" + 摘(a) + "\"");
         // Process-wide, not tied to this interpreter: "full" stays in force for later lines until
         // "storage ok".
         plat::Files::failStepForTest(a == "full" ? plat::Files::Step::Full : plat::Files::Step::None);
       }},
      {"seed",
       [](const std::string& a) {
         long long n = 读整数(a, "seed");
         // The cast below would turn -1 into the largest 64-bit value, a seed nobody wrote.
         if (n < 0) throw 脚本失败("seed: negative seed");
         随机源::全局().设种子(static_cast<uint64_t>(n));
       }},
  };
  for (const auto& c : 内置命令) {
    添加命令(c.名, c.用法, std::move(做法.at(c.名)));
    // back() is the entry just added, which holds only while the names in 内置命令 are distinct: for a
    // repeated name 添加命令 replaces in place and appends nothing.
    命令_.back().内置 = true;
  }
}

void 脚本解释器::设广告结果处理(广告结果处理 处理) { 广告处理() = std::move(处理); }

// A name already present gets the new usage and action but keeps its place and its 内置 mark, so
// replacing a built-in command does not make 帮助 list it again under the added ones. Other names
// are appended as added commands.
void 脚本解释器::添加命令(const std::string& 名, const std::string& 用法, 命令 做法) {
  for (auto& c : 命令_)
    if (c.名 == 名) {
      c.用法 = 用法;
      c.做法 = std::move(做法);
      return;
    }
  命令_.push_back({名, 用法, std::move(做法), false});
}

// Returns every active match, best first, or an empty list; it throws only for a malformed
// selector. The pointers are for immediate use, since running a frame may remove nodes.
std::vector<plat::Node*> 脚本解释器::匹配(const std::string& 选择器) {
  // "#标签": the active nodes carrying that tag, in tree order (a battle's fighters by side).
  if (选择器.size() > 1 && 选择器[0] == '#') {
    std::vector<plat::Node*> out;
    for (plat::Node* n : plat::Scene::current().findByTag(选择器.substr(1)))
      if (n->activeInHierarchy()) out.push_back(n);
    return out;
  }
  路径 p = 解析选择器(选择器);
  std::vector<候选> found;
  // One counter across all roots, so that a later root's panels get higher indexes than an earlier
  // root's.
  long 计数 = 0;
  for (auto& root : plat::Scene::current().root().children()) 收集(*root, p, -1, 计数, found);
  // The panel that comes later in the tree goes first, and nodes under no panel (-1) go last. With
  // panels at 2 and 9, matches at 1 (no panel), 5 (panel 2), 10 and 12 (panel 9) come out as 10,
  // 12, 5, 1.
  std::stable_sort(found.begin(), found.end(), [](const 候选& a, const 候选& b) {
    return a.组 != b.组 ? a.组 > b.组 : a.序 < b.序;
  });
  std::vector<plat::Node*> out;
  for (auto& c : found) out.push_back(c.节点);
  return out;
}

plat::KeyCode 脚本解释器::键码(const std::string& 名) {
  // SDL's code for a printable ASCII key is the character itself, with letters in lower case, so
  // "A" and "a" are the same key. This must precede the table lookup, whose clean-up would turn
  // "-" into an empty name. A space is excluded and goes by the name "space".
  if (名.size() == 1 && 名[0] > ' ' && 名[0] < 127) {
    char c = 名[0];
    return (c >= 'A' && c <= 'Z') ? plat::KeyCode(c - 'A' + 'a') : plat::KeyCode(c);
  }
  const auto& t = 键名表();
  auto it = t.find(小写去空格(名));
  if (it == t.end()) throw 脚本失败("unknown key name \"" + 摘(名) + "\" (e.g. Return, Escape, Backspace, Left, a, F1)");
  return it->second;
}

namespace {
// Finds the control a command acts on, or fails the line; the reference is never to a missing
// control.
template <class T>
T& 要控件(const std::string& sel, const char* cmd, const char* what) {
  if (auto* c = 脚本解释器::查找<T>(sel)) return *c;
  // Searched again merely to choose the message: a node of that name without such a control is a
  // different mistake from a name that matches nothing.
  bool any = !脚本解释器::匹配(sel).empty();
  throw 脚本失败(std::string(cmd) + " " + 摘(sel) + ": " +
                 (any ? std::string("the active nodes of that name hold no ") + what
                      : std::string("no active node matches")));
}
}  // namespace

void 脚本解释器::按(const std::string& 参数) {
  std::string rest = 参数;
  std::string sel = 取词(rest);
  if (sel.empty()) throw 脚本失败("press needs a selector");
  不再有(rest, "press");
  auto& control = 要控件<plat::Selectable>(sel, "press", "button");
  // The order matters: scrolling moves the control, so both the reach test and the tap read its
  // centre afterwards.
  驱动_.scrollTo(control.node());
  if (auto why = 按不到(control); !why.empty()) throw 脚本失败("press " + 摘(sel) + ": " + control.node().path() + " " + why);
  驱动_.tap(control.node().rect().worldRect().center());
}

// Both arguments and the end of the line are checked before the step is touched, so a malformed
// line runs no frame.
void 脚本解释器::走帧(const std::string& 参数) {
  std::string rest = 参数;
  long long n = 读整数(取词(rest), "frames");
  if (n < 0) throw 脚本失败("frames: negative count");
  if (n > 最多帧) throw 脚本失败("frames: at most " + std::to_string(最多帧) + " frames on one line, not " + std::to_string(n));
  float dt = 驱动_.dt();
  if (!rest.empty()) {
    dt = 读实数(取词(rest), "frames DT");
    if (dt <= 0 || dt > 最长帧) throw 脚本失败("frames: DT must be above 0 and at most 1/3 second");
  }
  不再有(rest, "frames");
  // DT applies to this line alone. The earlier step is put back on the normal way out and when a
  // frame throws, or later lines would run at the wrong speed.
  const float before = 驱动_.dt();
  驱动_.setDt(dt);
  try {
    // The cast cannot overflow, as n is at most 12960000 by the check above.
    驱动_.frames(static_cast<int>(n));
  } catch (...) {
    驱动_.setDt(before);
    throw;
  }
  驱动_.setDt(before);
}

void 脚本解释器::输入文字(const std::string& 参数) {
  std::string text = 参数;
  // Takes the selector off the front; what remains, spaces included, is the text to type.
  std::string sel = 取词(text);
  if (sel.empty()) throw 脚本失败("type needs a selector and a text");
  text = 去引号(text);
  auto& field = 要控件<plat::InputField>(sel, "type", "input field");
  驱动_.scrollTo(field.node());
  if (auto why = 按不到(field); !why.empty()) throw 脚本失败("type " + 摘(sel) + ": " + field.node().path() + " " + why);
  // Ends an edit in progress first, so the tap selects the whole text as a fresh tap does.
  plat::UiEvents::instance().setSelected(nullptr);
  驱动_.tap(field.node().rect().worldRect().center());
  // The tap can run game code that removes the field, so alive() has to come before isFocused().
  // Without focus the text would go elsewhere or nowhere.
  if (!field.alive() || !field.isFocused()) throw 脚本失败("type " + 摘(sel) + ": the field did not take the selection");
  // With an empty TEXT nothing is typed and the tap is all that happens.
  if (!text.empty()) 驱动_.type(text);
}

void 脚本解释器::期望文字(const std::string& 参数, bool 按显示) {
  const std::string 命令 = 按显示 ? "expect-shown" : "expect-text";
  std::string want = 参数;
  std::string sel = 取词(want);
  if (sel.empty()) throw 脚本失败(命令 + " needs a selector");
  want = 去引号(want);
  // A script line cannot hold a line break; the two characters \n stand for one.
  for (std::size_t at = 0; (at = want.find("\\n", at)) != std::string::npos;) want.replace(at, 2, "\n"), ++at;
  auto matches = 匹配(sel);
  if (matches.empty()) throw 脚本失败(命令 + " " + 摘(sel) + ": no active node matches");
  // The first match that shows a text decides: a wrong text there fails the line even if a later
  // match would fit. Matches without any text are skipped.
  for (plat::Node* n : matches) {
    std::string raw, plain;
    if (!显示文字(*n, raw, plain, 按显示)) continue;
    // For a rich label set to "<b>金币</b>", both that string and plain 金币 pass.
    if (raw == want || plain == want) return;
    throw 脚本失败(命令 + " " + 摘(sel) + ": " + n->path() + " shows \"" + 摘(一行(raw)) + "\", expected \"" + 摘(一行(want)) + "\"");
  }
  throw 脚本失败(命令 + " " + 摘(sel) + ": no matching node shows a text");
}

void 脚本解释器::期望可按(const std::string& 参数) {
  std::string rest = 参数;
  std::string sel = 取词(rest);
  // A missing value arrives as an empty word and is refused, so unlike expect-exists there is no
  // default.
  bool want = 读真假(取词(rest), "expect-enabled");
  不再有(rest, "expect-enabled");
  auto& control = 要控件<plat::Selectable>(sel, "expect-enabled", "control");
  bool got = control.isInteractable();
  if (got != want)
    throw 脚本失败("expect-enabled " + 摘(sel) + ": " + control.node().path() + " is " + 真假(got) + ", expected " + 真假(want));
}

void 脚本解释器::期望存在(const std::string& 参数) {
  std::string rest = 参数;
  std::string sel = 取词(rest);
  if (sel.empty()) throw 脚本失败("expect-exists needs a selector");
  bool want = rest.empty() ? true : 读真假(取词(rest), "expect-exists");
  不再有(rest, "expect-exists");
  auto matches = 匹配(sel);
  // 匹配 sees only active nodes, so a node that is present but hidden counts as not existing, and
  // `expect-exists X false` passes for it.
  bool got = !matches.empty();
  if (got == want) return;
  throw 脚本失败("expect-exists " + 摘(sel) + ": " + (got ? matches.front()->path() + " exists" : std::string("nothing matches")) +
                 ", expected " + 真假(want));
}

void 脚本解释器::输出树(const std::string& 参数) {
  if (参数.empty()) {
    for (auto& root : plat::Scene::current().root().children()) 输出节点(*root, 0);
    return;
  }
  std::string rest = 参数;
  std::string sel = 取词(rest);
  不再有(rest, "dump");
  auto matches = 匹配(sel);
  if (matches.empty()) throw 脚本失败("dump " + 摘(sel) + ": no active node matches");
  // Prints just the best match, whereas a dump without a selector prints every root.
  输出节点(*matches.front(), 0);
}

// Unlike the selector search this goes into inactive nodes too, so hidden parts of the screen can
// be inspected. The mark shows a node's own switch: children of an inactive node may carry no mark
// although they are not visible.
void 脚本解释器::输出节点(const plat::Node& n, int depth) {
  if (n.isGone()) return;
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += n.name();
  if (!n.activeSelf()) line += "  (inactive)";
  if (auto* s = n.get<plat::Selectable>()) {
    // A button centred at 640,360 prints as its name followed by [button enabled @640,360]; those
    // numbers can be used directly as X Y of the pointer command.
    line += std::string("  [") + 控件类别(*s) + (s->isInteractable() ? " enabled" : " disabled");
    if (auto* tg = dynamic_cast<plat::Toggle*>(s)) line += tg->isOn() ? " on" : " off";
    line += " @" + 坐标(s->node().rect().worldRect().center()) + "]";
  }
  // The field's content takes precedence over a label on the same node. A label is printed as the
  // game set it, which is the form expect-text compares, not the drawn form of expect-shown.
  if (auto* f = n.get<plat::InputField>()) line += "  \"" + 一行(f->text()) + "\"";
  else if (auto* t = n.get<plat::Text>()) line += "  \"" + 一行(t->text) + "\"";
  输出_ << line << '\n';
  for (auto& c : n.children()) 输出节点(*c, depth + 1);
}

void 脚本解释器::指针(const std::string& 参数) {
  std::string rest = 参数;
  std::string what = 取词(rest);
  auto& in0 = plat::InputState::instance();
  // Looks the selector up afresh on each call and gives nullopt when nothing matches, leaving it
  // to the caller whether that is an error.
  auto 中心 = [](const std::string& sel) -> std::optional<plat::Vec2> {
    auto m = 匹配(sel);
    if (m.empty()) return std::nullopt;
    return m.front()->rect().worldRect().center();
  };
  if (what == "follow") {
    std::string sel = 取词(rest);
    float 秒 = 读实数(取词(rest), "pointer follow SECONDS");
    不再有(rest, "pointer follow");
    if (sel.empty()) throw 脚本失败("pointer follow needs a selector");
    // Counted in frames, as `seconds` is: summing a float time stops advancing past 2^19 s.
    if (!(秒 >= 0)) throw 脚本失败("pointer follow: SECONDS must be 0 or more");
    if (秒 > 最多帧 * 驱动_.dt())
      throw 脚本失败("pointer follow: at most " + std::to_string(最多帧) + " frames on one line, " +
                     std::to_string(static_cast<long long>(最多帧 * 驱动_.dt())) + " s at the current step");
    // Rounds up to whole frames, less a small allowance for float division: a quotient of 6.00001
    // gives 6 frames and not 7, 6.5 gives 7, and 0 gives none.
    const long long 帧数 = static_cast<long long>(std::ceil(static_cast<double>(秒) / 驱动_.dt() - 1e-4));
    // The quit signal is tested on each frame, so a long follow can be interrupted; 运行 then
    // reports the stop before the next line.
    for (long long i = 0; i < 帧数 && !plat::AppServices::quitSignal(); ++i) {
      // When the node is missing in some frame the pointer stays where it was and the frame still
      // runs, so the node may appear or vanish during the follow.
      if (auto c = 中心(sel)) in0.injectPointerMove(*c);
      驱动_.frames(1);
    }
    return;
  }
  // 取词 has already trimmed rest, so `pointer down on 返回` arrives here as `on 返回`. Here a selector
  // that matches nothing is an error, as there is no point to send the event to.
  if (rest.rfind("on ", 0) == 0) {
    rest = rest.substr(3);
    std::string sel = 取词(rest);
    不再有(rest, "pointer on");
    auto c = 中心(sel);
    if (!c) throw 脚本失败("pointer " + what + " on " + 摘(sel) + ": no active node matches");
    if (what == "down") in0.injectPointerDown(*c);
    else if (what == "move") in0.injectPointerMove(*c);
    else if (what == "up") in0.injectPointerUp(*c);
    else throw 脚本失败("pointer: expected down, move or up, not \"" + 摘(what) + "\"");
    // One frame per pointer line, so a down and an up written on two lines fall in different
    // frames.
    驱动_.frames(1);
    return;
  }
  float x = 读实数(取词(rest), "pointer X");
  float y = 读实数(取词(rest), "pointer Y");
  不再有(rest, "pointer");
  auto& in = plat::InputState::instance();
  if (what == "down") in.injectPointerDown({x, y});
  else if (what == "move") in.injectPointerMove({x, y});
  else if (what == "up") in.injectPointerUp({x, y});
  else throw 脚本失败("pointer: expected down, move or up, not \"" + 摘(what) + "\"");
  驱动_.frames(1);
}

void 脚本解释器::按键(const std::string& 参数) {
  std::string name = 参数;
  // Only down or up is taken off, and the remainder is the key name with its spaces: `key down
  // Left Shift` works with or without quotes around the name.
  std::string what = 取词(name);
  if (what != "down" && what != "up") throw 脚本失败("key: expected down or up, not \"" + 摘(what) + "\"");
  if (name.empty()) throw 脚本失败("key " + what + " needs a key name");
  if (name.size() > 1 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  plat::InputState::instance().injectKey(键码(name), what == "down");
  驱动_.frames(1);
}

void 脚本解释器::执行(const std::string& 行) {
  std::string rest = 去首尾空白(行);
  // Lines starting with # are skipped here, before 去注释, which does not treat a # in first place as
  // a comment.
  if (rest.empty() || rest[0] == '#') return;
  rest = 去首尾空白(去注释(rest));
  auto sp = rest.find_first_of(" \t");
  std::string word = rest.substr(0, sp);
  // The command gets the rest of the line as one trimmed string and splits it itself, since some
  // take a free text or a file name with spaces.
  rest = sp == std::string::npos ? std::string{} : 去首尾空白(rest.substr(sp));
  auto it = std::find_if(命令_.begin(), 命令_.end(), [&](const 条目& c) { return c.名 == word; });
  if (it == 命令_.end()) throw 脚本失败("unknown command \"" + 摘(word) + "\" (see hourfall --help)");
  try {
    it->做法(rest);
  } catch (const 脚本失败&) {
    throw;
  } catch (const std::exception& e) {
    throw 脚本失败(word + ": " + e.what());
  }
}

// Returns 0 when every line ran, otherwise the number, counted from 1, of the line that failed or
// before which a quit signal was seen. Blank and comment lines count too, so the number agrees
// with an editor's.
int 脚本解释器::运行(std::istream& 输入, const std::string& 来源) {
  std::string line;
  int number = 0;
  while (std::getline(输入, line)) {
    ++number;
    // A script saved by a Windows editor: a byte-order mark first, "\r\n" line ends.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Tested between lines, so a command that is already running is left to finish or to watch the
    // signal itself.
    if (int sig = plat::AppServices::quitSignal()) {
      输出_ << 来源 << ":" << number << ": stopped by signal " << sig << " before this line\n";
      输出_.flush();
      return number;
    }
    try {
      执行(line);
    } catch (const std::exception& e) {
      输出_ << 来源 << ":" << number << ": " << e.what() << '\n';
      输出_.flush();
      return number;
    }
  }
  return 0;
}

namespace {
// "  usage    meaning", the meaning wrapped at 100 columns under its own column.
void 加一行(std::string& s, const std::string& 用法, const std::string& 说明) {
  constexpr std::size_t 列 = 40, 宽 = 100;
  std::string line = "  " + 用法;
  // The usage needs at least one blank before column 40. "frames N [DT]" takes 15 characters with
  // its indent and is padded; one of more than 39 gets a line of its own and the meaning starts on
  // the next.
  if (line.size() + 1 > 列) {
    s += line + "\n";
    line.clear();
  }
  line.resize(列, ' ');
  std::istringstream words(说明);
  std::string word;
  bool first = true;
  while (words >> word) {
    // The test on `first` lets a word too long for the width stand alone on its line; without it
    // such a word would leave an empty line before it.
    if (!first && line.size() + 1 + word.size() > 宽) {
      s += line + "\n";
      line.assign(列, ' ');
      first = true;
    }
    if (!first) line += ' ';
    line += word;
    first = false;
  }
  s += line + "\n";
}
}  // namespace

// Built from the 内置命令 table alone, so it needs no interpreter and does not show commands added to
// one; 帮助 appends those.
std::string 脚本解释器::内置帮助() {
  std::string s =
      "Script commands (one per line; blank lines and lines starting with # are skipped, and\n"
      "\" # \" starts a comment after a command: a # with a space on both sides, outside double\n"
      "quotes; #TAG, a#b and \"a # b\" stay text, and a TEXT in double quotes is taken without them):\n";
  for (const auto& c : 内置命令) 加一行(s, c.用法, c.说明);
  s +=
      "SELECTOR is a node name, or a path a/b/c: a node c whose parent is b and grandparent a (a\n"
      "leading / puts a at a root of the scene, e.g. /画布/弹层/弹条). Write it in double quotes when\n"
      "it holds spaces. Only active nodes match; the topmost panel is searched first, then tree\n"
      "order within it. #TAG matches the nodes with that tag instead, in tree order (#单位0: the\n"
      "enemies of a battle, #单位1: the player and the party). The first failing line stops the\n"
      "script: the game prints FILE:LINE: what\n"
      "failed, and exits with 1.\n";
  return s;
}

std::string 脚本解释器::帮助() const {
  std::string s = 内置帮助();
  std::string extra;
  for (auto& c : 命令_)
    if (!c.内置) 加一行(extra, c.用法, "");
  if (!extra.empty()) s += "More commands:\n" + extra;
  return s;
}
