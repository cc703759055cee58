// hourfall-bot: plays whole games headless through the real screens, the way a person does, and
// reports how long each survived and every state it could not get out of.

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game/boot.h"
#include "bot.h"
#include "core/random.h"
#include "platform/app/app.h"
#include "platform/base/files.h"
#include "platform/base/resources.h"

namespace {

struct 参数 {
  int 种子 = 1;
  int 局数 = 1;
  int 天数 = 100;
  bot::风格 风格 = bot::风格::莽撞;
  int 并行 = 1;
  std::string 报告;
  std::string 数据目录;
  std::string 跟踪;
  bool 复活 = false;
};

const char* 用法 =
    "Usage: hourfall-bot [--seed N] [--games G] [--days D] [--style naive|careful] [--jobs J]\n"
    "                    [--report FILE] [--data-dir DIR] [--trace FILE] [--revive]\n"
    "Plays G games headless through the game's screens (seeds N, N+1, ...), each until death or D\n"
    "days (100 if not given), and prints one line per game and a summary. --report writes the\n"
    "games as CSV.\n"
    "--data-dir is the game's data folder (default: the game's own); one game plays in it and\n"
    "leaves its save in a normal slot, several games play in DIR/bot/seed-N each.\n"
    "Findings (stuck states, raw texts) go to standard error, one line each. --trace writes every\n"
    "action of game N to FILE.N. --revive watches the revival advert at each death and plays on\n"
    "(for long runs). Every 100 days a game writes its process's resident memory to standard error.\n";

// strtol stops at the first character it cannot use, so a nonzero *end refuses "12x", and the !*v
// test refuses an empty value, which would otherwise read as 0. A number too large for long comes
// back as LONG_MAX and falls to the 1000000 cap, which also keeps the cast to int exact.
int 读整数(const std::string& flag, const char* v, int lo) {
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  if (!*v || *end || n < lo || n > 1000000) throw std::invalid_argument(flag + " needs a whole number >= " + std::to_string(lo));
  return int(n);
}

参数 解析(int argc, char** argv) {
  参数 a;
  for (int i = 1; i < argc; ++i) {
    const std::string f = argv[i];
    if (f == "--help" || f == "-h") {
      std::cout << 用法;
      std::exit(0);
    }
    if (f == "--revive") {
      a.复活 = true;
      continue;
    }
    static const std::set<std::string> 带值{"--seed", "--games", "--days", "--jobs", "--report",
                                            "--data-dir", "--trace", "--style"};
    // Checked before the next argument is read, so a misspelt last option is reported as unknown
    // and not as lacking a value. An option added to the chain below has to be listed in 带值 too.
    if (!带值.contains(f)) throw std::invalid_argument("unknown option " + f + " (see --help)");
    if (i + 1 >= argc) throw std::invalid_argument(f + " needs a value (see --help)");
    const char* v = argv[++i];
    if (f == "--seed") a.种子 = 读整数(f, v, 0);
    else if (f == "--games") a.局数 = 读整数(f, v, 1);
    else if (f == "--days") a.天数 = 读整数(f, v, 1);
    else if (f == "--jobs") a.并行 = 读整数(f, v, 1);
    else if (f == "--report") a.报告 = v;
    else if (f == "--data-dir") a.数据目录 = v;
    else if (f == "--trace") a.跟踪 = v;
    else if (f == "--style") {
      if (std::string(v) == "naive") a.风格 = bot::风格::莽撞;
      else if (std::string(v) == "careful") a.风格 = bot::风格::谨慎;
      else throw std::invalid_argument("--style is naive or careful");
    } else {
      throw std::invalid_argument("unknown option " + f + " (see --help)");
    }
  }
  return a;
}

// One game in this process: a fresh scene, the given data folder, the seed.
bot::对局结果 一局(int seed, const 参数& a, const std::string& dataDir) {
  plat::App::Options o;
  o.headless = true;
  o.width = 1080;
  o.height = 2340;
  o.dataDir = dataDir;
  o.renderEveryHeadlessFrame = false;
  for (const auto& r : plat::Resources::besideExecutable("hourfall")) o.resourceRoots.push_back(plat::Resources::pathUtf8(r));
  // Seeded before init and 启动游戏, so whatever start-up draws from the global source also follows
  // the seed.
  随机源::全局().设种子(static_cast<uint64_t>(seed));
  plat::App::instance().init(o);
  启动游戏();
  plat::Driver driver;
  std::ofstream trace;
  if (!a.跟踪.empty()) {
    trace.open(plat::Resources::utf8Path(a.跟踪 + "." + std::to_string(seed)));
    // bot::跟踪 keeps the address of this local stream, so no action may be traced once 一局 has
    // returned.
    bot::跟踪 = &trace;
  }
  bot::屏幕 screen(driver);
  bot::机器人 player(screen, a.风格, seed, a.天数, a.复活);
  bot::对局结果 r;
  try {
    r = player.玩();
  } catch (const std::exception& e) {
    // 玩 threw before r was assigned, so the fields that identify the game are filled here and the
    // rest keep their defaults, such as 0 days. A child killed by a signal never gets here; 收 in
    // main covers that case.
    r.种子 = seed;
    r.风格 = bot::风格名(a.风格);
    r.结束原因 = "crash";
    r.发现.push_back(std::string("crash: ") + e.what() + " (seed " + std::to_string(seed) + ")");
  }
  结束游戏();
  plat::App::instance().shutdown();
  return r;
}

// One running game as the parent sees it: fd is the read end of its pipe and out gathers what has
// arrived so far. The entry stays in the list until the pipe closes and the process has been
// waited for.
struct 子进程 {
  pid_t pid;
  int fd;
  int seed;
  std::string out;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0) plat::Resources::setProgramName(argv[0]);
  参数 a;
  try {
    a = 解析(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "hourfall-bot: " << e.what() << "\n";
    // Status 2 is kept for a bad command line; a failing pipe, fork, poll or report file returns
    // 1. Games that crash or get stuck leave the status at 0 and show only in the output.
    return 2;
  }
  // The games run in child processes that cannot speak; a bot moved away from the game's build
  // or install would only see each of them fail.
  if (plat::Resources::besideExecutable("hourfall").empty()) {
    std::cerr << "hourfall-bot: cannot find the game's resources: run it from the build tree or "
                 "install it beside the game (share/hourfall)\n";
    return 1;
  }
  const std::filesystem::path base =
      a.数据目录.empty() ? plat::Files::dataDir() : plat::Resources::utf8Path(a.数据目录);
  auto 目录 = [&](int seed) {
    // A single game uses the folder itself, so its existing saves stay. With several, the seed's
    // folder is deleted and made anew, so that a game does not pick up an earlier run's save.
    if (a.局数 == 1) return plat::Resources::pathUtf8(base);
    auto d = base / "bot" / ("seed-" + std::to_string(seed));
    std::error_code ec;
    std::filesystem::remove_all(d, ec);
    std::filesystem::create_directories(d, ec);
    return plat::Resources::pathUtf8(d);
  };

  // Every game in a child process of its own: a fresh scene and random source, and a crash
  // costs one game, not the run.
  std::map<int, bot::对局结果> results;
  std::vector<子进程> running;
  int next = 0;
  auto 收 = [&](子进程& c, int status) {
    bot::对局结果 r;
    if (!bot::解码(c.out, r)) {
      r.种子 = c.seed;
      r.风格 = bot::风格名(a.风格);
      r.结束原因 = "crash";
      r.发现.push_back("crash: the game process ended with status " + std::to_string(status) + " (seed " +
                       std::to_string(c.seed) + ")");
    }
    std::cout << bot::单局行(r) << std::endl;
    for (const auto& f : r.发现) std::cerr << "finding: " << f << "\n";
    // Keyed by seed, so the summaries and the CSV come out in seed order although the lines above
    // print in the order the games end.
    results[c.seed] = r;
  };
  // With --seed 10 --games 3 --jobs 2, seeds 10 and 11 start at once and 12 starts when either
  // ends. 并行 is at least 1, so after the inner loop running is not empty and poll has something to
  // wait for.
  while (next < a.局数 || !running.empty()) {
    while (next < a.局数 && int(running.size()) < a.并行) {
      const int seed = a.种子 + next++;
      const std::string dir = 目录(seed);
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("hourfall-bot: pipe");
        return 1;
      }
      std::cout.flush();
      const pid_t pid = fork();
      if (pid < 0) {
        std::perror("hourfall-bot: fork");
        return 1;
      }
      if (pid == 0) {
        close(fds[0]);
        // The game's own log lines are not the bot's output; the memory lines are.
        if (int keep = dup(STDERR_FILENO); keep >= 0) bot::内存输出 = fdopen(keep, "w");
        if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDERR_FILENO), dup2(fileno(null), STDOUT_FILENO);
        const std::string line = bot::编码(一局(seed, a, dir)) + "\n";
        // write may take only part of the line, so the loop goes on from done. If it fails, the
        // parent is left with a short line, and 解码 refuses one with fewer than 11 fields.
        for (std::size_t done = 0; done < line.size();) {
          const ssize_t n = write(fds[1], line.data() + done, line.size() - done);
          if (n <= 0) break;
          done += std::size_t(n);
        }
        close(fds[1]);
#ifdef __SANITIZE_ADDRESS__
        // _exit skips the leak check that a normal exit runs; a soak wants it for every game.
        __lsan_do_recoverable_leak_check();
#endif
        _exit(0);
      }
      // The parent has to drop its write end: the pipe reports end of file only when no process
      // holds one. Doing it before the next fork also keeps later children from inheriting it.
      close(fds[1]);
      running.push_back({pid, fds[0], seed, {}});
    }
    // Whichever game ends first frees its slot for the next: wait on every child's pipe at
    // once, not on the oldest (a long game would hold the others' slots idle).
    std::vector<pollfd> fds;
    for (const auto& c : running) fds.push_back({c.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::perror("hourfall-bot: poll");
      return 1;
    }
    // fds[i] and running[i] are the same child, and going from the back keeps that true: erasing
    // entry i moves only the entries behind it, which have been handled.
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      子进程& c = running[i];
      char buf[4096];
      const ssize_t n = read(c.fd, buf, sizeof buf);
      if (n > 0) {
        c.out.append(buf, std::size_t(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      close(c.fd);
      int status = 0;
      waitpid(c.pid, &status, 0);
      // Moved out before the erase, because c refers into running and would then name another
      // child or none.
      子进程 done = std::move(c);
      running.erase(running.begin() + std::ptrdiff_t(i));
      收(done, status);
    }
  }
  std::vector<bot::对局结果> all;
  for (auto& [seed, r] : results) all.push_back(r);
  std::cout << bot::汇总(all) << "\n" << bot::分城汇总(all);
  if (!a.报告.empty()) {
    std::ofstream f(plat::Resources::utf8Path(a.报告));
    if (!f) {
      std::cerr << "hourfall-bot: cannot write " << a.报告 << "\n";
      return 1;
    }
    bot::写CSV(f, all);
  }
  return 0;
}
