#pragma once
// Sizes its own node to what its content asks for.

#include "platform/scene/node.h"

namespace plat {

class ContentSizeFitter : public Component {
 public:
  unsigned kindBits() const override { return kFitterKind; }
  enum class Fit { Unconstrained, MinSize, PreferredSize, Preferred = PreferredSize };
  Fit horizontal = Fit::Unconstrained;
  Fit vertical = Fit::Unconstrained;
  Fit fit(int axis) const { return axis == 0 ? horizontal : vertical; }
};

}  // namespace plat
