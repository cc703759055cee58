#include "platform/ui/button.h"

#include <algorithm>

namespace plat {

int Button::onClick(std::function<void()> fn) {
  listeners_.push_back({++nextId_, std::move(fn)});
  return nextId_;
}

void Button::removeListener(int id) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

void Button::removeAllListeners() { listeners_.clear(); }

bool Button::click() {
  if (!isInteractable()) return false;
  // A listener may add or remove listeners, or destroy the button; run the ones present now.
  auto copy = listeners_;
  for (auto& l : copy)
    if (l.fn) l.fn();
  return true;
}

}  // namespace plat
