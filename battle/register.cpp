#include "battle/register.h"

#include "battle/defeat.h"
#include "core/panel_registry.h"

void 注册战斗界面() {
  面板注册表::登记待建("预制体/战斗/战斗", "战斗");
  面板注册表::登记待建("预制体/战斗/战斗胜利", "战斗胜利");
  面板注册表::登记<战斗失败>(战斗失败::模板, [](战斗失败& p) { p.初始化2(); });
  安装失败面板钩子();
}
