#pragma once
// Box-shaped hit areas. Once per frame (after the tasks) every pair of active hit boxes in the
// scene that starts to overlap gets onTriggerEnter on both sides; pairs that stop get
// onTriggerExit. A box turns with its node (and its ancestors); turned boxes are tested as
// the boxes they are, not by their bounds. Boxes that only touch do not overlap.

#include <array>
#include <cstdint>
#include <functional>

#include "platform/scene/node.h"

namespace plat {

class HitBox : public Component {
 public:
  HitBox();
  Vec2 size;     // local units; zero = the node's rect
  Vec2 offset;   // centre relative to the node's rect centre, local units
  std::function<void(HitBox& other)> onTriggerEnter;
  std::function<void(HitBox& other)> onTriggerExit;

  // The box's bounds on the canvas (y up).
  Rect worldBox() const;
  // Its corners on the canvas: lower-left, lower-right, upper-right, upper-left as turned.
  std::array<Vec2, 4> worldCorners() const;
  // Whether the two boxes overlap now (more than touching).
  bool overlaps(const HitBox& other) const;
  std::uint64_t id() const { return id_; }

  // The trigger phase of one frame over the whole scene.
  static void runOverlaps();
  // Forgets which pairs were overlapping (scene reset).
  static void resetOverlaps();

 private:
  std::uint64_t id_;
};

}  // namespace plat
