#pragma once
// Text: the game font found through fontconfig (in the browser build, among the fonts the page
// preloads), rich-text tags, line wrapping for CJK and Latin, alignment and measuring. Sizes
// and positions are canvas units (1 unit = 1 pixel at the design resolution). Works without a
// window; the renderer rasterises the layouts.
//
// Rich text: <color=#rrggbb[aa]>..</color>, <size=N>..</size>, <b>..</b>. A tag that is not
// one of these, a malformed value or a closing tag with nothing open is shown as text; a tag
// left open runs to the end.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace plat {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
  float size = 44;
  bool bold = false;
  bool richText = true;
  bool wrap = true;        // false: lines break only at "\n"
  bool truncate = false;   // lines that do not fit the box height entirely are not drawn
  bool singleLine = false; // one line whatever the text: breaks shown as spaces, and a text
                           // wider than maxWidth cut to end in "…"
  TextAlign align = TextAlign::UpperLeft;
  float lineSpacing = 1;   // multiplies the font's line height
};

// A piece of text with one look, as the tags leave it.
struct RichSpan {
  std::string text;
  float size = 44;
  bool bold = false;
  std::optional<Color> color;  // nothing: the text's own colour
  bool operator==(const RichSpan&) const = default;
};
std::vector<RichSpan> parseRichText(std::string_view text, float size, bool bold);

struct TextRun {
  std::string text;
  float x = 0;       // from the line's left edge
  float width = 0;
  float size = 44;
  bool bold = false;
  std::optional<Color> color;
  int face = 0;      // 0: the game font; 1, 2, ...: the fallback that has these glyphs
};

struct TextLine {
  std::vector<TextRun> runs;
  float y = 0;       // top of the line from the top of the text
  float width = 0;
  float height = 0;
  float ascent = 0;  // baseline = y + ascent
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // all lines
  TextAlign align = TextAlign::UpperLeft;
  bool truncate = false;
};

class Fonts {
 public:
  static Fonts& instance();

  // The family looked up through fontconfig; the game's is "WenQuanYi Micro Hei".
  void setFamily(std::string family);
  std::string family() const;
  // Goes up whenever the family or the fallbacks change: glyphs drawn before are stale.
  unsigned epoch() const;
  // The font file for the family; throws FontError naming the family when it is missing.
  std::filesystem::path fontFile();

  // `maxWidth` <= 0 or style.wrap false: no wrapping. Layouts are cached.
  TextLayout layout(const std::string& text, const TextStyle& style, float maxWidth);
  Vec2 measure(const std::string& text, const TextStyle& style, float maxWidth);
  float preferredWidth(const std::string& text, const TextStyle& style);
  float preferredHeight(const std::string& text, const TextStyle& style, float width);

  // The renderer's font at a pixel size with bold and outline set (owned by Fonts; valid
  // until the next call that opens a font). Main thread only. `face` is a run's face; a
  // fallback missing on this machine gives the game font.
  TTF_Font* font(int pixels, bool bold = false, int outline = 0, int face = 0);
  // How many pixels wider bold text is drawn: the glyphs are struck that many times, one pixel
  // apart (0 for a bitmap face, which has no bold).
  int boldSpread(int pixels, int face = 0);
  // What a face's rendered glyphs are scaled by at a pixel size: 1, except for a bitmap face
  // (colour emoji come in one fixed size), which is scaled to the game font's height.
  float faceScale(int face, int pixels);

  // Glyphs the game font lacks come from these families, in order ("Noto Color Emoji" for
  // emoji, "DejaVu Sans" for other scripts). A family that is not installed is skipped.
  void setFallbacks(std::vector<std::string> families);
  // Looks again for the fallback families that were not there (the browser build's second
  // font arrives after the front page) and lays out afresh.
  void lookAgain();

  void setLayoutCacheLimit(std::size_t entries);
  std::size_t cachedLayouts() const;
  void clear();  // closes fonts and drops the caches

  struct Impl;  // internal

 private:
  Fonts() = default;
  Impl& impl();
};

TextLayout layoutText(const std::string& text, const TextStyle& style, float maxWidth);
Vec2 measureText(const std::string& text, const TextStyle& style, float maxWidth);

}  // namespace plat
