// hourfall-sim: the world rules played headless for a number of game hours, from a seed.
//
//   hourfall-sim --seed N --hours H [--out FILE] [--dead] [--party N] [--vehicle-durability D] [--resources DIR]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/random.h"
#include "data/context.h"
#include "life.h"
#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/base/resources.h"
#include "save/save_file.h"
#include "world/game_in_play.h"
#include "world/explore.h"
#include "world/party.h"
#include "world/ids.h"
#include "world/player.h"

namespace {

constexpr const char* 用法 =
    "usage: hourfall-sim --seed N --hours H [--out FILE] [--dead] [--party N] [--vehicle-durability D] [--resources DIR]\n"
    "  Sets up a survivor as a new game does (free starting packs, rolled skills), lets H game\n"
    "  hours pass with a scripted life, and prints a one-line summary. The same seed prints the\n"
    "  same summary.\n"
    "  --seed N         seed of the game's random source (unsigned 64-bit)\n"
    "  --hours H        game hours to live (0 or more)\n"
    "  --out FILE       write the save file (this survivor as its one and current slot)\n"
    "  --dead           the survivor's life is 0 in that file (a slot that opens on the defeat panel)\n"
    "  --party N        at the end, the first N friends of the roster join the party as the roster\n"
    "                   takes them (each warmed to 80 and paid ten of its favourite item, which the\n"
    "                   survivor is handed first)\n"
    "  --vehicle-durability D\n"
    "                   at the end, the vehicle's durability is D (may be below 0, as a long drive leaves it)\n"
    "  --resources DIR  resource folder holding XML/ (default: the game's own, as for hourfall)\n"
    "  --verbose        one line per step on stderr\n";

// An optional that stays empty means the option was not given. Seed and hours have 0 as a valid
// value, so main tracks their presence with separate flags.
struct 参数 {
  uint64_t 种子 = 0;
  int32_t 小时 = 0;
  std::optional<std::string> 输出;
  std::optional<std::string> 资源目录;
  bool 死亡 = false;
  int32_t 入队 = 0;
  std::optional<int32_t> 耐久;
};

// The roster's recruitment for the first n friends, with what it asks handed over first.
void 招入队伍(玩家& p, int32_t n) {
  for (int32_t k : 行动::好友顺序(p)) {
    // A friend who is already in the party still uses up one of the n places.
    if (n-- <= 0) break;
    auto f = p.npc列表.at(k);
    if (f->在队伍里) continue;
    // Raises a cool friend to the joining threshold without lowering a warmer one.
    f->_好感 = std::max(f->好感(), 行动::参战好感);
    // Handed over before the invitation, which charges this fee; a friend without a favourite item
    // gets nothing here.
    if (f->喜好) p.背包.at(f->喜好->索引)->数量 += 行动::参战费用;
    行动::邀请参战(p, k);
  }
}

// Accepts the text only when all of it is one number that fits the type, so "12x", an empty
// string, a leading plus sign and an overflow are refused. The target may already be overwritten
// on refusal, as with "12x", so callers must not go on to use it.
template <class T>
bool 读数(std::string_view s, T& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// Returns 2 for a bad command line, which main keeps apart from 1 for a run that failed.
int 用法错误(const std::string& 原因) {
  std::fprintf(stderr, "hourfall-sim: %s\n%s", 原因.c_str(), 用法);
  return 2;
}

// How far before the end the process is copied: the last step passes beyond H by less than
// a step takes, and the copy lives again whatever came after it.
constexpr int32_t 末段小时 = 1000;

// A copy of this process made by fork, waiting on a pipe: told how many more steps to live,
// it finishes the run in place of the original; let go, it ends without a word.
class 副本进程 {
 public:
  struct 指令 {
    int64_t 步数 = 0;
    int32_t 时间 = 0;
  };
  // Nothing when no copy could be made.
  static std::optional<副本进程> 分出() {
    int 管[2];
    if (::pipe(管) != 0) return std::nullopt;
    const pid_t c = ::fork();
    if (c < 0) {
      ::close(管[0]);
      ::close(管[1]);
      return std::nullopt;
    }
    副本进程 r;
    if (c == 0) {
      plat::threads::dieWithParent();
      ::close(管[1]);
      r.读_ = 管[0];
    } else {
      ::close(管[0]);
      r.写_ = 管[1];
      r.子_ = c;
    }
    return r;
  }
  bool 是副本() const { return 子_ == 0; }
  // In the copy: what to do, or nothing when it is let go.
  std::optional<指令> 等指令() {
    指令 x;
    auto* b = reinterpret_cast<char*>(&x);
    std::size_t 已 = 0;
    while (已 < sizeof x) {
      const ssize_t n = ::read(读_, b + 已, sizeof x - 已);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      已 += std::size_t(n);
    }
    return x;
  }
  void 放走() {
    ::close(写_);
    int st = 0;
    while (::waitpid(子_, &st, 0) < 0 && errno == EINTR) {
    }
  }
  // In the original: the copy lives on and its exit status is the run's.
  int 接着活(int64_t 步数, int32_t 时间) {
    const 指令 x{步数, 时间};
    const bool 发出 = ::write(写_, &x, sizeof x) == ssize_t(sizeof x);
    ::close(写_);
    int st = 0;
    while (::waitpid(子_, &st, 0) < 0 && errno == EINTR) {
    }
    if (!发出) throw std::runtime_error("could not hand the end of the run to its copy");
    return WIFEXITED(st) ? WEXITSTATUS(st) : 1;
  }

 private:
  副本进程() = default;
  int 读_ = -1;
  int 写_ = -1;
  pid_t 子_ = 0;
};

// Survivors are counted from the cards on location floors and friends from the roster. The item
// total is summed in 64 bits, a missing map prints as -1 and a missing level as 0.
void 打印摘要(const 玩家& p, const 模拟人生& 人生) {
  std::size_t 卡牌 = 0, 幸存者 = 0;
  for (const auto& [k, j] : p.据点列表)
    for (const auto& [层, 卡] : j->据点内卡牌) {
      卡牌 += 卡.size();
      for (const auto& [ck, c] : 卡)
        if (c->npc) ++幸存者;
    }
  int64_t 物品 = 0;
  for (const auto& [k, d] : p.背包) 物品 += d->数量;
  std::printf(
      "hours=%d life=%d/%d map=%d locations=%zu cards=%zu survivors=%zu friends=%zu items=%lld level=%d "
      "revivals=%d adverts=%d\n",
      p.时间(), p.生命(), p.生命上限, p.所在地图 ? p.所在地图->索引 : -1, p.据点列表.size(), 卡牌, 幸存者,
      p.npc列表.size(), static_cast<long long>(物品), p.等级 ? p.等级->等级 : 0,
      人生.复活次数(), 人生.空投次数() + 人生.好感广告次数());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0) plat::Resources::setProgramName(argv[0]);
  参数 a;
  bool 有种子 = false, 有小时 = false, 详细 = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view k = argv[i];
    if (k == "--help" || k == "-h") {
      std::fputs(用法, stdout);
      return 0;
    }
    if (k == "--verbose") {
      详细 = true;
      continue;
    }
    if (k == "--dead") {
      a.死亡 = true;
      continue;
    }
    if (i + 1 >= argc) return 用法错误(std::string(k) + " needs a value");
    std::string_view v = argv[++i];
    if (k == "--seed") {
      if (!读数(v, a.种子)) return 用法错误("--seed: not an unsigned number: " + std::string(v));
      有种子 = true;
    } else if (k == "--hours") {
      if (!读数(v, a.小时) || a.小时 < 0) return 用法错误("--hours: not a whole number of 0 or more: " + std::string(v));
      有小时 = true;
    } else if (k == "--party") {
      if (!读数(v, a.入队) || a.入队 < 0) return 用法错误("--party: not a whole number of 0 or more: " + std::string(v));
    } else if (k == "--vehicle-durability") {
      int32_t d = 0;
      if (!读数(v, d)) return 用法错误("--vehicle-durability: not a whole number: " + std::string(v));
      a.耐久 = d;
    } else if (k == "--out") {
      a.输出 = std::string(v);
    } else if (k == "--resources") {
      a.资源目录 = std::string(v);
    } else {
      return 用法错误("unknown option " + std::string(k));
    }
  }
  if (!有种子 || !有小时) return 用法错误("--seed and --hours are required");

  plat::Log::setConsoleLevel(plat::LogKind::Warning);
  // The tables are hand-made: the first of the game's own folders that has them.
  std::filesystem::path 目录;
  if (a.资源目录) 目录 = plat::Resources::utf8Path(*a.资源目录);
  else
    for (const auto& r : plat::Resources::besideExecutable("hourfall"))
      if (目录.empty() && std::filesystem::is_directory(r / "XML")) 目录 = r;
  if (!std::filesystem::is_directory(目录 / "XML")) {
    std::fprintf(stderr, "hourfall-sim: no XML folder in %s\n", plat::Resources::pathUtf8(目录).c_str());
    return 2;
  }
  plat::Resources::setRoots({目录});

  try {
    auto& z = 资源::单例();
    // A fresh world from the seed; the tables are read anew, as a step may change their rows.
    auto 开局 = [&] {
      z.读取表格();
      对局::单例().失败 = false;
      随机源::全局().设种子(a.种子);
      auto p = std::make_shared<玩家>();
      p->开档时间 = "2000-01-01 12:00:00";
      对局::单例().当前玩家 = [p] { return p; };
      模拟开局(*p);
      return p;
    };
    // Where numbering stands before the world is made: a life lived again starts from there.
    const int32_t 起始编号 = 索引分配::当前();
    auto p = 开局();
    auto 人生 = std::make_unique<模拟人生>(*p);
    人生->详细 = 详细;
    auto 收尾 = [&] {
      if (a.死亡) p->生命(0);
      招入队伍(*p, a.入队);
      if (a.耐久 && p->载具) p->载具->耐久 = *a.耐久;
      打印摘要(*p, *人生);
      if (a.输出) {
        if (auto r = 写出存档文件(plat::Resources::utf8Path(*a.输出), *单槽存档(p)); !r)
          throw std::runtime_error("--out: " + r.error);
      }
    };
    // A step is never cut short, so the last one may pass beyond H; then the life is taken
    // back to the last step that ended within H and the survivor rests the hours left. Taken
    // back from a copy of the process made near the end (fork: the whole world as it was,
    // for the price of the pages that change after it), which lives only those last steps
    // again; without such a copy, the same seed is lived again from the start with fresh ids.
    // Either way the game is the one a single life of H hours gives.
    const int32_t 副本时刻 = std::max(0, a.小时 - 末段小时);
    人生->活到(副本时刻);
    if (p->时间() < a.小时) {
      std::fflush(nullptr);
      if (auto 副本 = 副本进程::分出()) {
        if (副本->是副本()) {
          const auto 要 = 副本->等指令();
          if (!要) std::_Exit(0);
          人生->活到(a.小时, 要->步数);
          if (p->时间() != 要->时间)
            throw std::runtime_error("the replay of seed " + std::to_string(a.种子) + " reached hour " +
                                     std::to_string(p->时间()) + ", not " + std::to_string(要->时间));
          if (p->时间() < a.小时) 行动::休息(*p, a.小时 - p->时间());
          收尾();
          return 0;
        }
        const auto 到 = 人生->活到(a.小时);
        if (p->时间() == a.小时) {
          副本->放走();
          收尾();
          return 0;
        }
        std::fflush(nullptr);
        return 副本->接着活(到.步数, 到.时间);
      }
    }
    const auto 到 = 人生->活到(a.小时);
    if (p->时间() != a.小时) {
      索引分配::重置();
      索引分配::越过(起始编号);
      p = 开局();
      人生 = std::make_unique<模拟人生>(*p);
      人生->详细 = 详细;
      人生->活到(a.小时, 到.步数);
      if (p->时间() != 到.时间)
        throw std::runtime_error("the replay of seed " + std::to_string(a.种子) + " reached hour " +
                                 std::to_string(p->时间()) + ", not " + std::to_string(到.时间));
      if (p->时间() < a.小时) 行动::休息(*p, a.小时 - p->时间());
    }
    收尾();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hourfall-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
