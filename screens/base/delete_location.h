#pragma once
// 删除据点: asks before a location leaves the map for good. "确定" runs what the opener gave;
// either button closes the dialog.

#include <functional>
#include <string>

#include "core/panel.h"

class 删除据点 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/删除据点";
  static constexpr 界面名 界面名称表[] = {
      {"确定", 名类::按钮, "deletes the location"},
      {"取消", 名类::按钮, "keeps it"},
  };

  void 初始化(std::function<void()> 确定);
  void 点击(const std::string& 名称) override;

 private:
  std::function<void()> 确定_;
};
