// hourfall-save: looks into a save file without starting the game.
//
//   hourfall-save summary FILE   the fingerprint: record counts and sums of whole-number fields
//   hourfall-save dump FILE      the whole graph as JSON
//   hourfall-save check FILE     exit 0 when the file loads and keeps the promises between its
//                                records (with the game's tables, when found), 1 with the reason
//   hourfall-save bench FILE     load and save in-process 10 times, medians
//   hourfall-save convert IN OUT any save file (ours or one .NET wrote) rewritten in our layout

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "data/context.h"
#include "platform/scene/node.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/resources.h"
#include "save/codec.h"
#include "save/save_report.h"
#include "save/save_file.h"
#include "world/save_checks.h"
#include "save/store.h"
#include "world/game_in_play.h"

namespace {

constexpr const char* 用法 =
    "usage: hourfall-save summary|dump|check|bench FILE\n"
    "       hourfall-save convert IN OUT\n"
    "  summary  one line per record class (C=N, distinct objects) and per int, long or bool\n"
    "           field (C.f=S, the sum over those objects), sorted by byte order\n"
    "  dump     the whole graph as JSON; shared objects appear once, then as {\"$ref\": id}\n"
    "  check    exit 0 when FILE holds a complete save graph, else 1 with the reason\n"
    "  bench    load and save FILE's graph in-process 10 times; prints the medians as\n"
    "           load_ms=... save_ms=... main_ms=... bytes=... (save: graph to bytes to disk,\n"
    "           flushed; main: the graph to bytes on this thread), then the game's own save step\n"
    "           as store_main_ms=... (what the frame waits for: a fork for a big graph) and\n"
    "           store_total_ms=... (until the file is on disk)\n"
    "  convert  load IN, which any save file may be (ours, or one .NET's BinaryFormatter wrote),\n"
    "           and write its graph to OUT as the game writes it: a sibling file, flushed and\n"
    "           renamed over OUT, so OUT is never half written; IN and OUT may be the same file\n";

using 时钟 = std::chrono::steady_clock;

double 毫秒(时钟::time_point a, 时钟::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double 中位数(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int 计时(const std::filesystem::path& 文件) {
  constexpr int 次数 = 10;
  auto 目标 = std::filesystem::temp_directory_path() / ("hourfall-save-bench-" + std::to_string(::getpid()) + ".txt");
  std::vector<double> 读, 写, 主;
  std::size_t 字节数 = 0;
  存档编码器 编码器;
  std::vector<uint8_t> 缓冲;
  for (int i = 0; i < 次数; ++i) {
    auto t0 = 时钟::now();
    auto d = 载入存档文件(文件);
    auto t1 = 时钟::now();
    编码器.编码(*d, 缓冲);
    auto t2 = 时钟::now();
    auto r = plat::Files::writeAtomic(目标, std::string_view(reinterpret_cast<const char*>(缓冲.data()), 缓冲.size()));
    auto t3 = 时钟::now();
    if (!r) throw std::runtime_error(r.error);
    读.push_back(毫秒(t0, t1));
    主.push_back(毫秒(t1, t2));
    写.push_back(毫秒(t1, t3));
    字节数 = 缓冲.size();
  }
  plat::Files::remove(目标);

  plat::Log::setConsoleLevel(plat::LogKind::Error);
  // The game's own save step, ten times on one graph in a data folder of its own: the frame's
  // part (a fork for a big graph) and the time until the file is on disk.
  const auto 目录 = std::filesystem::temp_directory_path() / ("hourfall-save-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(目录);
  plat::Files::setDataDir(目录);
  std::filesystem::copy_file(文件, 目录 / 存档::存档文件名);
  std::vector<double> 店主, 店总;
  {
    auto& z = 对局::单例();
    auto& 存 = 存档::单例();
    z.存档 = 存.读取存档();
    for (int i = 0; i < 次数; ++i) {
      auto t0 = 时钟::now();
      存.保存存档();
      auto t1 = 时钟::now();
      存.等待写完();
      auto t2 = 时钟::now();
      auto& sc = plat::Scene::current();
      sc.beginFrame(1.0f / 60);
      sc.runTasks(1.0f / 60);
      店主.push_back(毫秒(t0, t1));
      店总.push_back(毫秒(t0, t2));
    }
    plat::Scene::current().reset();
    z.存档 = nullptr;
  }
  std::filesystem::remove_all(目录);
  std::printf("load_ms=%.3f save_ms=%.3f main_ms=%.3f bytes=%zu store_main_ms=%.3f store_total_ms=%.3f\n", 中位数(读),
              中位数(写), 中位数(主), 字节数, 中位数(店主), 中位数(店总));
  return 0;
}

int 转换(const std::filesystem::path& 入, const std::filesystem::path& 出) {
  const auto 字节 = 编码存档(*载入存档文件(入));
  auto r = plat::Files::writeAtomic(出, std::string_view(reinterpret_cast<const char*>(字节.data()), 字节.size()));
  if (!r) throw std::runtime_error("cannot write " + plat::Resources::pathUtf8(出) + ": " + r.error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(用法, stdout);
    return 0;
  }
  const std::string_view 命令 = argc > 1 ? argv[1] : "";
  if (argc != (命令 == "convert" ? 4 : 3)) {
    std::fputs(用法, stderr);
    return 2;
  }
  const auto 文件 = plat::Resources::utf8Path(argv[2]);
  if (命令 != "summary" && 命令 != "dump" && 命令 != "check" && 命令 != "bench" && 命令 != "convert") {
    std::fprintf(stderr, "hourfall-save: unknown command %s\n%s", argv[1], 用法);
    return 2;
  }
  try {
    if (命令 == "bench") return 计时(文件);
    if (命令 == "convert") return 转换(文件, plat::Resources::utf8Path(argv[3]));
    auto d = 载入存档文件(文件);
    if (命令 == "summary") {
      for (const auto& l : 存档指纹(*d)) std::printf("%s\n", l.c_str());
    } else if (命令 == "dump") {
      std::fputs(存档JSON(*d).c_str(), stdout);
    } else {
      // The promises between records need the tables; where the game's own are found, a
      // file that reads but breaks them says what the game would mend or refuse.
      std::filesystem::path 表;
      for (const auto& r : plat::Resources::besideExecutable("hourfall"))
        if (表.empty() && std::filesystem::is_directory(r / "XML")) 表 = r;
      if (!表.empty()) {
        plat::Resources::setRoots({表});
        资源::单例().读取表格();
        const auto 约定 = 检查存档约定(*d);
        for (const auto& m : 约定.说明) std::printf("broken promise: %s\n", m.c_str());
        if (约定.有改动()) return 1;
      }
      std::printf("ok: %zu slots\n", d->存档字典.size());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hourfall-save: %s: %s\n", argv[2], e.what());
    return 1;
  }
  return 0;
}
