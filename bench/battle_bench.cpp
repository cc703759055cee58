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

#include "app/game/boot.h"
#include "battle/battle.h"
#include "battle/projectile.h"
#include "battle/unit_labels.h"
#include "battle/zombie_unit.h"
#include "core/panel_registry.h"
#include "core/random.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"
#include "platform/scene/node.h"
#include "platform/scene/templates.h"
#include "platform/system/app.h"
#include "save/save_data.h"
#include "screens/base/main_screen.h"
#include "world/location.h"
#include "world/player.h"

namespace {

constexpr float 帧 = 1.0f / 60;

struct 环境 {
  std::filesystem::path 目录;
  游戏主页* z = nullptr;
  战斗* b = nullptr;
  std::shared_ptr<玩家> p;
  随机源 rng{11};

  环境() {
    目录 = std::filesystem::temp_directory_path() / ("hf_battle_bench_" + std::to_string(::getpid()));
    plat::App::Options o;
    o.headless = true;
    o.audio = false;
    o.renderEveryHeadlessFrame = false;
    o.resourceRoots = {HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES};
    o.dataDir = (目录 / "data").string();
    plat::App::instance().init(o);
    启动游戏(false);
    auto& ctx = 资源::单例();
    ctx.初始化资源();
    auto cd = std::make_shared<存档数据>();
    p = std::make_shared<玩家>();
    p->初始化();
    p->生命上限 = 1 << 30;
    p->_生命 = p->生命上限;
    cd->存档字典.insert("基准", p);
    cd->存档索引 = "基准";
    ctx.cd = cd;
    z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    plat::App::instance().runFrame(帧);
  }
  ~环境() {
    plat::App::instance().shutdown();
    std::filesystem::remove_all(目录);
  }
  static 环境& 一个() {
    static 环境 e;
    return e;
  }

  // A fresh battle with this many zombies on the field (and the player), none waiting.
  void 开战(int 僵尸数) {
    if (b) b->关闭();
    plat::App::instance().runFrame(帧);
    auto h = std::make_shared<据点>();
    for (int i = 0; i < 僵尸数; ++i) {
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
    b = 打开面板<战斗>(战斗::模板, *资源::单例().战斗父级.get());
    b->初始化(0);
    while (!b->僵尸列表.empty()) b->僵尸单位进入战场();
    散开();
  }
  void 散开() {
    for (int n = 0; n < 战斗::入口数; ++n)
      for (auto& c : b->入口(n).children())
        c->rect().setPosition({rng.实数(60, 1020), rng.实数(700, 2100)});
  }
  int 射击数() const {
    int k = 0;
    for (auto& 层 : b->战场().children())
      for (auto& c : 层->children()) k += c->get<攻击文本>() != nullptr;
    return k;
  }
  // Shots of both sides across the field until there are n in flight.
  void 补满(int n) {
    auto& zs = b->阵营单位(0);
    plat::Vec2 玩家处 = b->槽位(7).rect().position();
    for (int k = 射击数(); k < n && !zs.empty(); ++k) {
      auto shot = plat::Templates::instance().instantiate("预制体/战斗/攻击文本");
      shot->setParent(&b->射击层());
      int 阵营 = k % 2;
      auto* from = zs[static_cast<size_t>(rng.下标(static_cast<int>(zs.size())))].get();
      plat::Vec2 起 = 阵营 == 0 ? from->位置() : 玩家处 + plat::Vec2{rng.实数(-400, 400), 0};
      plat::Vec2 向 = 阵营 == 0 ? 玩家处 : from->位置();
      shot->rect().setPosition(起);
      战斗标签::设射击(*shot, 阵营 == 0 ? "咬" : "箭", 阵营);
      shot->add<攻击文本>()->初始化(*b, 阵营, 1, 500, 3000, 向, 起);
    }
  }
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
  auto& g = plat::Graphics::instance();
  for (auto _ : state) {
    g.beginFrame(plat::App::instance().clearColor);
    plat::Renderer::draw(plat::Scene::current().root(), g);
    g.endFrame();
  }
}
BENCHMARK(战场绘制)->Args({200, 500})->Args({800, 2000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
