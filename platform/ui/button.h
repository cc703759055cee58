#pragma once
// A pressable control; click listeners run in order of registration.

#include <functional>
#include <vector>

#include "platform/ui/selectable.h"

namespace plat {

class Button : public Selectable {
 public:
  // Returns an id for removeListener.
  int onClick(std::function<void()> fn);
  void removeListener(int id);
  void removeAllListeners();
  int listenerCount() const { return int(listeners_.size()); }

  // Runs the listeners as a press would, when interactable. Returns whether it did.
  bool click();

  void pointerClick(const PointerEvent&) override { click(); }

 private:
  struct Listener { int id; std::function<void()> fn; };
  std::vector<Listener> listeners_;
  int nextId_ = 0;
};

}  // namespace plat
