#include "battle/register.h"

#include <charconv>

#include "battle/battle.h"
#include "battle/defeat.h"
#include "battle/victory.h"
#include "core/panel_registry.h"

void 注册战斗界面() {
  // 方式 names the battle kind ("0" horde, "1" floor zombies, "2" floor survivors); 开始战斗
  // (battle/open.h) is the way in for the game itself.
  面板注册表::登记<战斗>(战斗::模板, [](战斗& p, const std::string& 方式) {
    int32_t 类型 = 0;
    std::from_chars(方式.data(), 方式.data() + 方式.size(), 类型);
    p.初始化(类型);
  });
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
