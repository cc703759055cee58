#pragma once
// 游戏主页: the frame of a running game. The survival HUD (time survived, life, stamina, hunger,
// water), the vehicle box with its repair button, the four big buttons (character, backpack,
// map, settings) and the scene area, which holds exactly one content panel: the location
// list, the interior of the current location or the expedition page.
//
// It holds no game state: every number it shows is read from the current player when an event
// says it changed, and every button calls a world operation. While it is open it publishes
// itself and its attachment points in UI (主页, 战斗父级, 背包父级, 场景父级, 顶级父级).
//
// Events it listens to (from the first frame until it is destroyed):
//   记录事件 (world/notices.h) 时间已变 生命已变 疲劳已变 饥饿已变 水分已变 载具已变 背包已变
//   "生成道具图标"  (std::shared_ptr<道具> 道具, plat::NodeRef 起点, int 显示数量)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/panel.h"
#include "data/item.h"
#include "world/location.h"

class 游戏主页 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/主页/主城页面";
  static constexpr 界面名 界面名称表[] = {
      {"生存时间", 名类::文本, "time survived, days and hours"},
      {"生命条", 名类::图片, "life as a filled bar"},
      {"生命文本", 名类::文本, "life and its maximum"},
      {"疲劳条", 名类::图片, "stamina as a filled bar"},
      {"疲劳文本", 名类::文本, "stamina and its maximum"},
      {"饥饿条", 名类::图片, "food as a filled bar"},
      {"饥饿文本", 名类::文本, "food and its maximum"},
      {"水分条", 名类::图片, "water as a filled bar"},
      {"水分文本", 名类::文本, "water and its maximum"},
      {"载具文本", 名类::文本, "the vehicle: name, speed, ram, durability, load, fuel use"},
      {"修理零件", 名类::文本, "vehicle parts the next repair spends"},
      {"修理按钮", 名类::按钮, "repairs the vehicle with parts from the backpack"},
      {"修理区", 名类::节点, "the repair cost and button, hidden without a vehicle"},
      {"无载具提示", 名类::节点, "says so while the player has no vehicle"},
      {"设置", 名类::按钮, "opens the settings"},
      {"角色", 名类::按钮, "opens the party roster"},
      {"背包", 名类::按钮, "opens the backpack; flying item icons land on it"},
      {"地图", 名类::按钮, "opens the world map"},
      {"战斗", 名类::节点, "layer over the whole screen for battles and their outcome panels"},
      {"场景", 名类::节点, "the scene area holding the one content panel"},
  };
  static constexpr const char* 图标模板 = "预制体/移动图标/图标";
  static constexpr const char* 据点列表模板 = "预制体/主页/主页据点";
  static constexpr const char* 据点内模板 = "预制体/主页/据点内面板";
  static constexpr const char* 远行模板 = "预制体/主页/远行页面";
  // The content panel leaves room for the HUD above and the vehicle box and buttons below.
  static constexpr plat::Vec2 场景左下{50, 660};
  static constexpr plat::Vec2 场景右上{-50, -360};
  // While saves fail, the strip that says so stands between the gauges and the scene: the
  // scene area moves down by this much to make room for it.
  static constexpr float 存档提示带高 = 230;

  int32_t 修理零件需要数量 = 0;

  // 状态: the player's 地图状态 (地图状态::城市 for a new game). Draws the HUD, fills the scene
  // area and, when the loaded survivor is already dead, opens the defeat panel once.
  void 初始化(int32_t 状态);
  // The road on 地图状态::路上; in a city the location list, or the interior while inside one.
  void 初始化场景元素(int32_t 状态);
  // Puts the registered panel of 模板 into the scene area with the HUD's margins.
  面板* 加载场景(const std::string& 模板, std::function<void(面板*)> 完成 = {});

  void 点击(const std::string& 名称) override;
  void 打开设置面板();
  void 打开角色弹窗();
  void 打开背包();
  void 打开地图();

  void 更新生存时间UI();
  void 更新生命UI();
  void 更新疲劳UI();
  void 更新饥饿UI();
  void 更新水分UI();
  void 更新载具UI();
  void 创建道具(const std::shared_ptr<道具>& d, const plat::NodeRef& ot, const int& v);

  void onStart() override;
  void 让出存档提示带();

 private:
  template <class F>
  void 各监听(F&& f);
  void 发布上下文();
  void 清空场景();
  plat::Node& 上层();  // where full-screen panels go: the screen's parent
  void 显示属性(const char* 条, const char* 文本, const char* 格式, int32_t s, int32_t m);
};
