#pragma once
// 僵尸据点: the card of a zombie horde, with or without a lord. "前往消灭" opens the encounter
// over the screen; "绕过尸潮" drives the detour and the horde leaves the map (a lord may come
// back later).

#include "screens/base/location_card.h"

class 僵尸据点 : public 主页据点父 {
 public:
  static constexpr const char* 遭遇模板 = "预制体/遭遇尸潮";

  void 初始化(const std::shared_ptr<据点>& 据点) override;
  void 生成交互按钮();
  void 前往消灭();
  void 绕过尸潮();
};
