#pragma once
// Box-shaped hit areas. Once per frame (after the tasks) every pair of active hit boxes in the
// scene that starts to overlap gets onTriggerEnter on both sides; pairs that stop get
// onTriggerExit. A box turns with its node (and its ancestors); turned boxes are tested as
// the boxes they are, not by their bounds. Boxes that only touch do not overlap.
//
// Layers: a pair is tested only when one of the two boxes looks for (mask) a layer the other
// is on (layer). By default every box is on layer 1 and looks for every layer, so every pair is
// tested. A battle puts its fighters on layers that look for nothing and its shots on a layer
// that looks for the fighters of the other side: a crowd of fighters then costs no tests among
// themselves. Candidates come from a uniform grid over the boxes' bounds, so the cost of a frame
// grows with the boxes and the pairs that are near each other, not with all pairs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/scene/node.h"

namespace plat {

class HitBox : public Component {
 public:
  HitBox();
  Vec2 size;     // local units; zero = the node's rect
  Vec2 offset;   // centre relative to the node's rect centre, local units
  std::uint32_t layer = 1;
  std::uint32_t mask = ~0u;
  std::function<void(HitBox& other)> onTriggerEnter;
  std::function<void(HitBox& other)> onTriggerExit;

  // The box's bounds on the canvas (y up).
  Rect worldBox() const;
  // Its corners on the canvas: lower-left, lower-right, upper-right, upper-left as turned.
  std::array<Vec2, 4> worldCorners() const;
  // Whether the two boxes overlap now (more than touching).
  bool overlaps(const HitBox& other) const;
  std::uint64_t id() const { return id_; }
  // Whether the pair is tested at all (see Layers above).
  bool interested(const HitBox& other) const { return (mask & other.layer) != 0 || (other.mask & layer) != 0; }

  // The trigger phase of one frame over the whole scene.
  static void runOverlaps();
  // Forgets which pairs were overlapping (scene reset).
  static void resetOverlaps();
  // Boxes alive anywhere (in the scene or in detached trees), for tests and benchmarks.
  static std::size_t liveCount();

 protected:
  void attached() override;
  void detached() override;

 private:
  std::uint64_t id_;
  std::size_t slot_ = SIZE_MAX;  // place in the list of live boxes
};

}  // namespace plat
