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
  if (打开首屏) 面板注册表::打开(首屏模板, UI::单例().层级(0));
}

void 结束游戏() {
  if (!对局::单例().存档 || !存档::已创建()) return;
  存档::单例().立即保存();
}
