/*
 * Labels the placeholder with the missing screen's name; each press plays a sound, "返回" also
 * closes.
 */
#include "core/placeholder.h"

#include "core/sound.h"
#include "platform/ui/text.h"

void 待建页面::初始化(const std::string& 界面) {
  界面_ = 界面;
  if (auto* t = 获取组件<plat::Text>("界面名")) t->setText(界面);
}

void 待建页面::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "返回") 关闭();
}
