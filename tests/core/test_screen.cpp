// Boots the game headless as the executable does, raises toasts and looks at the picture.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include "core/events.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "core/widgets.h"
#include "game_fixture.h"
#include "platform/base/app_services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"

namespace {

using 启动画面 = 游戏测试;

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
  // A press low on the screen: the toasts go high, below the HUD, clear of what was pressed.
  plat::UiEvents::instance().pointerMove({540, 300});
  事件::单例().触发事件("弹条", "负重已满");
  事件::单例().触发事件("弹条", "材料不足");
  驱动.frames(2);
  auto& host = 驱动.find("画布/弹层/弹条");
  ASSERT_EQ(host.childCount(), 2);
  EXPECT_EQ(驱动.text("画布/弹层/弹条/弹条/文本"), "负重已满");

  const auto png = 截图("core_toasts.png");
  驱动.screenshot(png);
  ASSERT_TRUE(std::filesystem::exists(png));
  // Both toasts stack under the HUD's room, the label sits at the lower right.
  EXPECT_GT(非背景像素(png, {240, static_cast<int>(弹条::上边距), 600, 280}), 2000);
  EXPECT_GT(非背景像素(png, {700, 2270, 380, 70}), 200);
  EXPECT_LT(非背景像素(png, {0, 0, 1080, 390}), 50);     // nothing else on screen
  EXPECT_LT(非背景像素(png, {0, 700, 1080, 1500}), 50);  // least of all where the press was

  驱动.seconds(2.6f);
  EXPECT_EQ(host.childCount(), 0);

  // A press high up: the next toast stands above the vehicle box's room instead.
  plat::UiEvents::instance().pointerMove({540, 2000});
  事件::单例().触发事件("弹条", "材料不足");
  驱动.frames(2);
  驱动.screenshot(png);
  EXPECT_GT(非背景像素(png, {240, 2340 - static_cast<int>(弹条::下边距) - 132, 600, 132}), 1000);
  EXPECT_LT(非背景像素(png, {0, 0, 1080, 1400}), 50);
}

}  // namespace

namespace {

// Escape (a phone's back key) presses the topmost screen's back button; a topmost screen
// without one keeps the key from closing what lies under it.
class 无返回面板 : public 面板 {
 public:
  static constexpr 界面名 界面名称表[] = {{"文本", 名类::文本, "the toast's line"}};
};

TEST_F(启动画面, 返回键关闭最上层的面板_没有返回按钮的最上层挡住它) {
  constexpr int 退出键 = 27;  // SDLK_ESCAPE
  auto 占位 = 面板注册表::打开(待建页面::模板, UI::单例().层级(1))->node().ref();
  auto 选数 = 打开面板<操作数量>(操作数量::模板, UI::单例().层级(1))->node().ref();
  驱动.frames(1);
  驱动.key(退出键);
  EXPECT_FALSE(选数.alive()) << "the picker is on top: its 取消 is pressed";
  EXPECT_TRUE(占位.alive());

  auto 挡 = 打开面板<无返回面板>("预制体/弹条", UI::单例().层级(1))->node().ref();
  驱动.frames(1);
  驱动.key(退出键);
  EXPECT_TRUE(占位.alive()) << "a topmost screen without a back button keeps the key";
  挡->destroy();
  驱动.frames(1);
  驱动.key(退出键);
  EXPECT_FALSE(占位.alive());
}

}  // namespace
