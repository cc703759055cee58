#include "screens/location/register.h"

#include "core/panel_registry.h"

void 注册据点界面() {
  面板注册表::登记待建("预制体/主页/据点内面板", "据点内部");
  面板注册表::登记待建("预制体/交易/交易", "交易");
  面板注册表::登记待建("预制体/玩家弹窗", "队伍");
}
