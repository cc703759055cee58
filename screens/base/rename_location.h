#pragma once
// 据点改名: a new name for a location. An empty entry (or one of spaces only) keeps the old
// name; any button closes the dialog.
//
// Opened through the registry (the interior cannot see this type), it renames
// 对局.操作据点; the world tells the opener (记录事件::据点已改名) and saves.

#include <memory>
#include <string>

#include "core/panel.h"
#include "world/location.h"

class 据点改名 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/主页/据点改名";
  static constexpr 界面名 界面名称表[] = {
      {"输入框", 名类::输入框, "the new name, starting as the old one"},
      {"确定", 名类::按钮, "renames and closes"},
      {"取消", 名类::按钮, "closes without renaming"},
  };

  std::shared_ptr<据点> j;

  void 初始化(const std::shared_ptr<据点>& 据点);
  void 点击(const std::string& 名称) override;
};
