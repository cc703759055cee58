#include "screens/player/save_notice.h"

#include "core/events.h"
#include "core/sound.h"
#include "platform/ui/text.h"
#include "world/requests.h"
#include "world/save_status.h"

void 存档提示条::onStart() {
  监听(存档状况::已变, this, &存档提示条::刷新);
  刷新();
}

void 存档提示条::刷新() {
  const auto& s = 存档状况::单例();
  获取对象("条").setActive(s.写入失败);
  if (auto* t = 获取组件<plat::Text>("文本")) t->setText(s.失败提示());
  // Above the screens opened since, under the toasts' host.
  node().setAsLastSibling();
}

void 存档提示条::点击(const std::string& 名称) {
  if (名称 != "重试") return;
  音效::单例().播放音效("按钮音效/按钮");
  世界请求::单例().请求保存();
  事件::单例().触发事件("弹条", std::string("正在重新保存…"));
}
