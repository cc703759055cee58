#include "screens/location/register.h"

#include "core/panel_registry.h"
#include "screens/location/interior.h"

void 注册据点界面() {
  // The main screen and the building cards put the page into the scene area; it reads the
  // player's current location itself.
  面板注册表::登记<据点内页面>(据点内页面::模板, [](据点内页面& p) { p.初始化(); });
  面板注册表::登记待建("预制体/交易/交易", "交易");
  面板注册表::登记待建("预制体/玩家弹窗", "队伍");
}
