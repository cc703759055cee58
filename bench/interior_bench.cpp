// One frame of a location floor holding 40 cards, as the game shows it: the main screen with the
// interior in its scene area, headless, layout and software render. The floor mixes every
// scavenging kind and the home fixtures; the survivor is made in-process (tables read once).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench_game.h"
#include "bench_screens.h"
#include "core/deep_copy.h"
#include "data/context.h"
#include "platform/scene/node.h"
#include "platform/app/app.h"
#include "platform/ui/layout.h"
#include "screens/base/main_screen.h"
#include "screens/location/interior.h"
#include "world/ids.h"
#include "world/player.h"
#include "world/save_data.h"

namespace {

constexpr int 卡数 = 基准画面::楼层卡数;

struct 环境 {
  基准游戏 g{"hf_interior_bench"};
  游戏主页* z = nullptr;
  环境() {
    基准画面::满楼层(*g.p);
    g.入档();
    z = g.打开主页(卡数 + 5);
  }
  static 环境& 一个() {
    static 环境 e;
    return e;
  }
  int 卡片() const {
    auto 内容 = z->获取对象("场景").children();
    auto* 内 = 内容.empty() ? nullptr : 内容[0]->get<据点内页面>();
    return 内 ? 内->获取对象("据点列表").childCount() : 0;
  }
};

bool 核对(benchmark::State& state) { return 基准游戏::核对(state, 环境::一个().卡片(), 卡数, "cards"); }

void BM_据点内_四十张卡_一帧(benchmark::State& state) {
  if (!核对(state)) return;
  for (auto _ : state) plat::App::instance().runFrame(1.0f / 60);
  state.counters["cards"] = 卡数;
}
BENCHMARK(BM_据点内_四十张卡_一帧)->Unit(benchmark::kMillisecond);

void BM_据点内_四十张卡_布局(benchmark::State& state) {
  if (!核对(state)) return;
  for (auto _ : state) plat::Layout::run();
}
BENCHMARK(BM_据点内_四十张卡_布局)->Unit(benchmark::kMillisecond);

void BM_据点内_四十张卡_绘制(benchmark::State& state) {
  if (!核对(state)) return;
  for (auto _ : state) 基准游戏::绘制();
}
BENCHMARK(BM_据点内_四十张卡_绘制)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
