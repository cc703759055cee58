#pragma once
// A text label: UTF-8, rich-text tags, size, colour, alignment, wrapping, overflow, outline.

#include <cstdint>
#include <functional>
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
  // The text is shown in the player's language (platform/base/locale.h); off for what the
  // player typed. `context` picks one of two translations of the same Chinese text.
  bool translate = true;
  std::string context;

  Text() { color = Color{0.925f, 0.91f, 0.882f, 1}; }

  void setText(std::string t) { text = std::move(t); }
  // `text` as drawn and measured: translated when the game speaks another language.
  const std::string& shown() const;
  // The style the font code lays this text out with (size as given, before shrinking).
  TextStyle style() const;
  // The size actually used for a box of this width and height (Shrink may lower it).
  float fittedSize(float width, float height) const;

  void draw(DrawContext& ctx, const Rect& canvasRect) override;
  // Told of every label drawn, with what it showed and, when that did not fit its box, how
  // (empty when it did): the check that no text runs past its box or is cut.
  using DrawnHook = std::function<void(const Text&, const std::string& shown, const std::string& misfit)>;
  static void setDrawnHook(DrawnHook hook);
  // Unwrapped text may run past every edge, wrapped text past the bottom.
  bool outside(const Rect& canvasRect, const Rect& clip) const override;
  LayoutSizes layoutSizes(int axis) override;

 private:
  bool failed_ = false;  // the font failed once; logged, then drawn as nothing
  mutable std::string shownSource_, shown_;
  mutable std::uint64_t shownGeneration_ = ~0ull;
};

}  // namespace plat
