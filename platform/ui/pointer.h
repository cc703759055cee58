#pragma once
// Pointer events as the UI event system delivers them to components.

#include "platform/scene/geometry.h"

namespace plat {

class Node;

struct PointerEvent {
  Vec2 position;        // canvas units, y up
  Vec2 pressPosition;   // where the press began
  Vec2 delta;           // movement since the last event
  Vec2 scrollDelta;     // wheel notches (x right, y up)
  int button = 0;       // 0 = primary
  bool dragging = false;
};

// Implemented by components that take pointer input. The event system asks the hit node and
// then its ancestors, and delivers each kind to the first component that handles it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool handlesPress() const { return false; }
  virtual bool handlesDrag() const { return false; }
  virtual bool handlesScroll() const { return false; }
  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&) {}
  virtual void pointerClick(const PointerEvent&) {}
  virtual void beginDrag(const PointerEvent&) {}
  virtual void drag(const PointerEvent&) {}
  virtual void endDrag(const PointerEvent&) {}
  virtual void scroll(const PointerEvent&) {}
  // Selection moved to or away from this component's node.
  virtual void selected() {}
  virtual void deselected() {}
};

}  // namespace plat
