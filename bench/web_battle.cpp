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
#include "battle/battle.h"
#include "battle/projectile.h"
#include "battle/unit_labels.h"
#include "battle/zombie_unit.h"
#include "core/panel_registry.h"
#include "core/random.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/scene/node.h"
#include "platform/scene/templates.h"
#include "platform/system/app.h"
#include "platform/system/resources.h"
#include "save/save_data.h"
#include "screens/base/main_screen.h"
#include "world/location.h"
#include "world/player.h"

namespace {

constexpr float 帧 = 1.0f / 60;
随机源 rng{11};

void 散开(战斗& b) {
  for (int n = 0; n < 战斗::入口数; ++n)
    for (auto& c : b.入口(n).children()) c->rect().setPosition({rng.实数(60, 1020), rng.实数(700, 2100)});
}

int 射击数(战斗& b) {
  int k = 0;
  for (auto& c : b.战场().children()) k += c->get<攻击文本>() != nullptr;
  return k;
}

void 补满(战斗& b, int n) {
  auto& zs = b.阵营单位(0);
  plat::Vec2 玩家处 = b.槽位(7).rect().position();
  for (int k = 射击数(b); k < n && !zs.empty(); ++k) {
    auto shot = plat::Templates::instance().instantiate("预制体/战斗/攻击文本");
    shot->setParent(&b.战场());
    int 阵营 = k % 2;
    auto* from = zs[static_cast<size_t>(rng.下标(static_cast<int>(zs.size())))].get();
    plat::Vec2 起 = 阵营 == 0 ? from->位置() : 玩家处 + plat::Vec2{rng.实数(-400, 400), 0};
    plat::Vec2 向 = 阵营 == 0 ? 玩家处 : from->位置();
    shot->rect().setPosition(起);
    战斗标签::设射击(*shot, 阵营 == 0 ? "咬" : "箭", 阵营);
    shot->add<攻击文本>()->初始化(b, 阵营, 1, 500, 3000, 向, 起);
  }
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
  ctx.cd = cd;
  面板注册表::打开(游戏主页::模板, UI::单例().层级(0));
  plat::App::instance().runFrame(帧);

  auto h = std::make_shared<据点>();
  for (int i = 0; i < 199; ++i) {
    auto r = std::make_shared<::僵尸>();
    r->名字 = "行尸";
    r->等级 = 1;
    r->血量 = r->血量上限 = 1 << 30;
    r->伤害 = 1;
    r->移速 = 20;
    r->射程 = 90;
    r->飞行速度 = 600;
    h->僵尸列表.push_back(r);
  }
  p->遭遇尸潮 = h;
  auto* b = 打开面板<战斗>(战斗::模板, *ctx.战斗父级.get());
  b->初始化(0);
  while (!b->僵尸列表.empty()) b->僵尸单位进入战场();
  散开(*b);

  using clock = std::chrono::steady_clock;
  // Warm-up: the first frames shape and cache every label's text.
  for (int i = 0; i < 30; ++i) {
    补满(*b, 500);
    plat::App::instance().runFrame(帧);
  }
  constexpr int 帧数 = 300;
  double 总 = 0, 最长 = 0;
  std::vector<double> 时长;
  for (int i = 0; i < 帧数; ++i) {
    补满(*b, 500);
    if ((i + 1) % 100 == 0) 散开(*b);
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
