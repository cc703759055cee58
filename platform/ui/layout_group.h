#pragma once
// Vertical, horizontal and grid layout groups.

#include <vector>

#include "platform/ui/layout.h"

namespace plat {

class LayoutGroup : public Component, public LayoutSource {
 public:
  unsigned kindBits() const override { return kLayoutGroupKind; }
  Padding padding;
  Alignment childAlignment = Alignment::UpperLeft;

  // Children this group places: active and not ignoring layout, in sibling order.
  std::vector<Node*> layoutChildren() const;
  static bool placed(const Node& child);  // one of layoutChildren()
  // Lays the children out along one axis; the node's size along it is final.
  virtual void arrange(int axis) = 0;

 protected:
  // Where a block of `required` units starts along the axis, per the alignment.
  float startOffset(int axis, float required) const;
  // The same for a group whose size along `axis` is already known (asking the rect again walks
  // up to the first ancestor that is not stretched).
  float startOffset(int axis, float required, float size) const;
  float alignmentOn(int axis) const;
};

class LinearLayout : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildWidth = false, controlChildHeight = false;
  bool forceExpandWidth = true, forceExpandHeight = true;
  bool reverseArrangement = false;

  LayoutSizes layoutSizes(int axis) override;
  void arrange(int axis) override;

 protected:
  explicit LinearLayout(bool vertical) : vertical_(vertical) {}

 private:
  void childSizes(Node& c, int axis, float& min, float& pref, float& flex) const;
  bool controls(int axis) const { return axis == 0 ? controlChildWidth : controlChildHeight; }
  bool expands(int axis) const { return axis == 0 ? forceExpandWidth : forceExpandHeight; }
  bool vertical_;
};

class VerticalLayout : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(true) {}
};

class HorizontalLayout : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(false) {}
};

class GridLayout : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  LayoutSizes layoutSizes(int axis) override;
  void arrange(int axis) override;
  // Columns and rows used for the current size and child count.
  void cellCounts(int& columns, int& rows) const;
};

}  // namespace plat
