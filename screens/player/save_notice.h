#pragma once
// 存档提示条: the strip over every screen while saves fail, saying why in plain words; "重试"
// asks for a save at once. It hides itself when a save gets through. On the main screen it
// stands in the band the screen leaves free below its gauges, so it covers none of them; over
// other screens it shrinks to one line between the top corners.

#include <string>

#include "core/panel.h"

class 存档提示条 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/存档提示条";
  static constexpr 界面名 界面名称表[] = {
      {"条", 名类::节点, "the strip, shown while saves fail"},
      {"图标", 名类::节点, "the warning mark, on the whole strip only"},
      {"文本", 名类::文本, "what failed, in plain words"},
      {"重试", 名类::按钮, "tries to save again now"},
  };

  void onStart() override;
  void onUpdate(float dt) override;
  void 点击(const std::string& 名称) override;
  void 刷新();

 private:
  // True while the main screen is in front: the strip then stands whole in the band the screen
  // leaves free under its gauges. Over any other screen it is a short line at the top centre,
  // clear of the corners where screens keep their close and back buttons.
  bool 主页在前() const;
  // 重写: the text changed too.
  void 摆放(bool 整条, bool 重写 = false);
  bool 整条_ = false;
  bool 接返回键() const override { return false; }
};
