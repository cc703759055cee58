// The first screen the game opens, booted as the executable boots it.

#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "app/game/boot.h"
#include "core/panel_registry.h"
#include "platform/system/app_services.h"
#include "platform/ui/text.h"
#include "screens/player/start_screen.h"

namespace {

void 启动游戏场景() { 启动游戏(false); }
using 首屏 = 游戏测试基<启动游戏场景>;

// Every button of the start screen's template reaches 点击 and does what it says; the picker
// covers the screen it was opened from.
TEST_F(首屏, 临时首页的按钮各有其事) {
  auto* page = dynamic_cast<临时首页*>(面板注册表::打开(首屏模板, UI::单例().层级(0)));
  ASSERT_NE(page, nullptr);
  驱动.frames(2);
  EXPECT_EQ(驱动.text("画布/底层/临时首页/标题"), "hourfall");
  for (const char* name : {"开始生存", "选择数量", "退出游戏"}) EXPECT_TRUE(page->有对象(name)) << name;

  ASSERT_TRUE(驱动.press("开始生存"));
  EXPECT_EQ(驱动.text("画布/弹层/弹条/弹条/文本"), 临时首页::开始提示);

  ASSERT_TRUE(驱动.press("选择数量"));
  ASSERT_NE(驱动.tryFind("数量面板"), nullptr);
  EXPECT_FALSE(驱动.press("开始生存")) << "the picker's backdrop covers the page";
  EXPECT_EQ(驱动.tryFind("数量面板"), nullptr) << "and a tap on the backdrop closes the picker";
  ASSERT_TRUE(驱动.press("选择数量"));
  ASSERT_TRUE(驱动.press("拉满"));
  EXPECT_EQ(驱动.text("输入框"), std::to_string(临时首页::数量上限));
  ASSERT_TRUE(驱动.press("确定"));
  EXPECT_EQ(驱动.tryFind("数量面板"), nullptr);
  auto toasts = 驱动.find("画布/弹层/弹条").children();
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts.back()->find("文本")->get<plat::Text>()->text, "选择了99个");

  ASSERT_FALSE(plat::AppServices::quitRequested());
  ASSERT_TRUE(驱动.press("退出游戏"));
  EXPECT_TRUE(plat::AppServices::quitRequested());
  plat::AppServices::clearQuit();
}

}  // namespace
