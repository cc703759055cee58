/*
 * Draws a sprite through the graphics device, or a plain colour block when no sprite data is held,
 * and reports the picture's size to layout.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/device/graphics.h"

namespace plat {

void Image::setSprite(std::string path) {
  sprite = std::move(path);
  data_ = sprite.empty() ? nullptr : Sprites::get(sprite);
}

void Image::setNativeSize() {
  if (!data_ || data_->missing()) return;
  RectTransform& r = node().rect();
  r.anchorMax = r.anchorMin;
  r.sizeDelta = data_->size();
}

void Image::draw(DrawContext& ctx, const Rect& r) {
  if (!ctx.graphics) return;
  Color c = drawColor(ctx.alpha);
  if (c.a <= 0) return;
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (!data_) {
    if (fill != Fill::None && amount <= 0) return;
    Rect box = r;
    // Plain blocks fill linearly; radial needs a picture and draws whole.
    if (fill == Fill::Horizontal) {
      box.w *= amount;
      // Origin 1 keeps the right edge in place: a 200 wide rect at x 0 with amount 0.25 becomes 50
      // wide at x 150.
      if (fillOrigin == 1) box.x = r.xMax() - box.w;
    } else if (fill == Fill::Vertical) {
      box.h *= amount;
      if (fillOrigin != 1) box.y = r.yMax() - box.h;  // origin bottom (y down on the canvas)
    }
    if (cornerRadius > 0) ctx.graphics->fillRoundedRect(box, cornerRadius, c);
    else ctx.graphics->fillRect(box, c);
    return;
  }
  if (data_->missing()) return;
  SpriteDraw how;
  how.tint = c;
  // Converted by number, so Fill and FillMode must list their modes in the same order.
  how.fill = FillMode(int(fill));
  how.amount = amount;
  how.origin = fillOrigin;
  how.clockwise = fillClockwise;
  how.sliced = sliced;
  how.preserveAspect = preserveAspect;
  ctx.graphics->drawSprite(*data_, r, how);
}

LayoutSizes Image::layoutSizes(int axis) {
  // A plain block or a missing picture has no size of its own to ask for.
  if (!data_ || data_->missing()) return {};
  Vec2 s = data_->size();
  return {0, axis == 0 ? s.x : s.y, 0};
}

}  // namespace plat
