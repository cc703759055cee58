// A child process saves in a loop, frame after frame, and is killed (SIGKILL) at a random
// moment: in the middle of serialising, writing, flushing or renaming (by itself or by the
// child it forked for the save). Whenever it dies, the
// main file must be absent (no save finished yet) or hold one complete graph that the game loads.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "data/context.h"
#include "game_graphs.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "run_tool.h"
#include "save/codec.h"
#include "save/store.h"
#include "world/game_in_play.h"

namespace fs = std::filesystem;

namespace {

void 走帧() {
  auto& s = plat::Scene::current();
  s.beginFrame(1.0f / 60);
  s.runStarts();
  s.runUpdates(1.0f / 60);
  s.runTasks(1.0f / 60);
  s.flushDestroyed();
}

// Save number i: fields that must agree with each other, and a size that changes every time.
void 第几次(存档数据& d, int32_t i) {
  d.通用点 = i;
  d.广告通用点 = 3 * i;
  auto p = d.玩家();
  p->礼包列表.assign(std::size_t(i % 50), std::string(200, char('a' + i % 26)));
}

bool 一致(const 存档数据& d) {
  auto p = d.玩家();
  return p && d.广告通用点 == 3 * d.通用点 && p->礼包列表.size() == std::size_t(d.通用点 % 50) &&
         (p->礼包列表.empty() || p->礼包列表.front()[0] == char('a' + d.通用点 % 26));
}

[[noreturn]] void 子进程(std::shared_ptr<存档数据> d, int 报信, bool 分叉) {
  plat::Log::setConsoleLevel(plat::LogKind::Exception);
  对局::单例().存档 = d;
  auto& s = 存档::单例();
  if (分叉) s.分叉字节数 = 0;
  for (int32_t i = 1;; ++i) {
    第几次(*d, i);
    s.保存存档();
    走帧();
    if (i == 1) {
      s.等待写完();
      char c = 1;
      (void)!::write(报信, &c, 1);
    }
  }
}

// 分叉: every save is written by a child of the killed process, which must die with it.
void 杀存档循环(bool 分叉) {
  载入游戏数据表();
  // Orphaned save children come to this process, to be waited for before the files are read.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  auto 图 = 合成存档({.槽数 = 1, .据点数 = 6, .层数 = 3, .好友数 = 6, .种子 = 2});
  const fs::path 目录 = fs::temp_directory_path() / ("hourfall-crash-" + std::to_string(::getpid()));
  fs::remove_all(目录);
  fs::create_directories(目录);
  plat::Files::setDataDir(目录);
  plat::Scene::current().reset();
  std::mt19937 随机(20240601);
  int 中途 = 0, 写到一半 = 0;
  long 首存微秒 = 20000;

  for (int 轮 = 0; 轮 < 40; ++轮) {
    SCOPED_TRACE("round " + std::to_string(轮));
    // Every fourth round starts with a fallback file, which the first finished save removes.
    if (轮 % 4 == 3) 工具::写文件(目录 / "temp_cd.txt", 编码存档(*图));
    int 管[2];
    ASSERT_EQ(::pipe(管), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(管[0]);
      子进程(图, 管[1], 分叉);
    }
    ::close(管[1]);
    // Half the rounds are killed any time after the first save is on disk, half at any time at all.
    // Sleeps scale with how long the child's first save took (much longer under sanitizers).
    bool 等首存 = 轮 % 2 == 0;
    auto 起 = std::chrono::steady_clock::now();
    if (等首存) {
      char c;
      ASSERT_EQ(::read(管[0], &c, 1), 1);
      首存微秒 = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - 起).count();
    }
    ::usleep(useconds_t(std::uniform_int_distribution<long>(0, 5 * 首存微秒)(随机)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
    ::close(管[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";

    const bool 有主文件 = fs::exists(目录 / "cd.txt");
    if (等首存) {
      EXPECT_TRUE(有主文件);
    }
    for (const auto& e : fs::directory_iterator(目录)) 写到一半 += e.path().filename().string().find(".tmp") != std::string::npos;
    if (有主文件) {
      auto d = 解码存档(工具::读文件(目录 / "cd.txt"));
      EXPECT_TRUE(一致(*d)) << "save " << d->通用点 << " is not one save's state";
      中途 += d->通用点 > 1;
    }
    // What the game itself makes of the directory: a save when there is one, never a crash.
    auto 读 = 存档::单例().读取存档();
    ASSERT_TRUE(读);
    if (有主文件) {
      EXPECT_TRUE(一致(*读));
    }
    for (const auto& e : fs::directory_iterator(目录))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
    if (轮 % 8 == 7) fs::remove(目录 / "cd.txt");  // now and then a first start again
  }
  EXPECT_GT(中途, 10) << "the kills should land after many saves";
  ::testing::Test::RecordProperty("kills_during_a_write", 写到一半);
  fs::remove_all(目录);
}

TEST(存档崩溃, KillingALoopOfSavesAtAnyMomentLeavesALoadableGame) { 杀存档循环(false); }
TEST(存档崩溃, KillingALoopOfForkedSavesLeavesALoadableGame) { 杀存档循环(true); }

}  // namespace
