#pragma once
// A pressable control; click listeners run in order of registration.

#include <functional>

#include "platform/ui/listeners.h"
#include "platform/ui/selectable.h"

namespace plat {

class Button : public Selectable {
 public:
  // Returns an id for removeListener.
  int onClick(std::function<void()> fn) { return clicked_.add(std::move(fn)); }
  void removeListener(int id) { clicked_.remove(id); }
  void removeAllListeners() { clicked_.clear(); }
  int listenerCount() const { return clicked_.size(); }

  // Runs the listeners as a press would, when interactable. Returns whether it did.
  bool click();

  void pointerClick(const PointerEvent&) override { click(); }

 private:
  Listeners<> clicked_;
};

}  // namespace plat
