#pragma once
// 地图脚本: the world map over the main screen. Eight cities, open ones bright and closed ones
// greyed with what opens them; a tap on an open city shows its details box (the base hours struck through, the
// hours at this vehicle's speed, the boss hint, and what the player leaves behind), and
// "出发" sets out: the expedition page takes the scene area and this panel closes.

#include <cstdint>
#include <string>

#include "core/panel.h"

class 地图脚本 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/地图/地图";
  static constexpr 界面名 界面名称表[] = {
      {"城市区", 名类::节点, "the scrolling road the cities stand on"},
      {"0", 名类::按钮, "city 0; its children 名称, 车程, 锁 and 当前 are reached through it"},
      {"1", 名类::按钮, "city 1"},
      {"2", 名类::按钮, "city 2"},
      {"3", 名类::按钮, "city 3"},
      {"4", 名类::按钮, "city 4"},
      {"5", 名类::按钮, "city 5"},
      {"6", 名类::按钮, "city 6"},
      {"7", 名类::按钮, "city 7"},
      {"地图详情", 名类::节点, "the details box of the city picked"},
      {"地图名称", 名类::文本, "the city's name"},
      {"划掉小时", 名类::文本, "the drive at speed 1, struck through"},
      {"当前小时", 名类::文本, "the drive at the current vehicle's speed"},
      {"解锁文本", 名类::文本, "the boss hint, or empty"},
      {"出发", 名类::按钮, "sets out for the city picked"},
      {"取消", 名类::按钮, "hides the details box"},
      {"关闭按钮", 名类::按钮, "back to the main screen"},
  };
  static constexpr const char* 远行模板 = "预制体/主页/远行页面";
  static constexpr const char* 远行音乐 = "游戏配乐/远行页面背景音乐";
  static constexpr const char* 解锁提示 = "击败boss解锁下一等级城市";
  // A closed city's card says what opens it, in place of the drive.
  static constexpr const char* 待击败领主提示 = "击败领主后开放";
  static constexpr const char* 待前一城提示 = "前一座城开放后";

  int32_t 地图索引 = 0;   // the city picked
  int32_t 剩余路程 = 0;   // its drive in hours at the current speed

  void 初始化();
  void 更新地图UI();
  void 打开地图详情面板();
  void 点击(const std::string& 名称) override;
  // Escape closes the details box first, then the map.
  std::string 返回按钮() const override;

 private:
  bool 详情打开() const;
  void 隐藏详情();
  void 出发();
};
