#pragma once
// A text label: UTF-8, rich-text tags, size, colour, alignment, wrapping, overflow, outline.

#include <string>

#include "platform/device/fonts.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace plat {

class Text : public Graphic, public LayoutSource {
 public:
  using Align = TextAlign;
  // Wrap: lines wrap at the width (when `wrap`) and may run past the bottom. Overflow: no
  // wrapping, text may run past every edge. Truncate: wrap, and lines that do not fit the
  // height are not drawn. Shrink: wrap, and the size goes down until the text fits. With
  // `wrap` false (and not Overflow) the label is one line that ends in "…" at its width.
  enum class Overflow { Wrap, Overflow, Truncate, Shrink };

  std::string text;
  float fontSize = 44;
  bool bold = false;
  Align align = Align::UpperLeft;
  bool wrap = true;
  Overflow overflow = Overflow::Wrap;
  bool richText = true;
  float lineSpacing = 1;
  Color outlineColor = Color::black();
  float outline = 0;   // outline width in canvas units; 0 = none
  float minShrinkSize = 10;

  Text() { color = Color{0.925f, 0.91f, 0.882f, 1}; }

  void setText(std::string t) { text = std::move(t); }
  // The style the font code lays this text out with (size as given, before shrinking).
  TextStyle style() const;
  // The size actually used for a box of this width and height (Shrink may lower it).
  float fittedSize(float width, float height) const;

  void draw(DrawContext& ctx, const Rect& canvasRect) override;
  // Unwrapped text may run past every edge, wrapped text past the bottom.
  bool outside(const Rect& canvasRect, const Rect& clip) const override;
  LayoutSizes layoutSizes(int axis) override;

 private:
  bool failed_ = false;  // the font failed once; logged, then drawn as nothing
};

}  // namespace plat
