// Every screen of the game with full content, one after the other in one booted game, headless
// (software renderer, 1080 × 2340): the front page, the main screen, the location list with 60
// cards, a floor with 40 cards, the world map, a battle, the backpack with 200 tiles and the
// crowded battle at 200 fighters with 500 shots and at 800 with 2,000.
//
// 变化帧/<screen>: one frame (rules, layout, draw) that must be drawn whole, as when something
// on it changed; 空闲帧/<screen>: one frame where nothing changed (the `drawn` counter says how
// many of them were drawn after all: 0 is what an idle screen should cost). The battles move
// every frame, so they only have the first; their shots are topped up outside the timed part.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "battle_crowd.h"
#include "bench_game.h"
#include "bench_screens.h"
#include "core/panel_registry.h"
#include "core/random.h"
#include "core/ui.h"
#include "platform/app/app.h"
#include "platform/device/graphics.h"
#include "screens/base/location_list.h"
#include "screens/base/main_screen.h"
#include "screens/location/interior.h"
#include "screens/player/backpack.h"
#include "screens/player/front_page.h"

namespace {

constexpr float 帧 = 1.0f / 60;

struct 环境 {
  基准游戏 g{"hf_screen_bench"};
  随机源 rng{11};
  游戏主页* z = nullptr;
  战斗* b = nullptr;

  static 环境& 一个() {
    static 环境 e;
    return e;
  }

  // Every screen closed and a fresh survivor, who does not die in a battle.
  void 清场() {
    for (int i = 0; i < 4; ++i) UI::单例().层级(i).destroyChildren();
    基准游戏::走帧(2);
    z = nullptr;
    b = nullptr;
    g.p = std::make_shared<玩家>();
    g.p->初始化();
    g.p->生命上限 = 1 << 30;
    g.p->_生命 = g.p->生命上限;
  }
  void 主页(int 帧数) {
    g.入档();
    z = g.打开主页(帧数);
  }
  int 场景里的(const char* 列表) const {
    auto 内容 = z ? z->获取对象("场景").children() : std::vector<plat::NodePtr>{};
    if (内容.empty()) return 0;
    auto* 面 = 内容[0]->get<面板>();
    return 面 ? 面->获取对象(列表).childCount() : 0;
  }
};

// A screen: its set-up, and whether it shows what it should (an empty string when it does).
struct 画面 {
  const char* 名;
  std::function<std::string(环境&)> 打开;
  int 射击 = 0;  // a battle's shots kept in flight
};

std::string 数目(int 有, int 要, const char* 什么) {
  return 有 == 要 ? "" : "the screen shows " + std::to_string(有) + " " + 什么 + ", not " + std::to_string(要);
}

std::string 开战(环境& e, int 僵尸数) {
  e.主页(2);
  e.b = 拥挤战场::开战(*e.g.p, 僵尸数, e.rng);
  基准游戏::走帧(2);
  return "";
}

const std::vector<画面>& 画面表() {
  using namespace 基准画面;
  static const std::vector<画面> 表 = {
      {"首页",
       [](环境&) {
         面板注册表::打开(首页::模板, UI::单例().层级(0));
         基准游戏::走帧(30);
         return std::string(UI::单例().层级(0).findDeep("首页") ? "" : "no front page");
       }},
      {"主页", [](环境& e) { return e.主页(10), std::string(); }},
      {"据点列表_60",
       [](环境& e) {
         满列表(*e.g.p);
         e.主页(据点卡数 + 5);
         return 数目(e.场景里的("据点列表"), 据点卡数, "cards");
       }},
      {"据点内_40",
       [](环境& e) {
         满楼层(*e.g.p);
         e.主页(楼层卡数 + 5);
         return 数目(e.场景里的("据点列表"), 楼层卡数, "cards");
       }},
      {"地图",
       [](环境& e) {
         e.主页(10);
         e.z->打开地图();
         基准游戏::走帧(10);
         return std::string(UI::单例().层级(0).findDeep("地图") ? "" : "no world map");
       }},
      {"战斗_8", [](环境& e) { return 开战(e, 8); }, 20},
      {"背包_200",
       [](环境& e) {
         满背包(*e.g.p);
         e.主页(10);
         e.z->打开背包();
         基准游戏::走帧(3);
         for (int i = 0; i < 4; ++i)
           for (auto& n : UI::单例().层级(i).children())
             if (auto* 包 = n->get<背包>()) return 数目(包->获取对象("物品列表").childCount(), 背包格数, "tiles");
         return std::string("no backpack");
       }},
      {"拥挤战场_200_500", [](环境& e) { return 开战(e, 199); }, 500},
      {"拥挤战场_800_2000", [](环境& e) { return 开战(e, 799); }, 2000},
  };
  return 表;
}

bool 打开(benchmark::State& state, const 画面& s) {
  auto& e = 环境::一个();
  e.清场();
  const std::string 错 = s.打开(e);
  if (错.empty()) return true;
  state.SkipWithError(错.c_str());
  return false;
}

void 变化帧(benchmark::State& state, const 画面& s) {
  if (!打开(state, s)) return;
  auto& e = 环境::一个();
  auto& g = plat::Graphics::instance();
  const uint64_t 起 = g.framesDrawn();
  int64_t i = 0;
  for (auto _ : state) {
    if (e.b) {
      state.PauseTiming();
      拥挤战场::补满(*e.b, s.射击, e.rng);
      if (++i % 300 == 0) 拥挤战场::散开(*e.b, e.rng);
      state.ResumeTiming();
    }
    g.invalidate();
    plat::App::instance().runFrame(帧);
  }
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(g.framesDrawn() - 起), benchmark::Counter::kAvgIterations);
}

void 空闲帧(benchmark::State& state, const 画面& s) {
  if (!打开(state, s)) return;
  auto& g = plat::Graphics::instance();
  基准游戏::走帧(3);
  const uint64_t 起 = g.framesDrawn();
  for (auto _ : state) plat::App::instance().runFrame(帧);
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(g.framesDrawn() - 起), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
  for (const auto& s : 画面表()) {
    benchmark::RegisterBenchmark((std::string("变化帧/") + s.名).c_str(), 变化帧, s)->Unit(benchmark::kMillisecond);
    if (s.射击 == 0)
      benchmark::RegisterBenchmark((std::string("空闲帧/") + s.名).c_str(), 空闲帧, s)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
