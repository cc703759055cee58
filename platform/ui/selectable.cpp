/*
 * Tracks whether a control is held down and derives its tint from that and from whether it is
 * interactable. Button 0 going down on an interactable control marks it pressed and moves the
 * UiEvents selection to its node; release, deactivation or detaching ends the press.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/fade_group.h"
#include "platform/ui/ui_events.h"

namespace plat {

bool Selectable::isInteractable() const {
  return interactable && alive() && node().activeInHierarchy() && FadeGroup::interactableAt(node());
}

Graphic* Selectable::targetGraphic() const {
  if (ownTarget_) return target_.get();
  if (!alive() || !(node().kinds() & kGraphicKind)) return nullptr;
  // The kind says it is a graphic: no cast through the type tree, which runs on every draw.
  Graphic* g = nullptr;
  node().forEachComponent([&](Component& c) {
    if (!g && (c.kindBits() & kGraphicKind)) g = static_cast<Graphic*>(&c);
  });
  return g;
}

void Selectable::setTargetGraphic(Graphic* g) {
  // Null switches back to the default lookup of the node's own first graphic.
  ownTarget_ = g != nullptr;
  target_ = g;
}

Color Selectable::stateColor() const {
  // Tested before pressed_, so a control disabled in mid-press shows disabledColor at once.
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

// Not gated on isInteractable(), or a control disabled while held would stay pressed.
void Selectable::pointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::activeChanged(bool active) {
  if (active) return;
  pressed_ = false;
  // Clears only its own selection; another node's stays.
  if (isSelected()) UiEvents::instance().setSelected(nullptr);
}

void Selectable::detached() { pressed_ = false; }

}  // namespace plat
