#include "screens/player/register.h"

#include "core/panel_registry.h"
#include "screens/player/backpack.h"
#include "screens/player/character_sheet.h"
#include "screens/player/data_error.h"
#include "screens/player/front_page.h"
#include "screens/player/load_report.h"
#include "screens/player/new_game.h"
#include "screens/player/quit_unsaved.h"
#include "screens/player/save_notice.h"
#include "screens/player/save_select.h"
#include "screens/player/settings.h"

void 注册玩家界面() {
  面板注册表::登记<首页>(首页::模板);
  面板注册表::登记<新建游戏>(新建游戏::模板, [](新建游戏& p) { p.初始化(); });
  面板注册表::登记<选择存档>(选择存档::模板, [](选择存档& p) { p.初始化(); });
  // "" from the main screen; "武器" or "防具" from a battle: equipment mode.
  面板注册表::登记<背包>(背包::模板, [](背包& p, const std::string& 方式) {
    if (方式.empty()) p.初始化();
    else p.初始化(方式);
  });
  面板注册表::登记<玩家属性>(玩家属性::模板, [](玩家属性& p) { p.初始化(); });
  // What the main screen's "设置" asks of the page it opens: both volumes shown, countdown on.
  面板注册表::登记<设置>(设置::模板, [](设置& p) { p.初始化(); });
  面板注册表::登记<存档提示条>(存档提示条::模板);
  面板注册表::登记<数据错误>(数据错误::模板, [](数据错误& p, const std::string& 错误) { p.初始化(错误); });
  面板注册表::登记<读档提示>(读档提示::模板, [](读档提示& p) { p.初始化(); });
  面板注册表::登记<未保存退出>(未保存退出::模板, [](未保存退出& p) { p.初始化(); });
}
