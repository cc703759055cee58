#include "core/script.h"

#include <sstream>

#include "core/random.h"
#include "platform/node.h"
#include "platform/selectable.h"
#include "platform/text.h"
#include "platform/input_field.h"

namespace {

std::function<void(const std::string&)>& 广告处理() {
  static std::function<void(const std::string&)> h;
  return h;
}

std::string 去首尾空白(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  auto b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// The first word and the rest of the line.
std::pair<std::string, std::string> 拆分(const std::string& s) {
  auto t = 去首尾空白(s);
  auto sp = t.find_first_of(" \t");
  if (sp == std::string::npos) return {t, {}};
  auto rest = t.substr(sp + 1);
  auto a = rest.find_first_not_of(" \t");
  return {t.substr(0, sp), a == std::string::npos ? std::string{} : rest.substr(a)};
}

long long 读数(const std::string& s, const char* what) {
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(s, &used);
  } catch (const std::exception&) {
    throw 脚本失败(std::string(what) + ": \"" + s + "\" is not a whole number");
  }
  if (used != s.size()) throw 脚本失败(std::string(what) + ": \"" + s + "\" is not a whole number");
  return v;
}

bool 读真假(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  throw 脚本失败("expected true or false, not \"" + s + "\"");
}

}  // namespace

脚本解释器::脚本解释器(plat::Driver& 驱动, std::ostream& 输出) : 驱动_(驱动), 输出_(输出) {
  添加命令("press", "press NAME", [this](const std::string& a) {
    if (a.empty()) throw 脚本失败("press needs a button name");
    if (!驱动_.press(a)) throw 脚本失败("press " + a + ": the button is covered or disabled");
  });
  添加命令("frames", "frames N", [this](const std::string& a) {
    auto n = 读数(a, "frames");
    if (n < 0) throw 脚本失败("frames: negative count");
    驱动_.frames(static_cast<int>(n));
  });
  添加命令("seconds", "seconds S", [this](const std::string& a) {
    float s = 0;
    try {
      s = std::stof(a);
    } catch (const std::exception&) {
      throw 脚本失败("seconds: \"" + a + "\" is not a number");
    }
    驱动_.seconds(s);
  });
  添加命令("type", "type TEXT", [this](const std::string& a) { 驱动_.type(a); });
  添加命令("expect", "expect text NAME TEXT | expect enabled NAME true|false | expect exists NAME true|false",
           [this](const std::string& a) { 期望(a); });
  添加命令("dump", "dump", [this](const std::string&) {
    for (auto& root : plat::Scene::current().root().children()) 输出树(*root, 0);
  });
  添加命令("screenshot", "screenshot FILE", [this](const std::string& a) {
    if (a.empty()) throw 脚本失败("screenshot needs a file name");
    驱动_.screenshot(a);
  });
  添加命令("seed", "seed N", [](const std::string& a) {
    随机源::全局().设种子(static_cast<uint64_t>(读数(a, "seed")));
  });
  添加命令("advert", "advert ok|fail|close", [](const std::string& a) {
    if (a != "ok" && a != "fail" && a != "close") throw 脚本失败("advert: expected ok, fail or close, not \"" + a + "\"");
    if (!广告处理()) throw 脚本失败("advert: this build has no advert service to script");
    广告处理()(a);
  });
}

void 脚本解释器::设广告结果处理(std::function<void(const std::string&)> 处理) { 广告处理() = std::move(处理); }

void 脚本解释器::添加命令(const std::string& 名, const std::string& 用法, 命令 做法) {
  命令_[名] = {用法, std::move(做法)};
}

void 脚本解释器::期望(const std::string& 参数) {
  auto [kind, rest] = 拆分(参数);
  auto [name, value] = 拆分(rest);
  if (name.empty()) throw 脚本失败("expect " + kind + " needs a name");
  if (kind == "text") {
    // The expected text is the rest of the line exactly (inner spaces kept).
    auto shown = 驱动_.text(name);
    if (shown != value) throw 脚本失败("expect text " + name + ": shows \"" + shown + "\", expected \"" + value + "\"");
  } else if (kind == "enabled") {
    bool want = 读真假(value);
    bool got = 驱动_.enabled(name);
    if (got != want)
      throw 脚本失败("expect enabled " + name + ": is " + (got ? "true" : "false") + ", expected " + value);
  } else if (kind == "exists") {
    bool want = 读真假(value);
    bool got = 驱动_.tryFind(name) != nullptr;
    if (got != want)
      throw 脚本失败("expect exists " + name + ": is " + (got ? "true" : "false") + ", expected " + value);
  } else {
    throw 脚本失败("expect: unknown kind \"" + kind + "\" (text, enabled, exists)");
  }
}

void 脚本解释器::输出树(const plat::Node& n, int depth) {
  if (!n.activeSelf()) return;
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += n.name();
  if (auto* f = n.get<plat::InputField>()) line += "  [输入: \"" + f->text() + "\"]";
  else if (auto* t = n.get<plat::Text>()) line += "  \"" + t->text + "\"";
  if (auto* s = n.get<plat::Selectable>()) line += s->isInteractable() ? "  (可按)" : "  (不可按)";
  输出_ << line << '\n';
  for (auto& c : n.children()) 输出树(*c, depth + 1);
}

void 脚本解释器::执行(const std::string& 行) {
  auto [word, rest] = 拆分(行);
  if (word.empty() || word[0] == '#') return;
  auto it = 命令_.find(word);
  if (it == 命令_.end()) throw 脚本失败("unknown command \"" + word + "\" (see --help)");
  try {
    it->second.做法(rest);
  } catch (const 脚本失败&) {
    throw;
  } catch (const std::exception& e) {
    throw 脚本失败(word + ": " + e.what());
  }
}

int 脚本解释器::运行(std::istream& 输入, const std::string& 来源) {
  std::string line;
  int number = 0;
  while (std::getline(输入, line)) {
    ++number;
    try {
      执行(line);
    } catch (const std::exception& e) {
      输出_ << 来源 << ":" << number << ": " << e.what() << '\n';
      return number;
    }
  }
  return 0;
}

std::string 脚本解释器::内置帮助() {
  return "Script commands (one per line; blank lines and lines starting with # are skipped):\n"
         "  press NAME                       press the topmost active button NAME\n"
         "  frames N                         run N frames\n"
         "  seconds S                        run frames for S seconds of game time\n"
         "  type TEXT                        type TEXT into the selected input field\n"
         "  expect text NAME TEXT            the text shown by NAME is exactly TEXT\n"
         "  expect enabled NAME true|false   whether the control NAME takes presses\n"
         "  expect exists NAME true|false    whether a live node NAME exists\n"
         "  dump                             print the active scene tree with texts\n"
         "  screenshot FILE                  write the canvas as PNG\n"
         "  advert ok|fail|close             outcome of the next rewarded advert\n"
         "  seed N                           reseed the game's random source\n"
         "NAME is a node name or a path a/b/c from the scene root. The first failing line stops\n"
         "the script and the game exits with status 1, printing FILE:LINE and what failed.\n";
}

std::string 脚本解释器::帮助() const {
  static const std::map<std::string, bool> builtin = {{"press", 1}, {"frames", 1}, {"seconds", 1}, {"type", 1},
                                                      {"expect", 1}, {"dump", 1}, {"screenshot", 1},
                                                      {"advert", 1}, {"seed", 1}};
  std::string s = 内置帮助();
  std::string extra;
  for (auto& [name, e] : 命令_)
    if (!builtin.count(name)) extra += "  " + e.用法 + "\n";
  if (!extra.empty()) s += "More commands:\n" + extra;
  return s;
}
