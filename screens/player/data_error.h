#pragma once
// 数据错误: stands in for the front page when a data table was refused at start-up, naming
// the fault (file, line, element, attribute). Nothing can be played on such tables, and no save
// is read or written.

#include <string>

#include "core/panel.h"

class 数据错误 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/数据错误";
  static constexpr 界面名 界面名称表[] = {
      {"详情", 名类::文本, "the refusal as the loader worded it"},
      {"退出游戏", 名类::按钮, "ends the application; hidden in the browser"},
  };

  void 初始化(const std::string& 错误);
  void 点击(const std::string& 名称) override;
};
