// One frame of the backpack showing 200 tiles, headless, layout and software render: resting,
// and while the list scrolls; and the rebuild of a tab that long (what a tab press costs). The
// survivor holds every table item, 200 of them filed as consumables so one tab shows them all.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench_game.h"
#include "bench_screens.h"
#include "core/deep_copy.h"
#include "core/panel_registry.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/scene/node.h"
#include "platform/app/app.h"
#include "platform/ui/layout.h"
#include "screens/player/backpack.h"
#include "world/player.h"
#include "world/save_data.h"

namespace {

constexpr int 格数 = 基准画面::背包格数;

struct 环境 {
  基准游戏 g{"hf_backpack_bench"};
  背包* b = nullptr;
  环境() {
    基准画面::满背包(*g.p);
    g.入档();
    b = dynamic_cast<背包*>(面板注册表::打开(背包::模板, UI::单例().层级(1)));
    // Twice, so every text and picture is cached.
    基准游戏::走帧(2);
  }
  static 环境& 一个() {
    static 环境 e;
    return e;
  }
  int 格子() const { return b ? b->获取对象("物品列表").childCount() : 0; }
};

bool 核对(benchmark::State& state) { return 基准游戏::核对(state, 环境::一个().格子(), 格数, "tiles"); }

void BM_背包_两百格_一帧(benchmark::State& state) {
  if (!核对(state)) return;
  for (auto _ : state) plat::App::instance().runFrame(1.0f / 60);
  state.counters["tiles"] = 格数;
}
BENCHMARK(BM_背包_两百格_一帧)->Unit(benchmark::kMillisecond);

// The list moved a little every frame, as a drag moves it: layout and the clipped draw again.
void BM_背包_两百格_滚动中一帧(benchmark::State& state) {
  if (!核对(state)) return;
  auto& 列表 = 环境::一个().b->获取对象("物品列表");
  float y = 0;
  for (auto _ : state) {
    y = y > 1500 ? 0 : y + 25;
    列表.rect().anchoredPosition = {0, y};
    plat::App::instance().runFrame(1.0f / 60);
  }
  列表.rect().anchoredPosition = {0, 0};
}
BENCHMARK(BM_背包_两百格_滚动中一帧)->Unit(benchmark::kMillisecond);

void BM_背包_两百格_重建页签(benchmark::State& state) {
  if (!核对(state)) return;
  auto* b = 环境::一个().b;
  for (auto _ : state) {
    b->初始化背包物品();
    plat::App::instance().runFrame(1.0f / 60);  // the old tiles go at the frame's end
  }
}
BENCHMARK(BM_背包_两百格_重建页签)->Unit(benchmark::kMillisecond);

void BM_背包_两百格_绘制(benchmark::State& state) {
  if (!核对(state)) return;
  for (auto _ : state) 基准游戏::绘制();
}
BENCHMARK(BM_背包_两百格_绘制)->Unit(benchmark::kMillisecond);

// The same screen with its list put away: what the 200 tiles themselves cost a frame.
void BM_背包_无格子_绘制(benchmark::State& state) {
  if (!核对(state)) return;
  auto& 列表 = 环境::一个().b->获取对象("物品列表");
  列表.setActive(false);
  for (auto _ : state) 基准游戏::绘制();
  列表.setActive(true);
}
BENCHMARK(BM_背包_无格子_绘制)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
