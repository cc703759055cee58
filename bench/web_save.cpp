// The heavy save in the browser: 3 slots × 40 buildings × 5 floors with full goods (the
// synthetic graph of save_bench.cpp), saved by the game's own store on the browser's main loop,
// frame by frame. A plain program for the page that tests/web/save_figure.js makes; it prints
// what each frame of a save cost, first with the whole save in the frame of its request (as
// every save was), then in slices, then with requests superseding a save under way.

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game/boot.h"
#include "data/context.h"
#include "game_graphs.h"
#include "platform/app/app.h"
#include "platform/base/files.h"
#include "save/store.h"
#include "world/game_in_play.h"

namespace {

constexpr float 帧 = 1.0f / 60;
using 钟 = std::chrono::steady_clock;

double 毫秒(钟::time_point a, 钟::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// One measured run: saves asked for at chosen frames, each frame timed until the store rests.
struct 一轮 {
  const char* 名 = "";
  bool 分步 = false;
  int 存档数 = 0;  // saves, one after the other
  int 中途再存 = 0;  // requests made again this many frames into each save (0: none)
  std::vector<double> 帧时;
  int 帧数 = 0;
  double 总 = 0;
};

std::vector<一轮> 轮次;
std::size_t 当前轮 = 0;
int 当前存 = 0;
int 存档内帧 = 0;
int 空闲帧 = 0;
钟::time_point 开始时刻;

void 报告(const 一轮& r) {
  auto t = r.帧时;
  std::sort(t.begin(), t.end());
  const double 最长 = t.empty() ? 0 : t.back();
  const double 中 = t.empty() ? 0 : t[t.size() / 2];
  std::printf("%s: %d saves of %zu bytes, %d frames while saving, frame median %.2f ms, longest %.2f ms, "
              "request to disk %.0f ms on average\n",
              r.名, r.存档数, 存档::单例().统计数据().上次字节数, r.帧数, 中, 最长, r.总 / r.存档数);
}

void 一帧() {
  if (当前轮 >= 轮次.size()) {
    std::printf("done\n");
    emscripten_cancel_main_loop();
    return;
  }
  auto& r = 轮次[当前轮];
  auto& 存 = 存档::单例();
  // A few quiet frames between saves, so nothing of one is counted in the next.
  if (!存.存档中 && 空闲帧 < 5) {
    ++空闲帧;
    plat::App::instance().runFrame(帧);
    return;
  }
  const auto t0 = 钟::now();
  if (!存.存档中) {
    if (当前存 == r.存档数) {
      报告(r);
      ++当前轮;
      当前存 = 0;
      return;
    }
    存.分步字节数 = r.分步 ? std::size_t(1) << 20 : SIZE_MAX;
    开始时刻 = t0;
    存档内帧 = 0;
    // A change of the game and its request, as a button's press makes them.
    ++对局::单例().存档->存档权重;
    存.保存存档();
  } else if (r.中途再存 && 存档内帧 == r.中途再存) {
    ++对局::单例().存档->存档权重;
    存.保存存档();
  }
  plat::App::instance().runFrame(帧);
  const auto t1 = 钟::now();
  r.帧时.push_back(毫秒(t0, t1));
  ++r.帧数;
  ++存档内帧;
  if (!存.存档中) {
    r.总 += 毫秒(开始时刻, t1);
    ++当前存;
    空闲帧 = 0;
  }
}

}  // namespace

int main() {
  plat::App::Options o;
  o.headless = false;
  o.resourceRoots = {"/resources"};
  plat::App::instance().init(o);
  启动游戏(false);
  资源::单例().初始化资源();
  const auto t0 = 钟::now();
  对局::单例().存档 = 合成存档({.槽数 = 3, .据点数 = 40, .层数 = 5, .好友数 = 10, .种子 = 1});
  std::printf("heavy graph made in %.0f ms\n", 毫秒(t0, 钟::now()));
  // The first save learns the size of the file; the store goes by the size of the last one.
  // A game read from its file starts the same way: the store makes room for saves of that
  // size as it reads it.
  存档::单例().立即保存();
  对局::单例().存档 = 存档::单例().读取存档();
  std::printf("file: %zu bytes\n", 存档::单例().统计数据().上次字节数);
  const auto 轮 = [](const char* 名, bool 分步, int 存档数, int 中途再存) {
    一轮 r;
    r.名 = 名;
    r.分步 = 分步;
    r.存档数 = 存档数;
    r.中途再存 = 中途再存;
    return r;
  };
  轮次 = {轮("whole save in the frame of its request", false, 3, 0), 轮("save in slices", true, 3, 0),
          轮("save in slices, asked again 2 frames into each", true, 3, 2)};
  emscripten_set_main_loop(一帧, 0, 0);
  return 0;
}
