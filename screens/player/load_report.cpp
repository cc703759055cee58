/*
 * Shows the stored load report and, on the player's acknowledgement, closes and then confirms it
 * to 存档状况.
 */
#include "screens/player/load_report.h"

#include "core/sound.h"
#include "platform/ui/text.h"
#include "world/save_status.h"

void 读档提示::初始化() {
  if (auto* t = 获取组件<plat::Text>("说明")) t->setText(存档状况::单例().读档报告);
}

void 读档提示::点击(const std::string& 名称) {
  if (名称 != "知道了") return;
  音效::单例().播放音效("按钮音效/按钮");
  关闭();
  存档状况::单例().确认读档报告();
}
