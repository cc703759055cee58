#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/ui/fade_group.h"
#include "platform/ui/ui_events.h"

namespace plat {

bool Selectable::isInteractable() const {
  return interactable && alive() && node().activeInHierarchy() && FadeGroup::interactableAt(node());
}

Graphic* Selectable::targetGraphic() const {
  if (target_) {
    Node* n = targetNode_.get();
    if (!n) return nullptr;
    auto all = n->getAll<Graphic>();
    return std::find(all.begin(), all.end(), target_) != all.end() ? target_ : nullptr;
  }
  return alive() ? node().get<Graphic>() : nullptr;
}

void Selectable::setTargetGraphic(Graphic* g) {
  target_ = g;
  targetNode_ = g && g->alive() ? g->node().ref() : NodeRef{};
}

Color Selectable::stateColor() const {
  if (!isInteractable()) return disabledColor;
  if (pressed_) return pressedColor;
  return normalColor;
}

void Selectable::applyTint() {
  if (Graphic* g = targetGraphic()) g->setTint(stateColor());
}

void Selectable::select() {
  if (!isInteractable()) return;
  UiEvents::instance().setSelected(&node());
}

bool Selectable::isSelected() const { return alive() && UiEvents::instance().selected() == &node(); }

void Selectable::pointerDown(const PointerEvent& e) {
  if (e.button != 0 || !isInteractable()) return;
  pressed_ = true;
  select();
}

void Selectable::pointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::activeChanged(bool active) {
  if (active) return;
  pressed_ = false;
  if (isSelected()) UiEvents::instance().setSelected(nullptr);
}

void Selectable::detached() { pressed_ = false; }

}  // namespace plat
