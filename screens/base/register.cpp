#include "screens/base/register.h"

#include "core/panel_registry.h"
#include "data/context.h"
#include "screens/base/delete_location.h"
#include "screens/base/expedition.h"
#include "screens/base/horde_encounter.h"
#include "screens/base/location_list.h"
#include "screens/base/main_screen.h"
#include "screens/base/rename_location.h"
#include "screens/base/world_map.h"
#include "world/game_in_play.h"
#include "world/player.h"

void 注册基地界面() {
  面板注册表::登记<游戏主页>(游戏主页::模板, [](游戏主页& p) {
    auto 玩家 = 对局::单例().玩家();
    p.初始化(玩家 ? 玩家->地图状态 : 地图状态::城市);
  });
  面板注册表::登记<主页据点>(主页据点::模板, [](主页据点& p) { p.初始化(); });
  // The opener (the building card) hands over what "确定" does.
  面板注册表::登记<删除据点>(删除据点::模板);
  // Openers in other libraries name the location through 对局.操作据点 and hear of the new
  // name through 记录事件::据点已改名.
  面板注册表::登记<据点改名>(据点改名::模板, [](据点改名& p) { p.初始化(对局::单例().操作据点); });
  面板注册表::登记<地图脚本>(地图脚本::模板, [](地图脚本& p) { p.初始化(); });
  // The main screen puts the page into its scene area, on departure or on a load mid-way.
  面板注册表::登记<远行页面>(远行页面::模板, [](远行页面& p) { p.初始化(); });
  // The horde card names the horde through 对局.操作据点 (and its own widget through UI.操作对象).
  面板注册表::登记<遭遇尸潮>(遭遇尸潮::模板, [](遭遇尸潮& p) {
    auto h = 对局::单例().操作据点;
    if (h && (h->类型 == 据点类型::尸潮 || h->类型 == 据点类型::领主尸潮)) p.初始化(h);
  });
}
