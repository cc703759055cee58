/*
 * Renders emoji and label text into canvases with SDL_ttf, using fontconfig to find font files by
 * family. The constructor opens the emoji font but only locates the text font, which is opened
 * once for each pixel size when text first asks for it. Emoji are checked for glyphs, trimmed and
 * cached by sequence, while text is rendered anew on every call. The object owns its open fonts
 * and closes them on destruction.
 */
#include "glyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace art {
namespace {

constexpr const char* kEmojiFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kEmojiFamily = "Noto Color Emoji";
constexpr const char* kTextFamily = "WenQuanYi Micro Hei";
// The only strike the bitmap font carries; other sizes fail to open.
constexpr int kEmojiStrike = 109;

// Finds the bounding box of pixels with alpha above 0.02 and copies it out. x1 stays -1 when there
// is none, and the result is then an empty canvas, which emoji turns into an error.
Canvas trimmed(const Canvas& c) {
  int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y).a > 0.02f) {
        x0 = std::min(x0, x); y0 = std::min(y0, y);
        x1 = std::max(x1, x); y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  Canvas out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.at(x - x0, y - y0) = c.at(x, y);
  return out;
}

// Code points of a UTF-8 text; throws on a malformed sequence.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length; 0 marks a byte that cannot start a
    // character. For 📦 (F0 9F 93 A6) n is 4, the mask 0x7f >> 4 keeps the low three bits, and
    // three rounds of six bits build 0x1F4E6.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // The length test must come before the loop below, which reads n - 1 bytes ahead.
    if (n == 0 || i + n > s.size()) throw std::runtime_error("malformed UTF-8 in \"" + s + "\"");
    char32_t cp = n == 1 ? b : b & (0x7f >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Joiners, variation selectors and skin-tone modifiers have no glyph of their own.
bool isModifier(char32_t cp) {
  return cp == 0x200d || cp == 0xfe0f || cp == 0xfe0e || (cp >= 0x1f3fb && cp <= 0x1f3ff);
}

}  // namespace

std::string findFontFile(const std::string& family) {
  // A configuration of our own, released below: the process-wide one is never freed.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pat) {
    FcConfigDestroy(config);
    return {};
  }
  // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pat, &result);
  std::string file;
  FcChar8* fam = nullptr;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      std::string(reinterpret_cast<char*>(fam)) == family)
    file = reinterpret_cast<char*>(path);
  // The path belongs to match, so it is copied into file before this release.
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  FcConfigDestroy(config);
  return file;
}

Glyphs::Glyphs() {
  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  // The usual install path is tried first, which saves a fontconfig search when it exists.
  std::string emojiFile = std::filesystem::exists(kEmojiFile) ? kEmojiFile : findFontFile(kEmojiFamily);
  if (emojiFile.empty())
    throw std::runtime_error(std::string("font \"") + kEmojiFamily + "\" not found (package fonts-noto-color-emoji)");
  emojiFont_ = TTF_OpenFont(emojiFile.c_str(), kEmojiStrike);
  if (!emojiFont_) throw std::runtime_error("cannot open " + emojiFile + ": " + TTF_GetError());
  textFontFile_ = findFontFile(kTextFamily);
  if (textFontFile_.empty())
    throw std::runtime_error(std::string("font \"") + kTextFamily + "\" not found (package fonts-wqy-microhei)");
}

Glyphs::~Glyphs() {
  if (emojiFont_) TTF_CloseFont(emojiFont_);
  for (auto& [px, f] : textFonts_) TTF_CloseFont(f);
}

// The returned reference stays valid as long as this object, since map entries do not move when
// others are added and nothing here removes them.
const Canvas& Glyphs::emoji(const std::string& sequence) {
  auto it = cache_.find(sequence);
  if (it != cache_.end()) return it->second;
  // A sequence the font lacks renders as an empty box; refuse it instead of drawing tofu.
  for (char32_t cp : codePoints(sequence))
    if (!isModifier(cp) && !TTF_GlyphIsProvided32(emojiFont_, cp))
      throw std::runtime_error("emoji font has no glyph for \"" + sequence + "\"");
  SDL_Surface* s = TTF_RenderUTF8_Blended(emojiFont_, sequence.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) throw std::runtime_error("cannot render emoji \"" + sequence + "\": " + TTF_GetError());
  Canvas c = trimmed(Canvas::fromSurface(s));
  SDL_FreeSurface(s);
  // Having a glyph does not ensure visible pixels, so a blank result is refused before it can be
  // cached.
  if (c.width() == 0) throw std::runtime_error("emoji \"" + sequence + "\" has no visible pixels");
  return cache_.emplace(sequence, std::move(c)).first->second;
}

Canvas Glyphs::text(std::string_view utf8, int px, Rgba colour) {
  auto it = textFonts_.find(px);
  // Fonts are kept by size; fitLabel alone may ask for ten sizes, and reopening the file for each
  // label would be slow.
  if (it == textFonts_.end()) {
    TTF_Font* f = TTF_OpenFont(textFontFile_.c_str(), px);
    if (!f) throw std::runtime_error("cannot open " + textFontFile_ + ": " + TTF_GetError());
    it = textFonts_.emplace(px, f).first;
  }
  std::string s(utf8);
  // SDL_ttf reports an error for text of zero width, so an empty label becomes a single blank
  // pixel.
  if (s.empty()) return Canvas(1, 1);
  // Channels are scaled from 0..1 to bytes. Alpha is fixed at opaque, so colour.a has no effect.
  SDL_Color c{static_cast<Uint8>(colour.r * 255), static_cast<Uint8>(colour.g * 255),
              static_cast<Uint8>(colour.b * 255), 255};
  SDL_Surface* surf = TTF_RenderUTF8_Blended(it->second, s.c_str(), c);
  if (!surf) throw std::runtime_error("cannot render text \"" + s + "\": " + TTF_GetError());
  Canvas out = Canvas::fromSurface(surf);
  SDL_FreeSurface(surf);
  return out;
}

}  // namespace art
