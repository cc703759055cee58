#pragma once
// 建筑据点: the card of a building or of the home. "前往探索" drives there and opens the
// interior in the scene area in the list's place; "删除据点" asks, then takes the location off
// the map for good.

#include "screens/base/location_card.h"

class 建筑据点 : public 主页据点父 {
 public:
  static constexpr const char* 背景图片 = "图片/卡牌/据点";
  static constexpr const char* 删除模板 = "预制体/删除据点";

  void 初始化(const std::shared_ptr<据点>& 据点) override;
  void 生成交互按钮();
  void 前往探索();
  void 询问删除();
};
