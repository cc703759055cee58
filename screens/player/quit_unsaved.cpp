/*
 * Tells the player why the latest progress is unsaved, then either quits at once or closes and
 * requests another save.
 */
#include "screens/player/quit_unsaved.h"

#include "core/sound.h"
#include "core/format.h"
#include "platform/base/app_services.h"
#include "platform/ui/text.h"
#include "world/requests.h"
#include "world/save_status.h"

void 未保存退出::初始化() {
  显示中 = true;
  const auto& s = 存档状况::单例();
  if (auto* t = 获取组件<plat::Text>("说明"))
    t->setText(格式化("最近的进度没能存下来（{0}）。\n现在退出，这些进度就会丢失。",
                      s.失败原因.empty() ? std::string("写入存档时出错") : s.失败原因));
}

// The flag falls with the panel itself, whichever button closed it.
void 未保存退出::onDestroy() { 显示中 = false; }

void 未保存退出::点击(const std::string& 名称) {
  if (名称 != "再试一次" && 名称 != "仍然退出") return;
  音效::单例().播放音效("按钮音效/按钮");
  关闭();
  if (名称 == "仍然退出") plat::AppServices::quitNow();
  else 世界请求::单例().请求保存();
}
