/*
 * Shows the location's current name for editing, or an empty input without a location; "确定" hands
 * the typed text to the world before the dialog closes.
 */
#include "screens/base/rename_location.h"

#include "core/sound.h"
#include "platform/ui/input_field.h"
#include "world/explore.h"

void 据点改名::初始化(const std::shared_ptr<据点>& 据点) {
  j = 据点;
  if (auto* f = 获取组件<plat::InputField>("输入框")) f->setTextWithoutNotify(j ? j->名称 : std::string());
}

void 据点改名::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "确定") {
    auto* f = 获取组件<plat::InputField>("输入框");
    if (j && f) 行动::据点改名(*j, f->text());
  }
  关闭();
}
