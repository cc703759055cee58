#include "platform/ui/text.h"

#include "platform/device/graphics.h"
#include "platform/base/log.h"

namespace plat {

TextStyle Text::style() const {
  TextStyle s;
  s.size = fontSize;
  s.bold = bold;
  s.richText = richText;
  s.wrap = wrap && overflow != Overflow::Overflow;
  s.truncate = overflow == Overflow::Truncate;
  // A label that does not wrap is a one-line label; only Overflow lets text run past the box.
  s.singleLine = !wrap && overflow != Overflow::Overflow;
  s.align = align;
  s.lineSpacing = lineSpacing;
  return s;
}

float Text::fittedSize(float width, float height) const {
  if (overflow != Overflow::Shrink) return fontSize;
  TextStyle s = style();
  for (float size = fontSize; size > minShrinkSize; size -= 2) {
    s.size = size;
    if (Fonts::instance().measure(text, s, width).y <= height) return size;
  }
  return minShrinkSize;
}

void Text::draw(DrawContext& ctx, const Rect& r) {
  if (text.empty() || failed_ || !ctx.graphics) return;
  try {
    TextStyle s = style();
    s.size = fittedSize(r.w, r.h);
    TextLayout layout = Fonts::instance().layout(text, s, r.w);
    Color oc = outlineColor;
    oc.a *= ctx.alpha * shownAlpha();
    ctx.graphics->drawText(layout, r, drawColor(ctx.alpha), oc, outline);
  } catch (const std::exception& e) {
    failed_ = true;
    Log::exception(e, "drawing the text of " + node().path());
  }
}

LayoutSizes Text::layoutSizes(int axis) {
  if (failed_) return {};
  try {
    TextStyle s = style();
    if (axis == 0) return {0, Fonts::instance().preferredWidth(text, s), 0};
    return {0, Fonts::instance().preferredHeight(text, s, node().rect().size().x), 0};
  } catch (const std::exception& e) {
    failed_ = true;
    Log::exception(e, "measuring the text of " + node().path());
    return {};
  }
}

bool Text::outside(const Rect& r, const Rect& clip) const {
  if (overflow == Overflow::Overflow) return false;
  const bool beside = r.xMax() <= clip.x || r.x >= clip.xMax();
  const bool below = r.y >= clip.yMax();  // y down: below the clip's lower edge
  if (overflow == Overflow::Wrap && wrap) return beside || below;
  return Graphic::outside(r, clip);
}

}  // namespace plat
