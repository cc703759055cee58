/*
 * Shows the text of the refusal and leaves quitting as the one action, its button hidden where
 * quitting is impossible.
 */
#include "screens/player/data_error.h"

#include "core/sound.h"
#include "core/toolkit.h"
#include "platform/ui/text.h"

void 数据错误::初始化(const std::string& 错误) {
  if (auto* t = 获取组件<plat::Text>("详情")) t->setText(错误);
  获取对象("退出游戏").setActive(方法::单例().能退出游戏());
}

void 数据错误::点击(const std::string& 名称) {
  if (名称 != "退出游戏") return;
  音效::单例().播放音效("按钮音效/按钮");
  方法::单例().退出游戏();
}
