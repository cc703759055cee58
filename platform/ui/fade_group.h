#pragma once
// Alpha and interactivity for a whole subtree.

#include "platform/scene/node.h"

namespace plat {

class FadeGroup : public Component {
 public:
  unsigned kindBits() const override { return kFadeGroupKind; }
  float alpha = 1;
  bool interactable = true;     // false: every selectable below is disabled
  bool blocksRaycasts = true;   // false: the pointer passes through the whole subtree
  bool ignoreParentGroups = false;

  // Product of the alphas from `n` up to the nearest group that ignores its parents.
  static float alphaOf(const Node& n);
  // Whether the groups above `n` allow interaction / pointer hits.
  static bool interactableAt(const Node& n);
  static bool blocksRaycastsAt(const Node& n);
};

}  // namespace plat
