#pragma once
// The layout pass: layout groups place and size their children, content size fitters size
// their own node. Runs once per frame after the deferred destroys, width first, then height
// (text height depends on the width it was given).

#include "platform/scene/node.h"

namespace plat {

// Sizes a node asks for along one axis (0 = x, 1 = y).
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

// Implemented by components that know how big their node wants to be (text, image, groups).
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  // Called bottom-up; for axis 1 the node's width is already final.
  virtual LayoutSizes layoutSizes(int axis) = 0;
};

// Overrides what the node's other components ask for; values < 0 are left alone.
class LayoutElement : public Component {
 public:
  unsigned kindBits() const override { return kLayoutElementKind; }
  bool ignoreLayout = false;  // not placed by a parent group at all
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

// Nine-way alignment of children inside a group (and of text inside its rect).
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class Layout {
 public:
  // Lays out the whole scene.
  static void run();
  // Lays out one subtree (also a detached one, e.g. a template instance before showing it).
  static void run(Node& root);
  // What the node asks for along an axis, from its layout sources and layout element.
  static LayoutSizes sizesOf(Node& n, int axis);
  // Sizes the node along an axis as a parent group does: anchored to the parent's upper-left
  // corner, `pos` from that corner inwards (down for y).
  static void place(Node& child, int axis, float pos, float size);
  static void place(Node& child, int axis, float pos);
};

}  // namespace plat
