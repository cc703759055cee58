// One frame of a crowded battle, headless: every fighter's step (target, range, move, cooldown),
// the shots' flight, the overlap pass with its hit callbacks, the deferred destroys and the
// layout; the drawing is measured apart. Two sizes, 200 fighters with 500 shots in flight and
// 800 with 2,000, to show the cost grows about linearly (targets are picked among the other
// side, the overlap pass works from a grid).
//
// The shots that hit or run out are topped up outside the timed part, so every timed frame
// starts with the full count in flight; the zombies walk slowly and are scattered again now and
// then so the field does not collapse into one heap.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "battle_crowd.h"
#include "bench_game.h"
#include "battle/battle.h"
#include "core/random.h"
#include "data/context.h"
#include "platform/scene/node.h"
#include "platform/app/app.h"
#include "screens/base/main_screen.h"
#include "world/player.h"
#include "world/save_data.h"

namespace {

constexpr float 帧 = 1.0f / 60;

struct 环境 {
  基准游戏 g{"hf_battle_bench", false};
  游戏主页* z = nullptr;
  战斗* b = nullptr;
  std::shared_ptr<玩家>& p = g.p;
  随机源 rng{11};

  环境() {
    p->生命上限 = 1 << 30;
    p->_生命 = p->生命上限;
    g.入档();
    z = g.打开主页(1);
  }
  static 环境& 一个() {
    static 环境 e;
    return e;
  }

  // A fresh battle with this many zombies on the field (and the player), none waiting.
  void 开战(int 僵尸数) {
    if (b) b->关闭();
    plat::App::instance().runFrame(帧);
    b = 拥挤战场::开战(*p, 僵尸数, rng);
  }
  void 散开() { 拥挤战场::散开(*b, rng); }
  void 补满(int n) { 拥挤战场::补满(*b, n, rng); }
};

void 战场一帧(benchmark::State& state) {
  const int 单位数 = static_cast<int>(state.range(0));
  const int 射击 = static_cast<int>(state.range(1));
  auto& e = 环境::一个();
  e.开战(单位数 - 1);
  int64_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e.补满(射击);
    if (++i % 300 == 0) e.散开();
    state.ResumeTiming();
    plat::App::instance().runFrame(帧);
  }
  state.counters["units"] = static_cast<double>(e.b->阵营单位(0).size() + e.b->阵营单位(1).size());
  state.counters["shots"] = 射击;
  int64_t 场上 = 0;
  for (auto& 层 : e.b->战场().children()) 场上 += 层->childCount();
  state.counters["field_nodes"] = static_cast<double>(场上);
}
BENCHMARK(战场一帧)->Args({200, 500})->Args({800, 2000})->Unit(benchmark::kMillisecond);

void 战场绘制(benchmark::State& state) {
  auto& e = 环境::一个();
  e.开战(static_cast<int>(state.range(0)) - 1);
  e.补满(static_cast<int>(state.range(1)));
  plat::App::instance().runFrame(帧);
  for (auto _ : state) 基准游戏::绘制();
}
BENCHMARK(战场绘制)->Args({200, 500})->Args({800, 2000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
