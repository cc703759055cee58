#pragma once
// 待建页面: the one placeholder for a screen that is not built yet. A screen whose neighbour
// is missing still opens something the player can read and leave, never nothing at all. The
// registry opens it for every template registered with 面板注册表::登记待建; the entry goes when
// the real screen lands.

#include <string>

#include "core/panel.h"

class 待建页面 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/通用/待建页面";
  static constexpr 界面名 界面名称表[] = {
      {"界面名", 名类::文本, "which screen this stands in for"},
      {"返回", 名类::按钮, "closes the placeholder"},
  };

  // Shows 界面 (a player-facing screen name, e.g. "背包") as the missing screen.
  void 初始化(const std::string& 界面);
  const std::string& 界面() const { return 界面_; }

  void 点击(const std::string& 名称) override;

 private:
  std::string 界面_;
};
