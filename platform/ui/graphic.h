#pragma once
// Base of everything that draws: a colour, whether it catches the pointer, and a draw hook.

#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

namespace plat {

class Graphics;

// What the renderer hands to a component while walking the tree.
struct DrawContext {
  Graphics* graphics = nullptr;
  float canvasHeight = 2340;
  float alpha = 1;  // product of the fade groups above

  // Scene rect (y up, origin lower-left) to canvas rect (y down, origin top-left).
  Rect toCanvas(const Rect& world) const { return {world.x, canvasHeight - world.y - world.h, world.w, world.h}; }
  Vec2 toCanvas(Vec2 world) const { return {world.x, canvasHeight - world.y}; }
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  // The colour the renderer uses: colour x state tint (buttons) x shown alpha (toggle marks).
  Color drawColor(float alpha) const {
    Color c = color * tint_;
    c.a *= alpha * shownAlpha_;
    return c;
  }
  // Set by the selectable that uses this graphic (pressed / disabled colours).
  void setTint(Color c) { tint_ = c; }
  Color tint() const { return tint_; }
  // Set by a toggle for its check mark: 0 hides it without deactivating the node.
  void setShownAlpha(float a) { shownAlpha_ = a; }
  float shownAlpha() const { return shownAlpha_; }

  // Draws into `rect` (canvas units, y down). The base draws nothing.
  virtual void draw(DrawContext& ctx, const Rect& canvasRect) {}
  unsigned kindBits() const override { return kGraphicKind; }
  // Whether drawing into canvasRect can leave no mark inside `clip` (canvas units, y down), so
  // the renderer may skip it: by default when the rect lies outside the clip.
  virtual bool outside(const Rect& canvasRect, const Rect& clip) const { return !canvasRect.overlaps(clip); }

 private:
  Color tint_;
  float shownAlpha_ = 1;
};

// A component that draws after the node's children (an input field's caret).
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void drawOverlay(DrawContext& ctx, const Rect& canvasRect) = 0;
};

}  // namespace plat
