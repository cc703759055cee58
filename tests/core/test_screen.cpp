// Boots the game headless as the executable does, raises toasts and looks at the picture.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/boot.h"
#include "core/events.h"
#include "core/script.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "platform/app.h"
#include "platform/app_services.h"
#include "platform/driver.h"
#include "platform/text.h"

namespace {

class 启动画面 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    数据目录 = std::filesystem::temp_directory_path() / ("hf_core_screen_" + std::to_string(::getpid()));
    plat::App::Options o;
    o.headless = true;
    o.resourceRoots = {HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES};
    o.dataDir = 数据目录.string();
    plat::App::instance().init(o);
    auto boot = plat::Node::create("初始化游戏");
    boot->setParent(nullptr);
    boot->add<初始化游戏>();
    弹条::创建容器(UI::单例().层级(4))->node().setAsFirstSibling();
  }
  static void TearDownTestSuite() {
    plat::App::instance().shutdown();
    std::filesystem::remove_all(数据目录);
  }
  static inline std::filesystem::path 数据目录;
  plat::Driver 驱动;
};

// Pixels inside `r` (canvas units, y down) that differ clearly from the background.
int 非背景像素(const std::filesystem::path& png, SDL_Rect r) {
  SDL_Surface* raw = IMG_Load(png.string().c_str());
  if (!raw) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int count = 0;
  for (int y = r.y; y < r.y + r.h && y < s->h; ++y)
    for (int x = r.x; x < r.x + r.w && x < s->w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      if (std::abs(p[0] - 0x16) + std::abs(p[1] - 0x18) + std::abs(p[2] - 0x1b) > 60) ++count;
    }
  SDL_FreeSurface(s);
  return count;
}

TEST_F(启动画面, 弹条与版本标签出现在画面上) {
  驱动.frames(2);
  事件::单例().触发事件("弹条", "负重已满");
  事件::单例().触发事件("弹条", "材料不足");
  驱动.frames(2);
  auto& host = 驱动.find("画布/弹层/弹条");
  ASSERT_EQ(host.childCount(), 2);
  EXPECT_EQ(驱动.text("画布/弹层/弹条/弹条/文本"), "负重已满");

  const auto png = std::filesystem::path(HF_GENERATED_RESOURCES).parent_path() / "screens" / "core_toasts.png";
  std::filesystem::create_directories(png.parent_path());
  驱动.screenshot(png);
  ASSERT_TRUE(std::filesystem::exists(png));
  // Both toasts stack around the middle of the screen, the label sits at the lower right.
  EXPECT_GT(非背景像素(png, {240, 1000, 600, 340}), 2000);
  EXPECT_GT(非背景像素(png, {700, 2270, 380, 70}), 200);
  EXPECT_LT(非背景像素(png, {0, 0, 1080, 600}), 50);  // nothing else on screen

  驱动.seconds(2.6f);
  EXPECT_EQ(host.childCount(), 0);
}

TEST_F(启动画面, 脚本在第一个失败的期望处停下并报告行号) {
  驱动.frames(40);
  std::stringstream script(
      "# 版本标签\n"
      "frames 1\n"
      "expect exists 版本信息 true\n"
      "expect text 没有这个节点 x\n"
      "frames 1\n");
  std::stringstream out;
  脚本解释器 interp(驱动, out);
  EXPECT_EQ(interp.运行(script, "t.txt"), 4);
  EXPECT_NE(out.str().find("t.txt:4:"), std::string::npos) << out.str();

  std::stringstream good("frames 2\nexpect text 版本信息 版本v" + plat::AppServices::versionText() + "　FPS:60\n");
  std::stringstream out2;
  脚本解释器 interp2(驱动, out2);
  EXPECT_EQ(interp2.运行(good, "good.txt"), 0) << out2.str();

  std::stringstream bad("frobnicate\n");
  EXPECT_EQ(interp2.运行(bad, "bad.txt"), 1);
  std::stringstream wrong("expect text 版本信息 别的\n");
  EXPECT_EQ(interp2.运行(wrong, "w.txt"), 1);
}

}  // namespace
