#pragma once
// 输入: relays keys to the event center as "按下" / "抬起" (key code argument). Nothing in the
// game listens yet.

#include "core/singleton.h"
#include "platform/device/input.h"

class 输入 : public 继承单例<输入> {
 public:
  bool 开启 = false;
  void 开启检测(bool 是否开启) { 开启 = 是否开启; }
  // Fires "按下" when 键 went down this frame, "抬起" when it went up.
  void 检测键盘按下(plat::KeyCode 键);
};
