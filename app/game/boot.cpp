#include "app/game/boot.h"

#include "battle/register.h"
#include "core/boot.h"
#include "core/panel_registry.h"
#include "core/ui.h"
#include "data/context.h"
#include "save/store.h"
#include "screens/base/register.h"
#include "screens/location/register.h"
#include "screens/player/register.h"
#include "world/game_in_play.h"
#include "world/save_status.h"
#include "platform/base/app_services.h"
#include "platform/base/log.h"
#include "screens/player/quit_unsaved.h"
#include "screens/player/save_notice.h"

void 注册全部界面() {
  注册核心界面();
  注册战斗界面();
  注册基地界面();
  注册据点界面();
  注册玩家界面();
}

void 启动游戏(bool 打开首屏) {
  注册全部界面();
  // The save store answers the tables' request for save data and the world's save requests.
  安装存档钩子();
  启动核心场景();
  // Over every screen, under the toasts.
  面板注册表::打开(存档提示条::模板, UI::单例().层级(4));
  if (auto* host = UI::单例().层级(4).find("弹条")) host->setAsLastSibling();
  // Closing with unsaved progress asks first (the window's close box, 退出游戏); asked again
  // while the question is up, it closes.
  plat::AppServices::setQuitGuard([] {
    const auto& s = 存档状况::单例();
    if (!s.写入失败 || !s.有未保存进度 || 未保存退出::显示中) return true;
    if (!面板注册表::打开(未保存退出::模板, UI::单例().层级(3))) return true;
    return false;
  });
  if (打开首屏) 面板注册表::打开(首屏模板, UI::单例().层级(0));
}

void 结束游戏() {
  plat::AppServices::setQuitGuard({});
  if (!对局::单例().存档 || !存档::已创建()) return;
  存档::单例().立即保存();
  // The window is still there in a windowed run; a headless one says it on stderr.
  const auto& s = 存档状况::单例();
  if (s.写入失败 && s.有未保存进度)
    plat::Log::error("the latest progress could not be saved at exit: " + s.失败原因);
}
