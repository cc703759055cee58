#include "core/disabled_look.h"

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// What the button looked like while it could be pressed.
class 原貌 : public plat::Component {
 public:
  std::string 框;
  plat::Color 字色;
  bool 禁用 = false;
};

plat::Text* 标签(plat::Node& n) {
  for (const auto& c : n.children())
    if (auto* t = c->getInChildren<plat::Text>()) return t;
  return nullptr;
}

}  // namespace

void 设按钮可用(plat::Node& 按钮, bool 可用) {
  auto* 图 = 按钮.get<plat::Image>();
  auto* 字 = 标签(按钮);
  auto* 记 = 按钮.get<原貌>();
  if (!记) {
    记 = 按钮.add<原貌>();
    if (图) 记->框 = 图->sprite;
    if (字) 记->字色 = 字->color;
  }
  if (auto* b = 按钮.get<plat::Selectable>()) {
    b->interactable = 可用;
    // The grey frame is the disabled state: no extra dimming on top of it.
    b->disabledColor = plat::Color::white();
  }
  if (auto* f = 按钮.get<plat::FadeGroup>()) f->alpha = 1.0f;
  if (可用 && !记->禁用) {
    // Still enabled: whatever frame the screen gave it since is its look now.
    if (图) 记->框 = 图->sprite;
    if (字) 记->字色 = 字->color;
    return;
  }
  if (记->禁用 == !可用) return;
  记->禁用 = !可用;
  if (图 && !记->框.empty()) 图->setSprite(可用 ? 记->框 : std::string(禁用外观::框));
  if (字) 字->color = 可用 ? 记->字色 : plat::Color::hex(禁用外观::字色);
}

bool 显示为禁用(const plat::Node& 按钮) {
  auto* 记 = 按钮.get<原貌>();
  return 记 && 记->禁用;
}
