// One frame of a location floor holding 40 cards, as the game shows it: the main screen with the
// interior in its scene area, headless, layout and software render. The floor mixes every
// scavenging kind and the home fixtures; the survivor is made in-process (tables read once).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench_game.h"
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

constexpr int 卡数 = 40;

// A card of each kind in turn: cabinets, beds and fixtures from the home's rules, survivors,
// indoor zombies and piles made directly.
std::shared_ptr<据点2> 第几张(int i) {
  auto& ctx = 资源::单例();
  const auto& 家 = ctx.家->据点规则字典;
  switch (i % 6) {
    case 0: return std::make_shared<据点2>(家.at("旧储物柜"));
    case 1: return std::make_shared<据点2>(家.at("床"));
    case 2: return std::make_shared<据点2>(1);
    case 3: {
      auto c = std::make_shared<据点2>();
      c->索引 = 索引分配::新索引();
      c->类型 = 卡牌类型::室内僵尸;
      c->名字 = "楼道里的丧尸";
      c->等级 = "1-2";
      c->个数 = 3;
      c->惊动概率 = 0.1f;
      return c;
    }
    case 4: {
      auto d = 深拷贝(ctx.道具字典.at(101));
      d->数量 = 3;
      return std::make_shared<据点2>(d);
    }
    default: {
      static const char* 设施[] = {"种植", "厨房", "武器台", "防具台", "药品台", "酿酒", "雨水收集"};
      return std::make_shared<据点2>(家.at(设施[(i / 6) % 7]));
    }
  }
}

struct 环境 {
  基准游戏 g{"hf_interior_bench"};
  游戏主页* z = nullptr;
  环境() {
    auto& ctx = 资源::单例();
    auto& p = g.p;
    p->载具 = 深拷贝(ctx.道具字典.at(805));
    p->据点列表.clear();
    auto j = std::make_shared<据点>(ctx.家, 据点类型::建筑);
    j->层数 = 1;
    j->据点内卡牌.clear();
    for (int i = 0; i < 卡数; ++i) {
      auto c = 第几张(i);
      j->据点内卡牌[0].insert(c->索引, c);
    }
    p->据点列表.insert(j->索引, j);
    p->主页类型 = 主页类型::据点内;
    p->玩家所在据点索引 = j->索引;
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
