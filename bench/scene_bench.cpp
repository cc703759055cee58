// The cost of a frame and of opening a screen: one headless frame (layout and software render)
// of a 2,000-node wall of cards, and instantiating a 200-node template. The trees are
// templates written for the run into a scratch resource folder, in front of the game's own
// resources (style sheet, frames, font).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/format.h"
#include "core/panel.h"
#include "platform/app/app.h"
#include "platform/device/graphics.h"
#include "platform/ui/layout.h"
#include "platform/scene/node.h"
#include "platform/render/render.h"
#include "platform/base/resources.h"
#include "platform/templates/templates.h"
#include "platform/ui/text.h"

namespace {

// One card: frame, icon, name, count, progress bar, button with label and a row of pips —
// 9 nodes and the pips.
std::string 卡片(int i, int 点数) {
  std::string s = 格式化(
      "<node name=\"卡{0}\">\n"
      "  <image style=\"卡牌框\"/>\n"
      "  <node name=\"图标\" anchors=\"top\" pos=\"0,-44\" size=\"60,60\"><image color=\"良好\" cornerRadius=\"12\"/></node>\n"
      "  <node name=\"名称\" anchors=\"top-stretch\" pivot=\"0.5,1\" pos=\"0,-76\" size=\"-12,32\">"
      "<text style=\"小字居中\" fontSize=\"24\">物资{0}</text></node>\n"
      "  <node name=\"数量\" anchors=\"top-stretch\" pivot=\"0.5,1\" pos=\"0,-108\" size=\"-16,26\">"
      "<text style=\"数值\" fontSize=\"26\">{0}</text></node>\n"
      "  <node name=\"进度底\" anchors=\"bottom-stretch\" pivot=\"0.5,0\" pos=\"0,76\" size=\"-16,14\">\n"
      "    <image style=\"进度条底\"/>\n"
      "    <node name=\"进度\" anchors=\"stretch\"><image style=\"进度条\" fillAmount=\"0.6\"/></node>\n"
      "  </node>\n"
      "  <node name=\"使用\" anchors=\"bottom-stretch\" pivot=\"0.5,0\" pos=\"0,22\" size=\"-16,48\">\n"
      "    <image style=\"主按钮\"/>\n"
      "    <button/>\n"
      "    <node name=\"文字\" anchors=\"stretch\"><text style=\"按钮文字\" fontSize=\"24\">使用</text></node>\n"
      "  </node>\n"
      "  <node name=\"星级\" anchors=\"bottom-stretch\" pivot=\"0.5,0\" pos=\"0,6\" size=\"-16,10\">\n"
      "    <hlayout spacing=\"2\" childAlignment=\"MiddleCenter\" expandWidth=\"false\"/>\n",
      i);
  for (int k = 0; k < 点数; ++k)
    s += 格式化("    <node name=\"星{0}\" size=\"6,6\"><image color=\"强调\"/></node>\n", k);
  return s + "  </node>\n</node>\n";
}

// `cards` cards in a grid; the first has one pip fewer, so the tree holds exactly
// 20 × cards nodes with its root.
std::string 卡片墙(const std::string& root, int cards) {
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<template>\n<node name=\"" + root + "\" anchors=\"stretch\">\n"
                  "<grid cellSize=\"104,228\" spacing=\"4,4\" padding=\"6\" constraint=\"FixedColumnCount\" constraintCount=\"10\"/>\n";
  for (int i = 0; i < cards; ++i) s += 卡片(i, i == 0 ? 10 : 11);
  return s + "</node>\n</template>\n";
}

int 节点数(const plat::Node& n) {
  int count = 1;
  for (auto& c : n.children()) count += 节点数(*c);
  return count;
}

// The headless app and the scratch templates, made once for the whole run.
struct 环境 {
  std::filesystem::path 目录;
  环境() {
    目录 = std::filesystem::temp_directory_path() / ("hf_scene_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(目录 / "预制体" / "基准");
    std::ofstream(目录 / "预制体" / "基准" / "两千节点.xml") << 卡片墙("两千节点", 100);
    std::ofstream(目录 / "预制体" / "基准" / "两百节点.xml") << 卡片墙("两百节点", 10);
    plat::App::Options o;
    o.headless = true;
    o.audio = false;
    o.resourceRoots = {目录.string(), HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES};
    o.dataDir = (目录 / "data").string();
    plat::App::instance().init(o);
  }
  ~环境() {
    plat::App::instance().shutdown();
    std::filesystem::remove_all(目录);
  }
  static 环境& 一个() {
    static 环境 e;
    return e;
  }
};

// The wall of cards in the scene, drawn once so every text and picture is cached.
plat::Node& 放上墙() {
  环境::一个();
  plat::Scene::current().reset();
  auto wall = plat::Templates::instance().instantiate("预制体/基准/两千节点");
  wall->setParent(nullptr);
  wall->rect().stretch();
  plat::App::instance().runFrame(1.0f / 60);
  return *wall;
}

bool 核对(benchmark::State& state, const plat::Node& n, int want) {
  if (节点数(n) == want) return true;
  state.SkipWithError(("the tree holds " + std::to_string(节点数(n)) + " nodes, not " + std::to_string(want)).c_str());
  return false;
}

void BM_一帧_两千节点(benchmark::State& state) {
  plat::Node& wall = 放上墙();
  if (!核对(state, wall, 2000)) return;
  for (auto _ : state) plat::App::instance().runFrame(1.0f / 60);
  state.counters["nodes"] = 2000;
}
BENCHMARK(BM_一帧_两千节点)->Unit(benchmark::kMillisecond);

// The same frame while every card's count changes, so a hundred labels are shaped and
// rasterised again each frame.
void BM_一帧_两千节点_百个数字在变(benchmark::State& state) {
  plat::Node& wall = 放上墙();
  if (!核对(state, wall, 2000)) return;
  std::vector<plat::Text*> counts;
  for (auto& card : wall.children()) counts.push_back(card->find("数量")->get<plat::Text>());
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i]->setText(std::to_string(tick * 100 + int(i)));
    plat::App::instance().runFrame(1.0f / 60);
  }
}
BENCHMARK(BM_一帧_两千节点_百个数字在变)->Unit(benchmark::kMillisecond);

// The two halves of the frame above, apart.
void BM_布局_两千节点(benchmark::State& state) {
  plat::Node& wall = 放上墙();
  if (!核对(state, wall, 2000)) return;
  for (auto _ : state) plat::Layout::run();
}
BENCHMARK(BM_布局_两千节点)->Unit(benchmark::kMillisecond);

void BM_绘制_两千节点(benchmark::State& state) {
  plat::Node& wall = 放上墙();
  if (!核对(state, wall, 2000)) return;
  auto& g = plat::Graphics::instance();
  for (auto _ : state) {
    g.beginFrame(plat::App::instance().clearColor);
    plat::Renderer::draw(plat::Scene::current().root(), g);
    g.endFrame();
  }
}
BENCHMARK(BM_绘制_两千节点)->Unit(benchmark::kMillisecond);

// A fresh instance per screen opening, from the parsed (cached) template; freeing the
// instance is left out of the time.
void BM_实例化_两百节点模板(benchmark::State& state) {
  环境::一个();
  auto& t = plat::Templates::instance();
  if (!核对(state, *t.instantiate("预制体/基准/两百节点"), 200)) return;
  for (auto _ : state) {
    auto n = t.instantiate("预制体/基准/两百节点");
    benchmark::DoNotOptimize(n.get());
    state.PauseTiming();
    n.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_实例化_两百节点模板)->Unit(benchmark::kMicrosecond);

// The first opening of a screen: reading and checking the file as well.
void BM_读取并实例化_两百节点模板(benchmark::State& state) {
  环境::一个();
  auto& t = plat::Templates::instance();
  for (auto _ : state) {
    t.clearCache();
    auto n = t.instantiate("预制体/基准/两百节点");
    benchmark::DoNotOptimize(n.get());
    state.PauseTiming();
    n.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_读取并实例化_两百节点模板)->Unit(benchmark::kMicrosecond);

// Opening it as a screen: instance under a layer plus the panel's name index.
struct 基准面板 : 面板 {
  static constexpr 界面名 界面名称表[] = {{"两百节点", 名类::节点, "the wall itself"}};
};
void BM_打开面板_两百节点(benchmark::State& state) {
  环境::一个();
  plat::Scene::current().reset();
  auto parent = plat::Node::create("层");
  parent->setParent(nullptr);
  parent->rect().stretch();
  for (auto _ : state) {
    auto* p = 打开面板<基准面板>("预制体/基准/两百节点", *parent);
    benchmark::DoNotOptimize(p);
    state.PauseTiming();
    parent->destroyChildren();
    plat::Scene::current().flushDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_打开面板_两百节点)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
