#pragma once
// 载具据点: the card of a parked vehicle. "替换" takes it (the old vehicle stays here, and the
// card shows that one); "拆卸" turns it into vehicle parts that fly into the backpack.

#include "screens/base/location_card.h"

class 载具据点 : public 主页据点父 {
 public:
  void 初始化(const std::shared_ptr<据点>& 据点) override;
  void 生成交互按钮();
  void 替换();
  void 拆卸();
};
