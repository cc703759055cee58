// Saving and loading the game's save graph, side by side with Mono's BinaryFormatter.
//
// Graphs:
//   sim        a late-game life: hourfall-sim --seed 1 --hours 2000, made in-process
//   small      1 slot × 8 buildings × 5 floors, a survivor with full goods on every floor
//   synthetic  3 slots × 40 buildings × 5 floors, the same: the heaviest save worth planning for
// Benchmarks:
//   Save       graph to bytes, written straight from the records
//   StoreSave  the store's save step itself (weight stamp, then bytes and hand-over to the
//              writer, or for a big graph a fork): main_ms, all the game's frame waits for, and
//              total_ms, until the file is on disk
//   ChangeAllItems  every item of the heavy graph changed, alone and right after a save request
//              (the copy-on-write tax of a forked save, at its worst)
//   SaveToDisk graph to bytes to disk (a sibling file, flushed, renamed): a save's total time,
//              the disk part of it on the store's worker thread
//   Load       file to graph
//   Mono       the same graph through Mono's BinaryFormatter (game_peer, compiled with mcs when
//              run), with ours in the same run: load and save times, file sizes, the ratios. On
//              the synthetic graph Mono only saves (its reader would take minutes).
//
//   build/release/bench/save_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

#include "core/random.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "game_graphs.h"
#include "life.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "run_tool.h"
#include "save/codec.h"
#include "save/save_file.h"
#include "save/store.h"
#include "world/game_in_play.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<存档数据> 模拟存档(uint64_t 种子, int32_t 小时) {
  auto& z = 对局::单例();
  随机源::全局().设种子(种子);
  auto p = std::make_shared<玩家>();
  p->开档时间 = "2000-01-01 12:00:00";
  z.当前玩家 = [p] { return p; };
  模拟开局(*p);
  模拟人生(*p).活到(小时);
  z.当前玩家 = nullptr;
  return 单槽存档(p);
}

const 存档数据& 图(const std::string& 名) {
  static std::map<std::string, std::shared_ptr<存档数据>> 全部;
  auto& d = 全部[名];
  if (!d) {
    plat::Log::setConsoleLevel(plat::LogKind::Error);
    载入游戏数据表();
    if (名 == "sim") d = 模拟存档(1, 2000);
    else if (名 == "small") d = 合成存档({.槽数 = 1, .据点数 = 8, .层数 = 5, .好友数 = 10, .种子 = 1});
    else d = 合成存档({.槽数 = 3, .据点数 = 40, .层数 = 5, .好友数 = 10, .种子 = 1});
  }
  return *d;
}

fs::path 临时目录() {
  static fs::path d = [] {
    auto p = fs::temp_directory_path() / ("hourfall-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(p);
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("hourfall-save-bench-" + std::to_string(::getpid()))); });
    return p;
  }();
  return d;
}

fs::path 文件(const std::string& 名) {
  fs::path p = 临时目录() / (名 + ".txt");
  if (!fs::exists(p)) 工具::写文件(p, 编码存档(图(名)));
  return p;
}

std::string_view 视(const std::vector<uint8_t>& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

void 计数(benchmark::State& s, const std::string& 名) {
  s.counters["bytes"] = double(fs::file_size(文件(名)));
}

void BM_Save(benchmark::State& s, std::string 名) {
  const auto& d = 图(名);
  存档编码器 e;
  std::vector<uint8_t> out;
  for (auto _ : s) {
    e.编码(d, out);
    benchmark::DoNotOptimize(out.data());
  }
  计数(s, 名);
}

void 走帧() {
  auto& sc = plat::Scene::current();
  sc.beginFrame(1.0f / 60);
  sc.runStarts();
  sc.runUpdates(1.0f / 60);
  sc.runTasks(1.0f / 60);
  sc.flushDestroyed();
}

// The time is the main thread's (the call that asks for the save); total_ms runs on until the
// file is on disk. A big graph forks, a small one is serialised in the call.
void BM_StoreSave(benchmark::State& s, std::string 名) {
  // The store works on 对局.存档; give it a copy of its own to stamp weights on.
  plat::Files::setDataDir(临时目录() / "store");
  工具::写文件(临时目录() / "store" / 存档::存档文件名, 工具::读文件(文件(名)));
  auto& 存 = 存档::单例();
  对局::单例().存档 = 存.读取存档();  // as at start-up: the store learns the file's size
  using 钟 = std::chrono::steady_clock;
  double 主 = 0, 总 = 0;
  for (auto _ : s) {
    auto t0 = 钟::now();
    存.保存存档();
    auto t1 = 钟::now();
    存.等待写完();
    auto t2 = 钟::now();
    走帧();
    const double a = std::chrono::duration<double>(t1 - t0).count(), b = std::chrono::duration<double>(t2 - t0).count();
    s.SetIterationTime(a);
    主 += a;
    总 += b;
  }
  s.counters["main_ms"] = benchmark::Counter(主 * 1000, benchmark::Counter::kAvgIterations);
  s.counters["total_ms"] = benchmark::Counter(总 * 1000, benchmark::Counter::kAvgIterations);
  s.counters["forks"] = 存.统计数据().保存次数 > 0 && 存.统计数据().上次字节数 >= 存.分叉字节数 ? 1 : 0;
  对局::单例().存档 = nullptr;
  计数(s, 名);
}

// Every item of the graph changed, with no save under way and right after a save request. A
// forked save makes each page the game writes while the child lives a copy: this is that tax
// in the worst case, every item page written in the child's lifetime. main_ms: the changes.
void BM_ChangeAllItems(benchmark::State& s, std::string 名, bool 保存中) {
  plat::Files::setDataDir(临时目录() / "store");
  工具::写文件(临时目录() / "store" / 存档::存档文件名, 工具::读文件(文件(名)));
  auto& 存 = 存档::单例();
  对局::单例().存档 = 存.读取存档();
  auto& d = *对局::单例().存档;
  using 钟 = std::chrono::steady_clock;
  int64_t 项 = 0;
  for (auto _ : s) {
    if (保存中) 存.保存存档();
    auto t0 = 钟::now();
    项 = 0;
    for (const auto& [k, p] : d.存档字典)
      for (const auto& [jk, j] : p->据点列表)
        for (const auto& [层, 卡牌] : j->据点内卡牌)
          for (const auto& [ck, c] : 卡牌)
            if (c->npc)
              for (const auto& [ik, it] : c->npc->背包) {
                ++it->数量;
                ++项;
              }
    s.SetIterationTime(std::chrono::duration<double>(钟::now() - t0).count());
    存.等待写完();
    走帧();
  }
  s.counters["items"] = double(项);
  对局::单例().存档 = nullptr;
}

void BM_SaveToDisk(benchmark::State& s, std::string 名) {
  const auto& d = 图(名);
  存档编码器 e;
  std::vector<uint8_t> out;
  const fs::path 目标 = 临时目录() / ("disk-" + 名 + ".txt");
  for (auto _ : s) {
    e.编码(d, out);
    auto r = plat::Files::writeAtomic(目标, 视(out));
    if (!r) s.SkipWithError(r.error.c_str());
  }
  计数(s, 名);
}

void BM_Load(benchmark::State& s, std::string 名) {
  const fs::path p = 文件(名);
  for (auto _ : s) {
    auto d = 载入存档文件(p);
    benchmark::DoNotOptimize(d.get());
  }
  计数(s, 名);
}

double 中位数(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

fs::path 对端程序(benchmark::State& s) {
  std::string mcs = 工具::找程序("mcs"), out;
  if (mcs.empty() || 工具::找程序("mono").empty()) {
    s.SkipWithError("mcs or mono is not installed");
    return {};
  }
  const fs::path exe = 临时目录() / "peer.exe";
  if (fs::exists(exe)) return exe;
  std::string cmd = 工具::引号(mcs) + " -nologo -optimize+ -out:" + 工具::引号(exe.string());
  for (const fs::path& 目录 : {fs::path(HF_GAME_PEER_SOURCES), fs::path(HF_GAME_PEER_SOURCES) / ".." / "peer_shared"})
    for (const auto& e : fs::directory_iterator(目录))
      if (e.path().extension() == ".cs") cmd += " " + 工具::引号(e.path().string());
  if (工具::运行(cmd, out) != 0) {
    s.SkipWithError(("mcs failed: " + out).c_str());
    return {};
  }
  return exe;
}

struct 我们的时间 {
  double 读 = 0, 存 = 0, 编码 = 0;
};

// Ours ten times on the file, medians: load (file to graph), save (graph to bytes to disk,
// flushed and renamed, as the game does) and its main-thread part (graph to bytes).
我们的时间 我们的中位数(const fs::path& 我们) {
  std::vector<double> 读, 存, 编;
  存档编码器 e;
  std::vector<uint8_t> buf;
  const fs::path 目标 = 临时目录() / "mono-side.txt";
  using 钟 = std::chrono::steady_clock;
  auto 毫秒 = [](钟::time_point a, 钟::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  for (int i = 0; i < 10; ++i) {
    auto t0 = 钟::now();
    auto d = 载入存档文件(我们);
    auto t1 = 钟::now();
    e.编码(*d, buf);
    auto t2 = 钟::now();
    plat::Files::writeAtomic(目标, 视(buf));
    auto t3 = 钟::now();
    读.push_back(毫秒(t0, t1));
    编.push_back(毫秒(t1, t2));
    存.push_back(毫秒(t1, t3));
  }
  return {中位数(读), 中位数(存), 中位数(编)};
}

// Mono once per run, ours ten times, on the same graph. With 读 false Mono only saves: its
// reader would take minutes on a file of the synthetic graph's size.
void BM_Mono(benchmark::State& s, std::string 名, bool 读) {
  fs::path exe = 对端程序(s);
  if (exe.empty()) return;
  const fs::path 我们 = 文件(名);
  const std::string 命令 = 工具::引号(工具::找程序("mono")) + " " + 工具::引号(exe.string()) +
                         (读 ? " bench " : " size ") + 工具::引号(我们.string()) + (读 ? " 3" : "");
  double 单读 = 0, 单存 = 0, 单字节 = 0;
  std::string out;
  for (auto _ : s) {
    if (工具::运行(命令, out) != 0) return s.SkipWithError(("peer failed: " + out).c_str());
    int n = 读 ? std::sscanf(out.c_str(), "load_ms=%lf save_ms=%lf bytes=%lf", &单读, &单存, &单字节)
               : std::sscanf(out.c_str(), "save_ms=%lf bytes=%lf", &单存, &单字节) + 1;
    if (n != 3) return s.SkipWithError(("unexpected peer output: " + out).c_str());
  }
  const 我们的时间 我 = 我们的中位数(我们);
  const double 我字节 = double(fs::file_size(我们));
  if (读) {
    s.counters["mono_load_ms"] = 单读;
    s.counters["load_x"] = 单读 / 我.读;
  }
  s.counters["mono_save_ms"] = 单存;
  s.counters["mono_bytes"] = 单字节;
  s.counters["load_ms"] = 我.读;
  s.counters["save_ms"] = 我.存;
  s.counters["encode_ms"] = 我.编码;
  s.counters["bytes"] = 我字节;
  s.counters["save_x"] = 单存 / 我.存;
  s.counters["encode_x"] = 单存 / 我.编码;
  s.counters["bytes_ratio"] = 我字节 / 单字节;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Save, sim, std::string("sim"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, small, std::string("small"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, synthetic, std::string("synthetic"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoreSave, sim, std::string("sim"))->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_StoreSave, small, std::string("small"))->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_StoreSave, synthetic, std::string("synthetic"))->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ChangeAllItems, synthetic, std::string("synthetic"), false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ChangeAllItems, synthetic_saving, std::string("synthetic"), true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_SaveToDisk, sim, std::string("sim"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveToDisk, small, std::string("small"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveToDisk, synthetic, std::string("synthetic"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, sim, std::string("sim"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, small, std::string("small"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, synthetic, std::string("synthetic"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mono, small, std::string("small"), true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Mono, synthetic, std::string("synthetic"), false)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
