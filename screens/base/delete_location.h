#pragma once
// 删除据点: asks before a location leaves the map for good. "确定" runs what the opener gave;
// either button closes the dialog. For the home it says so, and what goes with it.

#include <functional>
#include <string>

#include "core/panel.h"

class 删除据点 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/删除据点";
  static constexpr 界面名 界面名称表[] = {
      {"确定", 名类::按钮, "deletes the location"},
      {"取消", 名类::按钮, "keeps it"},
      {"窗口", 名类::节点, "the dialog's frame; taller for the home's longer words"},
      {"标题", 名类::文本, "删除据点, or 删除你的家 for the home"},
      {"说明", 名类::文本, "what is lost"},
  };
  static constexpr const char* 家标题 = "删除你的家";
  static constexpr const char* 家说明 =
      "这是你的家！删除后，床、储物柜、种植、厨房、各个工作台和放在家里的东西都会一起消失，"
      "再也找不回来，以后也不会再有家。确定要删除吗？";

  void 初始化(std::function<void()> 确定, bool 是家 = false);
  void 点击(const std::string& 名称) override;

 private:
  std::function<void()> 确定_;
};
