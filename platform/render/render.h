#pragma once
// Draws the scene tree through Graphics: parents before children, siblings in order (later on
// top), fade-group alpha multiplied down the tree, masks clipping their subtree. Inactive
// nodes and subtrees faded to zero are skipped.

#include "platform/scene/node.h"

namespace plat {

class Graphics;

class Renderer {
 public:
  static void draw(Node& root, Graphics& g);
};

}  // namespace plat
