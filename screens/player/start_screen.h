#pragma once
// 临时首页: the start screen the game shows until its real front page exists. It proves the
// framework end to end: boot's version label, the toast host, a template with buttons routed
// through 点击, and the quantity picker opened beside it.

#include <string>

#include "core/panel.h"

class 临时首页 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/临时首页";
  static constexpr 界面名 界面名称表[] = {
      {"开始生存", 名类::按钮, "the way into a new life (a notice until new games open)"},
      {"选择数量", 名类::按钮, "opens the quantity picker beside the page"},
      {"退出游戏", 名类::按钮, "ends the game"},
  };
  static constexpr const char* 开始提示 = "新的生存即将开放，敬请期待";
  static constexpr int 数量上限 = 99;

  void 点击(const std::string& 名称) override;

 private:
  void 打开数量面板();
};
