#include "screens/player/register.h"

#include "core/panel_registry.h"
#include "screens/player/settings.h"
#include "screens/player/start_screen.h"

void 注册玩家界面() {
  面板注册表::登记<临时首页>(临时首页::模板);
  面板注册表::登记待建("预制体/新建角色/创建角色页面", "新建角色");
  面板注册表::登记待建("预制体/继续游戏/继续游戏", "继续游戏");
  面板注册表::登记待建("预制体/背包/背包", "背包");
  面板注册表::登记待建("预制体/角色属性/玩家属性", "角色属性");
  // What the main screen's "设置" asks of the page it opens: both volumes shown, countdown on.
  面板注册表::登记<设置>(设置::模板, [](设置& p) { p.初始化(); });
}
