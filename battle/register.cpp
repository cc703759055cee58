#include "battle/register.h"

#include "battle/defeat.h"
#include "battle/victory.h"
#include "core/panel_registry.h"

void 注册战斗界面() {
  面板注册表::登记待建("预制体/战斗/战斗", "战斗");
  // 方式 "1" or "2" is the victory code of a battle; without one the panel only shows the last
  // battle's spoils and fires nothing, so an opener that calls 初始化2 itself fires it once.
  面板注册表::登记<战斗胜利>(战斗胜利::模板, [](战斗胜利& p, const std::string& 方式) {
    if (方式 == "1" || 方式 == "2") {
      p.初始化2(方式 == "1" ? 1 : 2);
    } else {
      p.初始化战斗展示();
    }
  });
  面板注册表::登记<战斗失败>(战斗失败::模板, [](战斗失败& p) { p.初始化2(); });
  安装失败面板钩子();
}
