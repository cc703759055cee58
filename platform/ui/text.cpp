#include "platform/ui/text.h"

#include "platform/device/graphics.h"
#include "platform/base/locale.h"
#include "platform/base/log.h"

namespace plat {

namespace {

Text::DrawnHook& drawnHook() {
  static Text::DrawnHook h;
  return h;
}

// How a laid-out text misses its box, or nothing. Half a line of slack below: a line's height
// includes the font's spacing, which a box of one line usually leaves out.
std::string misfit(const Text& t, const TextLayout& l, const Rect& r, float fitted) {
  if (t.overflow == Text::Overflow::Overflow || l.lines.empty()) return {};
  const float line = l.height / static_cast<float>(l.lines.size());
  if (l.width > r.w + 1) return "wider than its box (" + std::to_string(int(l.width)) + " > " + std::to_string(int(r.w)) + ")";
  if (!t.wrap && t.overflow != Text::Overflow::Overflow) {
    TextStyle s = t.style();
    s.size = fitted;
    if (Fonts::instance().preferredWidth(t.shown(), s) > r.w + 1) return "cut to fit its box";
  }
  if (l.height > r.h + line * 0.5f)
    return "taller than its box (" + std::to_string(int(l.height)) + " > " + std::to_string(int(r.h)) + ")";
  return {};
}

}  // namespace

void Text::setDrawnHook(DrawnHook hook) { drawnHook() = std::move(hook); }

const std::string& Text::shown() const {
  if (!translate || text.empty()) return text;
  const std::uint64_t g = Locale::generation();
  if (g != shownGeneration_ || text != shownSource_) {
    shownGeneration_ = g;
    shownSource_ = text;
    shown_ = Locale::translate(text, context);
  }
  return shown_;
}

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
    // One line fits when it is not cut short; wrapped lines when they fit the height.
    if (s.singleLine ? Fonts::instance().preferredWidth(shown(), s) <= width
                     : Fonts::instance().measure(shown(), s, width).y <= height)
      return size;
  }
  return minShrinkSize;
}

void Text::draw(DrawContext& ctx, const Rect& r) {
  if (text.empty() || failed_ || !ctx.graphics) return;
  try {
    TextStyle s = style();
    s.size = fittedSize(r.w, r.h);
    TextLayout layout = Fonts::instance().layout(shown(), s, r.w);
    Color oc = outlineColor;
    oc.a *= ctx.alpha * shownAlpha();
    ctx.graphics->drawText(layout, r, drawColor(ctx.alpha), oc, outline);
    if (drawnHook()) drawnHook()(*this, shown(), misfit(*this, layout, r, s.size));
  } catch (const std::exception& e) {
    failed_ = true;
    Log::exception(e, "drawing the text of " + node().path());
  }
}

LayoutSizes Text::layoutSizes(int axis) {
  if (failed_) return {};
  try {
    TextStyle s = style();
    if (axis == 0) return {0, Fonts::instance().preferredWidth(shown(), s), 0};
    return {0, Fonts::instance().preferredHeight(shown(), s, node().rect().size().x), 0};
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
  // Wrapped lines can run down into the clip from a box wholly above it, so that case is not
  // culled.
  if (overflow == Overflow::Wrap && wrap) return beside || below;
  return Graphic::outside(r, clip);
}

}  // namespace plat
