#pragma once
// Routes pointer, wheel, text and editing keys to the widgets of the scene.
// Hit-testing finds the topmost raycast target under the pointer (drawing order: later
// siblings and children on top), skipping inactive nodes, fade groups that do not block
// raycasts, and whatever a mask clips away. The press then goes to the first control at or
// above the hit node; a topmost graphic without a control swallows the press.

#include <string>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/scene/node.h"
#include "platform/ui/pointer.h"

namespace plat {

class Selectable;

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape, SelectAll, Copy, Paste, Cut };

// Implemented by controls that take typing while selected (the input field).
class TextReceiver {
 public:
  virtual ~TextReceiver() = default;
  virtual void receiveText(const std::string& utf8) = 0;
  virtual void receiveKey(EditKey k, bool shift) = 0;
  virtual void receiveComposition(const std::string& utf8) = 0;
};

class UiEvents {
 public:
  static UiEvents& instance();

  // Pointer in canvas units, y up (App converts from the window).
  void pointerDown(Vec2 p, int button = 0);
  void pointerMove(Vec2 p);
  void pointerUp(Vec2 p, int button = 0);
  void wheel(Vec2 p, Vec2 notches);
  // Committed text (after the IME) and editing keys go to the selected control.
  void textInput(const std::string& utf8);
  void editKey(EditKey k, bool shift = false);
  // Uncommitted IME text shown at the caret; empty when composition ends.
  void composition(const std::string& utf8);

  // The topmost node under p that catches the pointer, or nullptr.
  Node* raycast(Vec2 p) const;
  // The first control at or above the topmost hit, or nullptr.
  Selectable* controlAt(Vec2 p) const;

  // "Whether a control holds the selection."
  Node* selected() const { return selected_.get(); }
  bool hasSelection() const { return selected_.alive(); }
  void setSelected(Node* n);

  bool pointerHeld() const { return held_; }
  Vec2 pointerPosition() const { return last_; }

  // Canvas units the pointer must move before a press becomes a drag.
  float dragThreshold = 10;
  // Controls catch the pointer within at least this size around their centre (canvas units),
  // where nothing else is hit: small-looking buttons stay big enough for a finger. 0: off.
  float minTouchSize = 0;

  // Forgets presses, drags and the selection (tests, scene changes).
  void reset();

 private:
  struct Target {
    ComponentRef<Component> component;
    PointerHandler* handler = nullptr;  // the same component, as a handler
    PointerHandler* live() const;
  };
  Target findHandler(Node* from, bool (PointerHandler::*wants)() const) const;

  NodeRef selected_;
  Target press_, drag_;
  bool held_ = false;
  bool dragging_ = false;
  Vec2 pressAt_, last_;
};

}  // namespace plat
