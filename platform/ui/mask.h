#pragma once
// Clips the node's children (drawing and pointer hits) to the node's rect.

#include "platform/scene/node.h"

namespace plat {

class Mask : public Component {
 public:
  unsigned kindBits() const override { return kMaskKind; }
  bool showMaskGraphic = true;  // false: the node's own graphics are not drawn, only used to clip
};

}  // namespace plat
