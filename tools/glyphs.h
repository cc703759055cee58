#pragma once
// Colour emoji and label text rendered into canvases through SDL_ttf.

#include <map>
#include <string>
#include <string_view>

#include "raster.h"

typedef struct _TTF_Font TTF_Font;

namespace art {

class Glyphs {
 public:
  // Opens Noto Color Emoji at its one bitmap size and the CJK label font (found through
  // fontconfig). Throws naming the font that is missing.
  Glyphs();
  ~Glyphs();
  Glyphs(const Glyphs&) = delete;
  Glyphs& operator=(const Glyphs&) = delete;

  // The emoji sequence (UTF-8, ZWJ sequences allowed) trimmed to its visible pixels.
  // Throws when the font has no glyph for it.
  const Canvas& emoji(const std::string& sequence);
  // One line of label text in `colour` at `px` pixels.
  Canvas text(std::string_view utf8, int px, Rgba colour);

 private:
  TTF_Font* emojiFont_ = nullptr;
  std::map<int, TTF_Font*> textFonts_;
  std::string textFontFile_;
  std::map<std::string, Canvas> cache_;
};

// The file of the first font fontconfig offers for `family`, or empty.
std::string findFontFile(const std::string& family);

}  // namespace art
