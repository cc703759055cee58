#pragma once
// The rectangle every node carries. Anchors and pivot are parent-relative (0..1), the y axis
// points UP, and an edge sits at offset + anchor x parent size from the parent's lower-left
// corner: left = offsetMin.x + anchorMin.x * parentW, right = offsetMax.x + anchorMax.x * parentW.
// Scale and rotation act around the pivot and carry down to the children; anchors and layout
// work in the parent's unrotated space.

#include <array>

#include "platform/scene/geometry.h"

namespace plat {

class Node;

class RectTransform {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;   // pivot relative to the anchors' reference point
  Vec2 sizeDelta{100, 100};
  Vec2 localScale{1, 1};
  float rotation = 0;      // degrees, counter-clockwise, around the pivot

  explicit RectTransform(Node& owner) : owner_(&owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  Node& node() const { return *owner_; }

  // The lower-left and upper-right edges relative to the anchors (derived from position and size).
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta.scaled(pivot); }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta.scaled(Vec2{1, 1} - pivot); }
  // Move one edge; the other edge stays where it is.
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

  // Size of the parent's rect (the canvas for a root).
  Vec2 parentSize() const;
  // Local rect relative to the pivot: size = parent size * (anchorMax - anchorMin) + sizeDelta.
  Rect rect() const;
  Vec2 size() const { Rect r = rect(); return {r.w, r.h}; }
  // Change the size along one axis without moving the anchors (the pivot stays put).
  void setSize(Vec2 size);
  void setWidth(float w) { setSize({w, size().y}); }
  void setHeight(float h) { setSize({size().x, h}); }

  // The pivot's place in the parent's space, relative to the parent's pivot (unscaled).
  Vec2 localPosition() const;
  void setLocalPosition(Vec2 p);
  // The pivot's place on the canvas (y up, origin lower-left).
  Vec2 position() const;
  void setPosition(Vec2 world);
  // Product of the scales from the canvas down to this node.
  Vec2 worldScale() const;
  // This node's rotation and scale composed with its ancestors': local (pivot-relative) to canvas.
  Mat2 worldMatrix() const;
  // The turn on screen, degrees counter-clockwise (a mirroring scale above turns it the other way).
  float worldRotation() const;
  // Canvas units, y up, origin lower-left of the canvas; the bounding box when turned.
  Rect worldRect() const;
  // The world rect as if the world rotation were taken away around position(): what the
  // renderer draws before turning it.
  Rect uprightWorldRect() const;
  // The above in one walk up the tree (the renderer needs them all for every node).
  struct Placement {
    Vec2 pivot;         // position()
    float rotation = 0; // worldRotation()
    Rect upright;       // uprightWorldRect()
    Rect bounds;        // worldRect()
  };
  Placement placement() const;
  // pivot = position(), m = worldMatrix(), own = rect(), in one walk up the tree.
  void world(Vec2& pivot, Mat2& m, Rect& own) const;

  // The same one level at a time, for a walk that comes down the tree anyway (the renderer):
  // this rect's frame from its parent's (null: the canvas), and its placement from its frame,
  // with no walk up at all.
  struct Frame {
    Vec2 pivot;
    Mat2 m;
    Rect own;
    Vec2 scale{1, 1};  // worldScale()
  };
  Frame frameUnder(const Frame* parent) const;
  Frame frame() const;  // from the root down, in one walk up the tree
  Placement placementOf(const Frame& f) const;
  // Lower-left, lower-right, upper-right, upper-left of the rect on the canvas.
  std::array<Vec2, 4> worldCorners() const;
  // Whether a canvas point lies inside the rect as turned (a collapsed rect holds nothing
  // beyond its edge line).
  bool containsWorld(Vec2 world) const;
  // Converts a canvas point into this rect's local space (relative to the pivot) and back.
  Vec2 worldToLocal(Vec2 world) const;
  Vec2 localToWorld(Vec2 local) const;

  // Anchors (0,0)-(1,1) with both offsets 0: exactly covers the parent.
  void stretch();

 private:
  Mat2 localMatrix() const;
  // The pivot on the canvas and the world matrix, in one walk up the tree.
  void world(Vec2& pivot, Mat2& m) const;

  Node* owner_;
};

}  // namespace plat
