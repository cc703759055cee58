/*
 * Turns a key's state into events, "按下" before "抬起" when both hold.
 */
#include "core/input.h"

#include "core/events.h"

void 输入::检测键盘按下(plat::KeyCode 键) {
  const auto& in = plat::InputState::instance();
  if (in.keyDown(键)) 事件::单例().触发事件("按下", 键);
  if (in.keyUp(键)) 事件::单例().触发事件("抬起", 键);
}
