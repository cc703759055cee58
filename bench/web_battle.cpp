// The crowded battle of battle_bench.cpp in the browser: 200 fighters (the player and 199
// zombies) with 500 shots in flight, frame after frame, each frame stepped and drawn onto the
// page's canvas as the game draws it. A plain program, since Google Benchmark is not built for
// the browser; the page (bench.html) reads the lines it prints. Built by scripts/web as
// build/web/bench/; tests/web/figures.js opens it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/game/boot.h"
#include "battle_crowd.h"
#include "battle/battle.h"
#include "core/panel_registry.h"
#include "core/random.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/scene/node.h"
#include "platform/app/app.h"
#include "platform/base/resources.h"
#include "screens/base/main_screen.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/save_data.h"

namespace {

constexpr float 帧 = 1.0f / 60;
随机源 rng{11};

}  // namespace

int main() {
  plat::App::Options o;
  o.headless = false;  // the page's canvas, drawn with WebGL as in the game
  o.resourceRoots = {"/resources"};
  plat::App::instance().init(o);
  启动游戏(false);
  auto& ctx = 资源::单例();
  ctx.初始化资源();
  auto cd = std::make_shared<存档数据>();
  auto p = std::make_shared<玩家>();
  p->初始化();
  p->生命上限 = 1 << 30;
  p->_生命 = p->生命上限;
  cd->存档字典.insert("基准", p);
  cd->存档索引 = "基准";
  对局::单例().存档 = cd;
  面板注册表::打开(游戏主页::模板, UI::单例().层级(0));
  plat::App::instance().runFrame(帧);

  auto* b = 拥挤战场::开战(*p, 199, rng);

  using clock = std::chrono::steady_clock;
  // Warm-up: the first frames shape and cache every label's text.
  for (int i = 0; i < 30; ++i) {
    拥挤战场::补满(*b, 500, rng);
    plat::App::instance().runFrame(帧);
  }
  constexpr int 帧数 = 300;
  double 总 = 0, 最长 = 0;
  std::vector<double> 时长;
  for (int i = 0; i < 帧数; ++i) {
    拥挤战场::补满(*b, 500, rng);
    if ((i + 1) % 100 == 0) 拥挤战场::散开(*b, rng);
    const auto t0 = clock::now();
    plat::App::instance().runFrame(帧);
    const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    时长.push_back(ms);
    总 += ms;
    if (ms > 最长) 最长 = ms;
  }
  std::sort(时长.begin(), 时长.end());
  const auto 超过一秒 = std::count_if(时长.begin(), 时长.end(), [](double t) { return t > 1000; });
  std::printf("battle %zu units, 500 shots, %d frames stepped and drawn: median %.1f ms, 90th percentile %.1f ms, "
              "mean %.1f ms, longest %.0f ms, %d frames over 1 s\n",
              b->阵营单位(0).size() + b->阵营单位(1).size(), 帧数, 时长[时长.size() / 2], 时长[时长.size() * 9 / 10],
              总 / 帧数, 最长, static_cast<int>(超过一秒));
  std::printf("done\n");
  return 0;
}
