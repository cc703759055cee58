#pragma once
// Base of the controls: interactable flag, state colours and selection.

#include "platform/ui/graphic.h"
#include "platform/scene/node.h"
#include "platform/ui/pointer.h"

namespace plat {

class Selectable : public Component, public PointerHandler {
 public:
  unsigned kindBits() const override { return kSelectableKind; }
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // interactable, alive, active, and every fade group above allows it.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  // The graphic that shows the state colours; by default the first graphic of this node.
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* g);
  // The colour for the current state; the renderer puts it on the target graphic.
  Color stateColor() const;
  void applyTint();

  // Moves the selection here (only while interactable).
  void select();
  bool isSelected() const;

  bool handlesPress() const override { return true; }
  void pointerDown(const PointerEvent&) override;
  void pointerUp(const PointerEvent&) override;

 protected:
  void activeChanged(bool active) override;
  void detached() override;

 private:
  bool pressed_ = false;
  // Once set, a target that goes away is not replaced by the default one.
  bool ownTarget_ = false;
  ComponentRef<Graphic> target_;
};

}  // namespace plat
