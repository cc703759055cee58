// The crowded battle of battle_bench.cpp in the browser: 200 fighters (the player and 199
// zombies) with 500 shots in flight, frame after frame, each frame stepped and drawn onto the
// page's canvas as the game draws it, one frame per animation frame of the page as the game
// runs (frames run back to back without the browser's turn pile their drawing up in the GPU
// process, which then stalls for seconds). A plain program, since Google Benchmark is not built
// for the browser; the page reads the lines it prints. Built by `scripts/web --bench` into
// build/web-bench/; tests/web/battle_figure.js opens it.

#include <emscripten.h>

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
constexpr int 热身帧数 = 30;  // the first frames shape and cache every label's text
constexpr int 帧数 = 300;
随机源 rng{11};

struct 测量 {
  战斗* b = nullptr;
  int i = -热身帧数;
  std::vector<double> 时长;
};
测量 m;

void 报告() {
  auto& 时长 = m.时长;
  double 总 = 0;
  for (double t : 时长) 总 += t;
  std::sort(时长.begin(), 时长.end());
  const auto 超过一秒 = std::count_if(时长.begin(), 时长.end(), [](double t) { return t > 1000; });
  const auto 超过百毫秒 = std::count_if(时长.begin(), 时长.end(), [](double t) { return t > 100; });
  std::printf("battle %zu units, 500 shots, %d frames stepped and drawn: median %.1f ms, 90th percentile %.1f ms, "
              "mean %.1f ms, longest %.0f ms, %d frames over 100 ms, %d over 1 s\n",
              m.b->阵营单位(0).size() + m.b->阵营单位(1).size(), 帧数, 时长[时长.size() / 2], 时长[时长.size() * 9 / 10],
              总 / 帧数, 时长.back(), static_cast<int>(超过百毫秒), static_cast<int>(超过一秒));
  std::printf("done\n");
}

void 一帧() {
  拥挤战场::补满(*m.b, 500, rng);
  if (m.i >= 0 && (m.i + 1) % 100 == 0) 拥挤战场::散开(*m.b, rng);
  const auto t0 = std::chrono::steady_clock::now();
  plat::App::instance().runFrame(帧);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (m.i >= 0) m.时长.push_back(ms);
  if (++m.i < 帧数) return;
  emscripten_cancel_main_loop();
  报告();
}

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

  m.b = 拥挤战场::开战(*p, 199, rng);
  m.时长.reserve(帧数);
  emscripten_set_main_loop(一帧, 0, 0);
  return 0;
}
