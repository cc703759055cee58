// The game loop of one bot player: start a game on the front page, then look, decide and press
// until the game ends, watching for states it cannot get out of and texts that are not finished.

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "bot.h"

namespace bot {
namespace {

// Presses that change nothing on screen, in a row, before the state counts as stuck.
constexpr int 无变化上限 = 25;
// Steps on one screen without the clock moving before the screen counts as one it cannot leave.
constexpr int 同屏上限 = 400;
// Steps without the clock moving at all, on any screens, before the game counts as going round in circles.
constexpr int 停钟上限 = 1500;

}  // namespace

std::ostream* 跟踪 = nullptr;
FILE* 内存输出 = stderr;

const char* 风格名(风格 s) { return s == 风格::谨慎 ? "careful" : "naive"; }

机器人::机器人(屏幕& s, 风格 style, int 种子, int 天数上限, bool 复活)
    : s_(s), 风格_(style), 种子_(种子), 天数上限_(天数上限), 复活_(复活) {
  结果_.种子 = 种子;
  结果_.风格 = 风格名(style);
}

void 机器人::记下发现(const std::string& 种类, const std::string& 细节) {
  const std::string line = 种类 + ": " + 细节;
  // A text fault is one fault wherever its numbers stand: once per place.
  if (!已报告_.insert(种类 == "text" ? line.substr(0, line.find(": \"")) : line).second) return;
  if (跟踪) {
    *跟踪 << "FINDING " << line << "\n";
    if (种类 == "stuck") s_.输出树(*跟踪);
  }
  结果_.发现.push_back(line + " (seed " + std::to_string(种子_) + ", " + 结果_.风格 + ", hour " +
                       std::to_string(s_.生存小时()) + ", after " + 上一动作_ + ")");
}

void 机器人::查看文字() {
  for (const auto& f : s_.检查文字()) 记下发现("text", f);
  const std::string toast = s_.弹条();
  for (const auto& f : std::vector<std::string>{"{0}", "{1}", "NaN", "×-1", "*-1"})
    if (toast.find(f) != std::string::npos) 记下发现("toast", "\"" + toast + "\"");
}

// The panel on top, by the names the screens carry.
std::string 机器人::当前界面() const {
  for (const char* n : {"战斗失败", "战斗胜利", "数量面板", "删除据点/窗口", "据点改名", "遭遇尸潮", "npc交易框",
                        "玩家属性", "玩家弹窗", "物品视口", "地图详情", "逃跑按钮", "远行页面", "据点内面板",
                        "主页据点", "创建角色页面", "继续游戏", "首页"})
    if (s_.有(n)) return n;
  return "?";
}

void 机器人::开新局() {
  s_.等(30);
  s_.按("新建游戏");
  s_.等(10);
  if (是否谨慎()) {
    // Points into fighting, finding and carrying, as a player who has read the skill notes would.
    for (const char* skill : {"近战", "近战", "近战", "近战", "近战", "近战", "探索", "探索", "探索", "探索", "后勤",
                              "后勤", "后勤", "后勤", "生命", "生命", "手工", "手工", "社交", "社交"})
      s_.按(std::string("属性列表/") + skill + "/文本/按钮");
  }
  s_.按("开始");
  s_.等(30);
}

对局结果 机器人::玩() {
  const auto t0 = std::chrono::steady_clock::now();
  开新局();
  if (!s_.有("主城页面")) 记下发现("stuck", "the new game did not reach the main screen");
  int 无变化 = 0;
  int 同屏 = 0;
  int 停钟 = 0;
  std::string 上屏;
  int 上小时 = -1;
  const long 步数上限 = 4000L * std::max(1, 天数上限_);
  int 下次内存天 = 100;
  for (long step = 0;; ++step) {
    查看文字();
    const int h = s_.生存小时();
    if (h >= 0) 结果_.天数 = h / 24.0;
    if (h >= 下次内存天 * 24) {
      报告内存(下次内存天);
      下次内存天 += 100;
    }
    if (死亡_) {
      结果_.结束原因 = "death";
      break;
    }
    if (h >= 天数上限_ * 24) {
      结果_.结束原因 = "days";
      break;
    }
    if (step >= 步数上限) {
      结果_.结束原因 = "steps";
      break;
    }
    const std::string 屏 = 当前界面();
    const std::string before = s_.指纹();
    const bool pressed = 一步();
    if (跟踪)
      *跟踪 << s_.生存小时() << "h " << 屏 << ": " << 上一动作_ << " | " << s_.文本("生命文本") << " "
            << s_.文本("饥饿文本") << " " << s_.文本("水分文本") << " " << s_.文本("疲劳文本") << " | " << s_.弹条()
            << (屏 == "逃跑按钮" ? " | " + s_.文本("敌人数量") : std::string()) << "\n";
    if (死亡_) continue;
    const std::string after = s_.指纹();
    if (!pressed) {
      记下发现("stuck", "nothing to press on " + 屏);
      结果_.结束原因 = "stuck";
      break;
    }
    无变化 = before == after ? 无变化 + 1 : 0;
    if (无变化 >= 无变化上限) {
      记下发现("stuck", "presses change nothing on " + 屏 + " (last: " + 上一动作_ + ")");
      结果_.结束原因 = "stuck";
      break;
    }
    const int h2 = s_.生存小时();
    停钟 = h2 == 上小时 ? 停钟 + 1 : 0;
    if (停钟 >= 停钟上限) {
      记下发现("stuck", "the clock stood still for " + std::to_string(停钟上限) + " actions (last: " + 上一动作_ + " on " + 屏 + ")");
      结果_.结束原因 = "stuck";
      break;
    }
    同屏 = (屏 == 上屏 && h2 == 上小时) ? 同屏 + 1 : 0;
    上屏 = 屏;
    上小时 = h2;
    if (同屏 >= 同屏上限 && 屏 != "逃跑按钮") {
      记下发现("stuck", "cannot leave " + 屏);
      结果_.结束原因 = "stuck";
      break;
    }
  }
  // What the sheets say at the end, when they can still be opened.
  if (!死亡_) {
    读角色();
    读城市();
  }
  结果_.等级 = 等级_;
  结果_.秒 = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return 结果_;
}

void 机器人::报告内存(int 天) const {
  // Each game runs in a process of its own, so the process's resident set is this game's.
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  const double mb = double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  FILE* out = 内存输出 ? 内存输出 : stderr;
  std::fprintf(out, "memory: seed %d day %d: %.1f MB resident\n", 种子_, 天, mb);
  std::fflush(out);
}

bool 机器人::一步() {
  if (处理结局面板()) return true;
  if (死亡_) return true;
  if (处理对话框()) return true;
  if (s_.有("逃跑按钮")) return 战斗中();
  if (s_.有("遭遇尸潮")) return 遭遇尸潮();
  if (s_.有("远行页面")) return 远行中();
  if (s_.有("据点内面板")) return 据点内();
  if (s_.有("主页据点")) return 据点列表();
  // A content panel still loading.
  s_.等(5);
  return s_.有("主城页面");
}

}  // namespace bot
