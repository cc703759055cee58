#pragma once
// 读档提示: shown over the front page when start-up found a damaged save: what happened and
// what was restored. "知道了" tells 存档状况 the player has seen it; only then may saves write
// over what could not be read.

#include <string>

#include "core/panel.h"

class 读档提示 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/读档提示";
  static constexpr 界面名 界面名称表[] = {
      {"说明", 名类::文本, "what start-up found and did"},
      {"知道了", 名类::按钮, "closes the report and lets saves go on"},
  };

  void 初始化();
  void 点击(const std::string& 名称) override;
};
