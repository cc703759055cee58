#include "screens/player/save_notice.h"

#include "core/events.h"
#include "core/sound.h"
#include "core/ui.h"
#include "platform/ui/text.h"
#include "world/requests.h"
#include "world/save_status.h"

void 存档提示条::onStart() {
  监听(存档状况::已变, this, &存档提示条::刷新);
  刷新();
}

namespace {

// The main screen's top bar is 340 high; its band for the strip 230 (游戏主页::存档提示带高).
constexpr plat::Vec2 整条位置{0, -356}, 整条大小{980, 196};
// Between the corners (close and back buttons are at most 250 wide), over the screen's title.
constexpr plat::Vec2 短条位置{0, -22}, 短条大小{560, 150};
constexpr const char* 主页名 = "主城页面";

}  // namespace

void 存档提示条::刷新() {
  const auto& s = 存档状况::单例();
  获取对象("条").setActive(s.写入失败);
  摆放(主页在前(), true);
  // Above the screens opened since, under the toasts' host.
  node().setAsLastSibling();
}

bool 存档提示条::主页在前() const {
  // Full-screen panels open as later siblings of the main screen, so it is in front while it
  // is the last shown child of its layer.
  for (int i = 0; i < static_cast<int>(UI::层级名称.size()); ++i) {
    const plat::Node& 层 = UI::单例().层级(i);
    if (&层 == node().parent()) continue;
    const plat::Node* 前 = nullptr;
    for (const auto& c : 层.children())
      if (c->activeSelf()) 前 = c.get();
    if (前 && 前->name() == 主页名) return true;
  }
  return false;
}

void 存档提示条::摆放(bool 整条, bool 重写) {
  if (整条 == 整条_ && !重写) return;
  整条_ = 整条;
  auto& 条 = 获取对象("条").rect();
  条.anchoredPosition = 整条 ? 整条位置 : 短条位置;
  条.sizeDelta = 整条 ? 整条大小 : 短条大小;
  获取对象("图标").setActive(整条);
  获取对象("重试").setActive(整条);
  auto& 文 = 获取对象("文本").rect();
  文.setOffsetMin(整条 ? plat::Vec2{110, 14} : plat::Vec2{28, 8});
  文.setOffsetMax(整条 ? plat::Vec2{-234, -14} : plat::Vec2{-28, -8});
  // The short line keeps what failed; the whole strip adds that the game keeps trying.
  const std::string 全文 = 存档状况::单例().失败提示();
  if (auto* t = 获取组件<plat::Text>("文本")) {
    t->setText(整条 ? 全文 : 全文.substr(0, 全文.find('\n')));
    t->align = 整条 ? plat::Text::Align::MiddleLeft : plat::Text::Align::MiddleCenter;
  }
}

void 存档提示条::onUpdate(float) {
  if (获取对象("条").activeSelf()) 摆放(主页在前());
}

void 存档提示条::点击(const std::string& 名称) {
  if (名称 != "重试") return;
  音效::单例().播放音效("按钮音效/按钮");
  世界请求::单例().请求保存();
  事件::单例().触发事件("弹条", std::string("正在重新保存…"));
}
