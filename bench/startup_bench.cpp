// Start-up with the heaviest save in the data folder: from the exec of a fresh process to the
// first frame in which the front page takes a press, and what that time is made of.
//
//   build/release/bench/startup_bench [runs] [save file]
//
// The parent makes the synthetic heavy graph (3 slots × 40 buildings × 5 floors), or takes the
// save file given (one of `hourfall-sim --out`, say), and writes it as the data folder's save
// file, then execs itself once per run in measuring mode, so each run starts as the game does:
// no tables, no graph, a cold heap. The game boots headless, drawing
// every frame a player would see. Prints one line per run; asserts nothing.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game/boot.h"
#include "run_tool.h"
#include "data/context.h"
#include "game_graphs.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"
#include "platform/app/app.h"
#include "platform/app/driver.h"
#include "platform/base/log.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_events.h"
#include "save/codec.h"
#include "save/store.h"
#include "world/game_in_play.h"

namespace fs = std::filesystem;

namespace {

using 钟 = std::chrono::steady_clock;

int64_t 纳秒() { return std::chrono::duration_cast<std::chrono::nanoseconds>(钟::now().time_since_epoch()).count(); }
double 毫秒(int64_t a, int64_t b) { return double(b - a) / 1e6; }

// The first frame step after the first-shown steps of that frame: the front page has started
// (tables, save) by then.
int64_t 首个帧步 = 0;
struct 探针 : plat::Behaviour {
  void onUpdate(float) override {
    if (!首个帧步) 首个帧步 = 纳秒();
  }
};

// Whether the front page's new-game button would take a press now.
bool 可以点() {
  plat::Driver d;
  plat::Selectable* s = d.findControl("新建游戏");
  if (!s || !s->isInteractable()) return false;
  return plat::UiEvents::instance().controlAt(s->node().rect().worldRect().center()) == s;
}

int 测量(const std::string& 目录, int64_t 起) {
  const int64_t 入口 = 纳秒();
  plat::Log::setConsoleLevel(plat::LogKind::Error);
  plat::App::Options o;
  o.headless = true;
  o.resourceRoots = {HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES};
  o.dataDir = 目录;
  o.renderEveryHeadlessFrame = true;
  plat::App::instance().init(o);
  const int64_t 平台 = 纳秒();

  auto 节点 = plat::Node::create("启动探针");
  节点->setParent(nullptr);
  节点->add<探针>();
  启动游戏();
  const int64_t 启动 = 纳秒();
  // The save is read inside the front page's first showing, right after the tables.
  auto& z = 对局::单例();
  int64_t 读档起 = 0, 读档止 = 0;
  auto 原 = z.读取存档;
  z.读取存档 = [&, 原] {
    读档起 = 纳秒();
    auto d = 原();
    读档止 = 纳秒();
    return d;
  };

  int64_t 首帧起 = 0, 首帧止 = 0;
  int 帧数 = 0;
  while (帧数 < 600) {
    const int64_t t = 纳秒();
    plat::App::instance().runFrame(1.0f / 60);
    ++帧数;
    if (帧数 == 1) {
      首帧起 = t;
      首帧止 = 纳秒();
    }
    if (读档止 && 可以点()) break;
  }
  const int64_t 可交互 = 纳秒();
  const std::size_t 槽 = z.存档 ? z.存档->存档字典.size() : 0;
  std::printf(
      "startup_ms=%.1f exec_to_main_ms=%.1f platform_ms=%.1f boot_ms=%.1f tables_ms=%.1f save_load_ms=%.1f "
      "page_start_ms=%.1f first_layout_render_ms=%.1f later_frames_ms=%.1f frames=%d slots=%zu\n",
      毫秒(起, 可交互), 毫秒(起, 入口), 毫秒(入口, 平台), 毫秒(平台, 启动), 读档起 ? 毫秒(首帧起, 读档起) : 0.0,
      读档止 ? 毫秒(读档起, 读档止) : 0.0, 首个帧步 && 读档止 ? 毫秒(读档止, 首个帧步) : 0.0,
      首个帧步 ? 毫秒(首个帧步, 首帧止) : 0.0, 毫秒(首帧止, 可交互), 帧数, 槽);
  std::fflush(stdout);
  // What the game does at its end is not start-up: leave without the final save.
  std::_Exit(读档止 && 槽 ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--measure") return 测量(argv[2], std::stoll(argv[3]));
  const int 次数 = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

  plat::Log::setConsoleLevel(plat::LogKind::Error);
  const fs::path 目录 = fs::temp_directory_path() / ("hourfall-startup-bench-" + std::to_string(::getpid()));
  fs::create_directories(目录);
  载入游戏数据表();
  if (argc > 2) fs::copy_file(argv[2], 目录 / 存档::存档文件名, fs::copy_options::overwrite_existing);
  else 工具::写文件(目录 / 存档::存档文件名, 编码存档(*合成存档({.槽数 = 3, .据点数 = 40, .层数 = 5, .好友数 = 10, .种子 = 1})));
  std::printf("save_bytes=%ju\n", std::uintmax_t(fs::file_size(目录 / 存档::存档文件名)));
  std::fflush(stdout);

  int 失败 = 0;
  for (int i = 0; i < 次数; ++i) {
    pid_t pid = ::fork();
    if (pid == 0) {
      const std::string 起 = std::to_string(纳秒());
      ::execl("/proc/self/exe", argv[0], "--measure", 目录.c_str(), 起.c_str(), static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    int 状态 = 0;
    ::waitpid(pid, &状态, 0);
    失败 += !WIFEXITED(状态) || WEXITSTATUS(状态) != 0;
  }
  fs::remove_all(目录);
  return 失败 ? 1 : 0;
}
