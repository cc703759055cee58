#include "platform/ui/button.h"

namespace plat {

bool Button::click() {
  if (!isInteractable()) return false;
  // A listener may destroy the button; its memory stays until the end of the frame.
  clicked_.fire();
  return true;
}

}  // namespace plat
