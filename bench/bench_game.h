#pragma once
// What the screen benchmarks share: the game booted headless once per program, as the executable
// boots it (every screen registered, the tables read), in a data folder of its own that goes
// with the program, and a fresh survivor that the benchmark shapes and then puts into the one
// save slot before it opens a screen; and the steps the screen benchmarks take around it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game/boot.h"
#include "core/panel_registry.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/app/app.h"
#include "platform/device/graphics.h"
#include "platform/render/render.h"
#include "platform/scene/node.h"
#include "screens/base/main_screen.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/save_data.h"

struct 基准游戏 {
  std::filesystem::path 目录;
  std::shared_ptr<玩家> p;

  // 名 names the data folder; with 每帧绘制 false the frames are stepped without drawing.
  explicit 基准游戏(const std::string& 名, bool 每帧绘制 = true)
      : 目录(std::filesystem::temp_directory_path() / (名 + "_" + std::to_string(::getpid()))) {
    plat::App::Options o;
    o.headless = true;
    o.audio = false;
    o.renderEveryHeadlessFrame = 每帧绘制;
    o.resourceRoots = {HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES};
    o.dataDir = (目录 / "data").string();
    plat::App::instance().init(o);
    启动游戏(false);
    资源::单例().初始化资源();
    p = std::make_shared<玩家>();
    p->初始化();
  }
  ~基准游戏() {
    plat::App::instance().shutdown();
    std::filesystem::remove_all(目录);
  }
  基准游戏(const 基准游戏&) = delete;
  基准游戏& operator=(const 基准游戏&) = delete;

  // The survivor as shaped, in the one save slot the screens read.
  void 入档() {
    auto cd = std::make_shared<存档数据>();
    cd->存档字典.insert("基准", p);
    cd->存档索引 = "基准";
    对局::单例().存档 = cd;
  }

  // The main screen opened on the bottom layer, then 帧数 frames: a list brings one card a frame,
  // and a few frames more cache every text and picture.
  游戏主页* 打开主页(int 帧数) {
    auto* z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    走帧(帧数);
    return z;
  }

  static void 走帧(int 帧数) {
    for (int i = 0; i < 帧数; ++i) plat::App::instance().runFrame(1.0f / 60);
  }

  // One draw of the whole scene, without the frame's other steps.
  static void 绘制() {
    auto& g = plat::Graphics::instance();
    g.beginFrame(plat::App::instance().clearColor);
    plat::Renderer::draw(plat::Scene::current().root(), g);
    g.endFrame();
  }

  // Whether the screen shows what the benchmark measures; if not, it is skipped, saying so.
  static bool 核对(benchmark::State& state, int 有, int 要, const char* 什么) {
    if (有 == 要) return true;
    state.SkipWithError(("the screen shows " + std::to_string(有) + " " + 什么 + ", not " + std::to_string(要)).c_str());
    return false;
  }
};
