#pragma once
// A picture by resource path (or a plain colour block without one): tint, fill amount,
// nine-slice through the sprite's borders, optional rounded corners for plain blocks.

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/device/sprites.h"

namespace plat {

class Image : public Graphic, public LayoutSource {
 public:
  enum class Fill { None, Horizontal, Vertical, Radial };

  std::string sprite;          // the path last set; empty = plain colour block
  float fillAmount = 1;
  Fill fill = Fill::None;
  int fillOrigin = 0;          // see SpriteDraw::origin
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool sliced = true;          // use the sprite's nine-slice borders when it has them
  float cornerRadius = 0;      // plain colour blocks only

  // "图片/框/卡牌"; "" clears. A missing picture draws nothing (logged once by the loader).
  void setSprite(std::string path);
  const SpritePtr& spriteData() const { return data_; }
  // Collapses the anchors to a point and sizes the rect to the picture's own size.
  void setNativeSize();

  void draw(DrawContext& ctx, const Rect& canvasRect) override;
  LayoutSizes layoutSizes(int axis) override;

 private:
  SpritePtr data_;
};

}  // namespace plat
