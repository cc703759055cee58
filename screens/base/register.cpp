#include "screens/base/register.h"

#include "core/panel_registry.h"
#include "data/context.h"
#include "screens/base/expedition.h"
#include "screens/base/main_screen.h"
#include "screens/base/world_map.h"
#include "world/player.h"

void 注册基地界面() {
  面板注册表::登记<游戏主页>(游戏主页::模板, [](游戏主页& p) {
    auto 玩家 = 资源::单例().玩家();
    p.初始化(玩家 ? 玩家->地图状态 : 0);
  });
  面板注册表::登记待建("预制体/主页/主页据点", "据点列表");
  面板注册表::登记待建("预制体/删除据点", "删除据点");
  面板注册表::登记待建("预制体/主页/据点改名", "据点改名");
  面板注册表::登记<地图脚本>(地图脚本::模板, [](地图脚本& p) { p.初始化(); });
  // The main screen puts the page into its scene area, on departure or on a load mid-way.
  面板注册表::登记<远行页面>(远行页面::模板, [](远行页面& p) { p.初始化(); });
  面板注册表::登记待建("预制体/遭遇尸潮", "遭遇尸潮");
}
