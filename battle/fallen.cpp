/*
 * Builds a grey copy of a fallen fighter's label and lets it fade. 留下 takes what it needs from the
 * unit at once and keeps no reference to it, so the unit may be removed right after. From then on
 * the copy runs by itself in onUpdate and destroys its own node.
 */
#include "battle/fallen.h"

#include <algorithm>

#include "platform/templates/templates.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// k = 0 keeps the colour and k = 1 gives its plain average; red 1, 0, 0 at 0.7 becomes about 0.53,
// 0.23, 0.23.
plat::Color 变灰(plat::Color c, float k) {
  float g = (c.r + c.g + c.b) / 3;
  return {c.r + (g - c.r) * k, c.g + (g - c.g) * k, c.b + (g - c.b) * k, c.a};
}

template <class T>
T* 组件(const plat::Node& n, const char* 子) {
  // A null 子 means the node itself.
  const plat::Node* c = 子 ? n.find(子) : &n;
  return c ? c->get<T>() : nullptr;
}

}  // namespace

void 倒下残影::留下(const plat::Node& 单位, plat::Node& 层) {
  auto n = plat::Templates::instance().instantiate("预制体/战斗/单位");
  n->setName("倒下");
  n->setParent(&层);
  auto& r = n->rect();
  r.localScale = {1, 1};
  r.setWidth(单位.rect().size().x);
  r.setHeight(单位.rect().size().y);
  r.setPosition(单位.rect().position());
  // The same plate and name, drained of colour; the health bar empty.
  for (const char* 子 : {static_cast<const char*>(nullptr), "底"})
    if (auto* from = 组件<plat::Image>(单位, 子))
      if (auto* to = 组件<plat::Image>(*n, 子)) to->color = 变灰(from->color, 0.7f);
  if (auto* from = 组件<plat::Text>(单位, "名字"))
    if (auto* to = 组件<plat::Text>(*n, "名字")) {
      to->setText(from->text);
      to->fontSize = from->fontSize;
      to->bold = from->bold;
      to->color = 变灰(from->color, 0.8f);
    }
  if (auto* bar = 组件<plat::Image>(*n, "血条")) bar->fillAmount = 0;
  if (auto* bar = 组件<plat::Image>(*n, "冷却条")) bar->fillAmount = 0;
  auto* me = n->add<倒下残影>();
  me->起点_ = r.anchoredPosition;
  me->淡_ = n->add<plat::FadeGroup>();
  me->淡_->blocksRaycasts = false;
}

void 倒下残影::onUpdate(float dt) {
  t_ += dt;
  float k = std::min(t_ / 时长, 1.0f);
  auto& r = node().rect();
  float s = 1 + 放大 * k;
  r.localScale = {s, s};
  r.anchoredPosition = 起点_ + plat::Vec2{0, 上浮 * k};
  // Squared, so the copy lingers first: halfway through, alpha is still 0.75.
  if (淡_) 淡_->alpha = 1 - k * k;
  if (k >= 1) node().destroy();
}
