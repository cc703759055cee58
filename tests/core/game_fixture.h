#pragma once
// The game booted headless once per test program, as the executable boots it (boot behaviour,
// toast host on "弹层"), with the software renderer so screenshots work. Tests put their own
// nodes on a layer and take them away again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/boot.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "platform/app/app.h"
#include "platform/app/driver.h"
#include "platform/device/input.h"
#include "platform/scene/node.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"

// 启动: how the scene is booted (core alone, or the whole game for screen tests).
template <void (*启动)()>
class 游戏测试基 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    数据目录 = std::filesystem::temp_directory_path() / ("hf_core_screen_" + std::to_string(::getpid()));
    plat::App::Options o;
    o.headless = true;
    o.resourceRoots = {HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES};
    o.dataDir = 数据目录.string();
    plat::App::instance().init(o);
    // Each suite of the program boots afresh, as a new process would.
    plat::Scene::current().reset();
    启动();
  }
  static void TearDownTestSuite() {
    plat::Scene::current().reset();
    plat::App::instance().shutdown();
    std::filesystem::remove_all(数据目录);
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) UI::单例().层级(i).destroyChildren();
    if (auto* toasts = UI::单例().层级(4).find("弹条")) toasts->destroyChildren();
    plat::UiEvents::instance().setSelected(nullptr);
    驱动.frames(1);
  }

  // The toasts on screen, oldest first; and a clean slate before the next step's toasts.
  std::vector<std::string> 当前弹条() const {
    std::vector<std::string> out;
    if (auto* host = 驱动.tryFind("画布/弹层/弹条"))
      for (const auto& t : host->children())
        if (auto* line = t->find("文本")) out.push_back(line->get<plat::Text>()->text);
    return out;
  }
  void 清弹条() {
    UI::单例().层级(4).find("弹条")->destroyChildren();
    驱动.frames(1);
  }

  // Where tests leave their screenshots for people to look at: <build>/screenshots/.
  static std::filesystem::path 截图(const std::string& name) {
    auto dir = std::filesystem::path(HF_GENERATED_RESOURCES).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / name;
  }

  static inline std::filesystem::path 数据目录;
  plat::Driver 驱动;
};

using 游戏测试 = 游戏测试基<启动核心场景>;
