#pragma once
// What the screen benchmarks share: the game booted headless once per program, as the executable
// boots it (every screen registered, the tables read), in a data folder of its own that goes
// with the program, and a fresh survivor that the benchmark shapes and then puts into the one
// save slot before it opens a screen.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game/boot.h"
#include "data/context.h"
#include "platform/system/app.h"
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
};
