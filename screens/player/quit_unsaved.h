#pragma once
// 未保存退出: asked when the game is told to close while its latest progress could not be
// saved. "再试一次" saves and stays; "仍然退出" closes, losing what is unsaved.

#include <string>

#include "core/panel.h"

class 未保存退出 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/未保存退出";
  static constexpr 界面名 界面名称表[] = {
      {"说明", 名类::文本, "why the progress is unsaved"},
      {"再试一次", 名类::按钮, "saves again and keeps playing"},
      {"仍然退出", 名类::按钮, "closes the game anyway"},
  };
  // True while the question is up: a second quit request then closes the game.
  static inline bool 显示中 = false;

  void 初始化();
  void onDestroy() override;
  void 点击(const std::string& 名称) override;
};
