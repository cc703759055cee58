#include "screens/location/register.h"

#include "core/panel_registry.h"
#include "screens/location/barter.h"
#include "screens/location/interior.h"
#include "screens/location/roster.h"

void 注册据点界面() {
  // The main screen and the building cards put the page into the scene area; it reads the
  // player's current location itself.
  面板注册表::登记<据点内页面>(据点内页面::模板, [](据点内页面& p) { p.初始化(); });
  // The survivor card (or the roster) that opens it starts it with 交易初始化 / 送礼初始化.
  面板注册表::登记<交易>(交易::模板);
  面板注册表::登记<玩家弹窗>(玩家弹窗::模板, [](玩家弹窗& p) { p.初始化npc列表(); });
}
