#pragma once
// 存档提示条: the strip over every screen while saves fail, saying why in plain words; "重试"
// asks for a save at once. It hides itself when a save gets through.

#include <string>

#include "core/panel.h"

class 存档提示条 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/存档提示条";
  static constexpr 界面名 界面名称表[] = {
      {"条", 名类::节点, "the strip, shown while saves fail"},
      {"文本", 名类::文本, "what failed, in plain words"},
      {"重试", 名类::按钮, "tries to save again now"},
  };

  void onStart() override;
  void 点击(const std::string& 名称) override;
  void 刷新();
  bool 接返回键() const override { return false; }
};
