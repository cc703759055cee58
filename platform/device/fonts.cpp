/*
 * Turns text into positioned lines of runs and hands out the SDL_ttf fonts to draw them with. A
 * text is split into spans and then into single characters, each assigned to the main family or to
 * a fallback that has its glyph; these are broken into lines and measured run by run. Finished
 * layouts are cached by text and style, and opened fonts by pixel size. Changing the family or the
 * fallbacks drops both caches, since layouts store widths and face numbers.
 */
#include "platform/device/fonts.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/device/fonts_detail.h"
#include "platform/base/resources.h"
#include "platform/base/utf8.h"

namespace plat {
namespace {

constexpr std::size_t kMaxOpenFonts = 24;

struct Face {
  std::filesystem::path file;
  int index = 0;
};

#ifdef __EMSCRIPTEN__
// No fontconfig in the browser: the page preloads the fonts it ships under /fonts, and this
// table says which file holds which family (the Debian package's file of each).
std::optional<Face> findFace(const std::string& family) {
  static const struct {
    const char* family;
    const char* file;
    int index;
  } bundled[] = {
      // The characters the game's own texts use (the page loads it before the front page) ...
      {"WenQuanYi Micro Hei", "/fonts/wqy-microhei.ttf", 0},
      {"WenQuanYi Micro Hei", "/fonts/wqy-microhei.ttc", 0},
      // ... and the rest of the common characters, for what a player types (it comes later).
      {"WenQuanYi Micro Hei Typed", "/fonts/wqy-microhei-typed.ttf", 0},
      // The Latin face English is set in.
      {"Lato", "/fonts/lato.ttf", 0}};
  for (const auto& b : bundled) {
    std::error_code ec;
    // The first file that exists wins, so the .ttf is taken before the .ttc of the same family.
    // The error code keeps exists from throwing.
    if (family == b.family && std::filesystem::exists(b.file, ec)) return Face{b.file, b.index};
  }
  return std::nullopt;
}
#else
// Lists the family's faces exactly (fontconfig's matcher would substitute another font).
std::optional<Face> findFace(const std::string& family) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pat, os);
  std::optional<Face> best;
  // Slant counts for more than weight: with fontconfig's 80 for regular and 200 for bold, an
  // upright bold scores 880 and a slanted regular 500.
  int bestScore = -1;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
    // The upright regular face; bold is synthesised.
    int score = 1000 - std::abs(weight - FC_WEIGHT_REGULAR) - (slant != FC_SLANT_ROMAN ? 500 : 0);
    if (score > bestScore) {
      bestScore = score;
      // file points into the font set, so the path is copied before the set is destroyed.
      best = Face{reinterpret_cast<const char*>(file), index};
    }
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  FcFini();  // the lookup is done once per family; keep no fontconfig state around
  return best;
}
#endif

// One character of the text. span indexes Builder::spans; face 0 is the main family and k is
// fallbacks[k - 1].
struct Atom {
  char32_t cp;
  std::size_t span;
  int face = 0;
  bool glued = false;  // a word joiner followed it: no line break after it
};

// Marks that belong to the character before them (emoji variation, joiner, skin tones,
// combining marks), so they take its face and stay in its run.
bool joinsPrevious(char32_t c) {
  return c == 0xFE0F || c == 0xFE0E || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0x300 && c <= 0x36F) ||
         (c >= 0x64B && c <= 0x65F) || (c >= 0xE0020 && c <= 0xE007F);
}

// A family tried for characters the main one lacks, looked up on first need. looked without a face
// means it was not found, and it is not searched again until lookAgain clears the flag.
struct Fallback {
  explicit Fallback(std::string f) : family(std::move(f)) {}
  std::string family;
  bool looked = false;
  std::optional<Face> face;
  bool bitmap = false;        // one fixed size: opened once, scaled when drawn
  std::map<int, TTF_Font*> open;
};

}  // namespace

// The mutex is not recursive: methods in here run with it held and must not call back into the
// locking methods of Fonts. epoch is atomic because it is read without the lock.
struct Fonts::Impl {
  mutable std::mutex mutex;
  std::string family = "WenQuanYi Micro Hei";
  std::atomic<unsigned> epoch{0};
  std::optional<Face> face;
  std::map<int, TTF_Font*> open;
  std::list<int> fontUse;  // most recent first

  std::size_t layoutLimit = 1024;
  std::list<std::pair<std::string, TextLayout>> layouts;  // most recent first
  std::unordered_map<std::string, std::list<std::pair<std::string, TextLayout>>::iterator> layoutIndex;

#ifdef __EMSCRIPTEN__
  std::vector<Fallback> fallbacks{Fallback("WenQuanYi Micro Hei Typed")};
#else
  std::vector<Fallback> fallbacks{Fallback("Noto Color Emoji"), Fallback("DejaVu Sans")};
#endif
  std::unordered_map<char32_t, int> faceOf;  // code point -> face

  ~Impl() { closeFonts(); }

  // A TTF_Font* handed out before is invalid after this. The faces found stay, so the next use can
  // reopen files without a new lookup.
  void closeFonts() {
    for (auto& [px, f] : open) TTF_CloseFont(f);
    open.clear();
    fontUse.clear();
    for (auto& fb : fallbacks) {
      for (auto& [px, f] : fb.open) TTF_CloseFont(f);
      fb.open.clear();
    }
    faceOf.clear();
  }

  // The fallback's font at px, or nullptr when the family is not installed.
  TTF_Font* fallbackAt(std::size_t i, int px) {
    Fallback& fb = fallbacks[i];
    if (!fb.looked) {
      fb.looked = true;
      fb.face = findFace(fb.family);
      if (fb.face) {
        if (!TTF_WasInit() && TTF_Init() != 0) throw FontError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        // A bitmap face ignores the size asked for; 0 picks its first strike.
        TTF_Font* a = TTF_OpenFontIndex(fb.face->file.c_str(), 20, fb.face->index);
        TTF_Font* b = TTF_OpenFontIndex(fb.face->file.c_str(), 40, fb.face->index);
        // A face counts as bitmap when 20 and 40 give the same height. If either fails to open,
        // the family is treated as not installed.
        if (!a || !b) fb.face.reset();
        else fb.bitmap = TTF_FontHeight(a) == TTF_FontHeight(b);
        if (a) TTF_CloseFont(a);
        if (b) TTF_CloseFont(b);
      }
    }
    if (!fb.face) return nullptr;
    px = fb.bitmap ? 0 : std::clamp(px, 1, 1000);
    if (auto it = fb.open.find(px); it != fb.open.end()) return it->second;
    if (fb.open.size() >= kMaxOpenFonts / 2) {
      for (auto& [p, f] : fb.open) TTF_CloseFont(f);
      fb.open.clear();
    }
    TTF_Font* f = TTF_OpenFontIndex(fb.face->file.c_str(), px, fb.face->index);
    if (!f) return nullptr;
    fb.open[px] = f;
    return f;
  }

  // ASCII skips the lookup and stays with the main family. Otherwise the main font is asked first,
  // then the fallbacks in order, at 32 px since only the presence of a glyph matters. A character
  // that none of them has is stored as 0 and goes to the main font.
  int faceFor(char32_t cp) {
    if (cp < 0x80) return 0;
    if (auto it = faceOf.find(cp); it != faceOf.end()) return it->second;
    int face = 0;
    if (!TTF_GlyphIsProvided32(fontAt(32), cp)) {
      for (std::size_t i = 0; i < fallbacks.size() && face == 0; ++i)
        if (TTF_Font* f = fallbackAt(i, 32); f && TTF_GlyphIsProvided32(f, cp)) face = static_cast<int>(i) + 1;
    }
    faceOf[cp] = face;
    return face;
  }

  // Outline fonts open at the wanted size and need no scaling. A bitmap font is scaled to the main
  // font's height: 30 against a strike of 120 gives 0.25.
  float scaleOf(int face, int px) {
    if (face <= 0 || face > static_cast<int>(fallbacks.size())) return 1;
    TTF_Font* f = fallbackAt(static_cast<std::size_t>(face - 1), px);
    if (!f || !fallbacks[static_cast<std::size_t>(face - 1)].bitmap) return 1;
    return static_cast<float>(TTF_FontHeight(fontAt(px))) / static_cast<float>(std::max(1, TTF_FontHeight(f)));
  }

  // Throws FontError when the family is missing, unlike a fallback, which is skipped. The failure
  // is not remembered, so a later call searches again.
  const Face& resolveFace() {
    if (face) return *face;
    face = findFace(family);
    if (!face)
      throw FontError("font family \"" + family +
                      "\" is not installed (fontconfig lists no font of it; on Debian it comes with fonts-wqy-microhei)");
    return *face;
  }

  TTF_Font* fontAt(int px) {
    px = std::clamp(px, 1, 1000);
    if (auto it = open.find(px); it != open.end()) {
      fontUse.remove(px);
      fontUse.push_front(px);
      return it->second;
    }
    const Face& f = resolveFace();
    if (!TTF_WasInit() && TTF_Init() != 0) throw FontError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), px, f.index);
    if (!font) throw FontError("cannot open font " + f.file.string() + " of \"" + family + "\": " + TTF_GetError());
    // Evicting only after the new font has opened means a failed open leaves the cache as it was.
    // The 25th size closes the one unused for longest.
    if (open.size() >= kMaxOpenFonts) {
      int victim = fontUse.back();
      fontUse.pop_back();
      TTF_CloseFont(open[victim]);
      open.erase(victim);
    }
    open[px] = font;
    fontUse.push_front(px);
    return font;
  }

  // One TTF_Font per size and face is shared by all outlines, so the outline set here lasts only
  // until the next call for that size. Measuring sets it back to 0.
  TTF_Font* styled(int px, bool bold, int outline, int face = 0) {
    TTF_Font* f = nullptr;
    if (face > 0 && face <= static_cast<int>(fallbacks.size())) {
      f = fallbackAt(static_cast<std::size_t>(face - 1), px);
      if (f && fallbacks[static_cast<std::size_t>(face - 1)].bitmap) return f;  // no bold or outline for bitmaps
    }
    if (!f) f = fontAt(px);
    // Bold is drawn by the renderer (Fonts::boldSpread): the font's own emboldening is far too
    // heavy for dense CJK glyphs such as 删 and runs their strokes together.
    (void)bold;
    if (TTF_GetFontStyle(f) != TTF_STYLE_NORMAL) TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    if (TTF_GetFontOutline(f) != outline) TTF_SetFontOutline(f, outline);
    return f;
  }

  // Width in canvas units of text at `size`; fonts open at whole pixel sizes, so scale.
  float width(const std::string& s, float size, bool bold, int face = 0) {
    if (s.empty()) return 0;
    // A size of 20.4 opens at 20 px; a width of 100 measured there becomes 100 * 20.4 / 20 = 102.
    int px = std::max(1, static_cast<int>(std::lround(size)));
    int w = 0, h = 0;
    TTF_SizeUTF8(styled(px, bold, 0, face), s.c_str(), &w, &h);
    if (bold) w += spreadOf(face, px);
    return static_cast<float>(w) * scaleOf(face, px) * size / static_cast<float>(px);
  }

  int spreadOf(int face, int px) {
    if (face > 0 && face <= static_cast<int>(fallbacks.size())) {
      // Called for its side effect: the bitmap flag is known only after the first lookup.
      fallbackAt(static_cast<std::size_t>(face - 1), px);
      if (fallbacks[static_cast<std::size_t>(face - 1)].bitmap) return 0;
    }
    // 20 px gives 0.56, rounded to 1, and 72 px gives 2; small text still gets one pixel.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(px) / 36.0f)));
  }

  void metrics(float size, float& lineHeight, float& ascent) {
    int px = std::max(1, static_cast<int>(std::lround(size)));
    // Taken from the main family whatever face a run uses, so an emoji does not change the height
    // of its line.
    TTF_Font* f = styled(px, false, 0);
    float k = size / static_cast<float>(px);
    lineHeight = static_cast<float>(TTF_FontLineSkip(f)) * k;
    ascent = static_cast<float>(TTF_FontAscent(f)) * k;
  }

  TextLayout build(const std::string& text, const TextStyle& style, float maxWidth);
  const TextLayout& cached(const std::string& text, const TextStyle& style, float maxWidth);
  void trimLayouts();
};

namespace {

// Builds one layout. Ranges of atoms are half-open, [a, b), and the style reference has to outlive
// the builder.
struct Builder {
  Fonts::Impl& fonts;
  const TextStyle& style;
  std::vector<RichSpan> spans;
  std::vector<Atom> atoms;
  TextLayout out;

  // Runs of [a, b): neighbouring atoms of the same span share a run.
  std::vector<TextRun> runs(std::size_t a, std::size_t b) {
    std::vector<TextRun> rs;
    for (std::size_t i = a; i < b; ++i) {
      const RichSpan& sp = spans[atoms[i].span];
      if (rs.empty() || i == a || atoms[i].span != atoms[i - 1].span || atoms[i].face != atoms[i - 1].face)
        rs.push_back(TextRun{{}, 0, 0, sp.size, sp.bold, sp.color, atoms[i].face});
      utf8::append(rs.back().text, atoms[i].cp);
    }
    return rs;
  }

  float width(std::size_t a, std::size_t b) {
    float w = 0;
    for (auto& r : runs(a, b)) w += fonts.width(r.text, r.size, r.bold, r.face);
    return w;
  }

  std::size_t trimRight(std::size_t a, std::size_t b) const {
    while (b > a && text::isSpace(atoms[b - 1].cp)) --b;
    return b;
  }

  // Appends a line below the ones before it, so lines have to be emitted from top to bottom.
  // emptySize gives a line without runs its height.
  void emit(std::size_t a, std::size_t b, float emptySize) {
    TextLine line;
    line.runs = runs(a, b);
    float x = 0;
    for (auto& r : line.runs) {
      r.x = x;
      r.width = fonts.width(r.text, r.size, r.bold, r.face);
      x += r.width;
    }
    line.width = x;
    float lh = 0, asc = 0;
    if (line.runs.empty()) fonts.metrics(emptySize, lh, asc);
    for (auto& r : line.runs) {
      float h = 0, a2 = 0;
      fonts.metrics(r.size, h, a2);
      lh = std::max(lh, h);
      asc = std::max(asc, a2);
    }
    line.height = lh * style.lineSpacing;
    line.ascent = asc;
    line.y = out.height;
    out.height += line.height;
    out.width = std::max(out.width, line.width);
    out.lines.push_back(std::move(line));
  }

  // End (exclusive, before trimming) of the line starting at `start`: the furthest break
  // that fits, else as many characters as fit (at least one).
  std::size_t lineEnd(std::size_t start, std::size_t end, const std::vector<std::size_t>& breaks, float maxWidth) {
    if (width(start, trimRight(start, end)) <= maxWidth) return end;
    // Only breaks beyond start qualify, otherwise a line could end where it began.
    auto first = std::upper_bound(breaks.begin(), breaks.end(), start);
    std::size_t lo = first - breaks.begin(), hi = breaks.size();  // candidates [lo, hi)
    std::size_t found = 0;
    bool any = false;
    // Bisects on the assumption that a longer line is wider. With breaks 3, 7, 12 and room up to
    // 7: 7 fits, 12 does not, so 7 is returned.
    while (lo < hi) {
      std::size_t mid = (lo + hi) / 2;
      if (width(start, trimRight(start, breaks[mid])) <= maxWidth) {
        found = breaks[mid];
        any = true;
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    // With no break that fits, or one that leaves only spaces, the line is cut between characters,
    // even inside a word or a glued pair.
    if (any && trimRight(start, found) > start) return found;
    // Starting at one character guarantees progress even when that one is too wide. With ten
    // characters and room for four, mid goes 5, 3, 4 and a ends at 4.
    std::size_t a = start + 1, b = end;  // largest k in [a, b) fitting
    while (a + 1 < b) {
      std::size_t mid = (a + b) / 2;
      if (width(start, mid) <= maxWidth) a = mid;
      else b = mid;
    }
    return a;
  }

  // A label of one line: a player's text with line breaks or a long name must not spill
  // over the screen, so it stays on its line and ends in "…" where the box ends.
  void singleLine(float maxWidth) {
    for (auto& a : atoms)
      if (a.cp == '\n' || a.cp == '\t') a.cp = ' ';
    std::size_t n = atoms.size();
    if (maxWidth > 0 && n > 0 && width(0, n) > maxWidth) {
      const std::size_t span = atoms.back().span;
      const RichSpan& sp = spans[span];
      const float dots = fonts.width("…", sp.size, sp.bold);
      std::size_t a = 0, b = n;  // largest k in [a, b) with the text and the dots fitting
      while (a + 1 < b) {
        std::size_t mid = (a + b) / 2;
        if (width(0, mid) + dots <= maxWidth) a = mid;
        else b = mid;
      }
      std::size_t keep = trimRight(0, a);
      atoms.resize(keep);
      // The dots take size and colour from the last character kept, or from the end of the text if
      // nothing was kept.
      atoms.push_back({U'…', keep > 0 ? atoms[keep - 1].span : span, fonts.faceFor(U'…')});
      n = atoms.size();
    }
    emit(0, trimRight(0, n), style.size);
  }

  void paragraph(std::size_t start, std::size_t end, float maxWidth, float emptySize) {
    if (start == end) {
      emit(start, end, emptySize);
      return;
    }
    std::vector<std::size_t> breaks;
    for (std::size_t i = start + 1; i < end; ++i)
      if (!atoms[i - 1].glued && text::canBreakBetween(atoms[i - 1].cp, atoms[i].cp)) breaks.push_back(i);
    while (start < end) {
      std::size_t stop = maxWidth > 0 ? lineEnd(start, end, breaks, maxWidth) : end;
      emit(start, trimRight(start, stop), emptySize);
      // Spaces around a wrap are dropped, while those at the start of the paragraph are kept. stop
      // is always past start, so the loop ends.
      start = stop;
      while (start < end && text::isSpace(atoms[start].cp)) ++start;
    }
  }
};

// Sizes count to a millionth, as printed decimals would; the key is built without printing them
// (it is looked up for every text drawn).
std::string cacheKey(const std::string& text, const TextStyle& s, float maxWidth) {
  std::string key;
  key.reserve(text.size() + 32);
  key = text;
  key += '\0';
  auto number = [&](float v) {
    const long long k = std::llround(static_cast<double>(v) * 1e6);
    key.append(reinterpret_cast<const char*>(&k), sizeof k);
  };
  number(s.size);
  key += static_cast<char>(s.bold | s.richText << 1 | s.wrap << 2 | s.truncate << 3 | s.singleLine << 4);
  key += static_cast<char>(s.align);
  number(s.lineSpacing);
  // The width counts only if it can change the result, so text that neither wraps nor is cut
  // shares one entry for any box width.
  number(s.wrap || s.singleLine ? maxWidth : 0.f);
  return key;
}

}  // namespace

TextLayout Fonts::Impl::build(const std::string& text, const TextStyle& style, float maxWidth) {
  Builder b{*this, style, {}, {}, {}};
  b.out.align = style.align;
  b.out.truncate = style.truncate;
  if (style.richText)
    b.spans = parseRichText(text, style.size, style.bold);
  else
    b.spans.push_back(RichSpan{text, style.size, style.bold, std::nullopt});
  for (std::size_t s = 0; s < b.spans.size(); ++s)
    for (char32_t cp : utf8::decode(b.spans[s].text)) {
      if (cp == utf8::kWordJoiner) {
        // Not drawn and no room: it only glues its neighbours together.
        if (!b.atoms.empty()) b.atoms.back().glued = true;
      } else if (cp != '\r') {
        // A mark takes the face of the atom before it; one at the very start has none and is
        // looked up itself. Dropping '\r' makes "\r\n" a single break.
        b.atoms.push_back({cp, s, joinsPrevious(cp) && !b.atoms.empty() ? b.atoms.back().face : faceFor(cp)});
      }
    }
  if (style.singleLine) {
    b.singleLine(maxWidth);
    if (text.empty()) b.out.width = 0;
    return std::move(b.out);
  }
  float wrapWidth = style.wrap ? maxWidth : 0;
  std::size_t start = 0;
  float emptySize = style.size;
  // Runs one step past the end to close the last paragraph. "a\n" gives [0, 1) and the empty [2,
  // 2), so a trailing break adds a blank line.
  for (std::size_t i = 0; i <= b.atoms.size(); ++i) {
    if (i < b.atoms.size() && b.atoms[i].cp != '\n') continue;
    b.paragraph(start, i, wrapWidth, emptySize);
    if (i < b.atoms.size()) emptySize = b.spans[b.atoms[i].span].size;
    start = i + 1;
  }
  if (text.empty()) b.out.width = 0;
  return std::move(b.out);
}

// The reference is good only until the entry is evicted or the cache cleared, so callers copy what
// they need under the lock.
const TextLayout& Fonts::Impl::cached(const std::string& text, const TextStyle& style, float maxWidth) {
  std::string key = cacheKey(text, style, maxWidth);
  if (auto it = layoutIndex.find(key); it != layoutIndex.end()) {
    layouts.splice(layouts.begin(), layouts, it->second);
    return it->second->second;
  }
  TextLayout l = build(text, style, maxWidth);
  layouts.emplace_front(key, std::move(l));
  layoutIndex[key] = layouts.begin();
  trimLayouts();
  return layouts.front().second;
}

// The index entry goes first because its key is read from the list node. At least one layout
// stays, which keeps the reference returned by cached valid.
void Fonts::Impl::trimLayouts() {
  while (layouts.size() > layoutLimit && layouts.size() > 1) {
    layoutIndex.erase(layouts.back().first);
    layouts.pop_back();
  }
}

Fonts& Fonts::instance() {
  static Fonts f;
  static const bool listening = (Resources::onArrival([] { f.lookAgain(); }), true);
  (void)listening;
  return f;
}

Fonts::Impl& Fonts::impl() {
  static Impl i;
  return i;
}

// The new family is not checked here; one that is not installed throws FontError at the first use
// that needs its font.
void Fonts::setFamily(std::string family) {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  if (family == d.family) return;
  d.family = std::move(family);
  ++d.epoch;
  d.face.reset();
  d.closeFonts();
  d.layouts.clear();
  d.layoutIndex.clear();
}

unsigned Fonts::epoch() const { return const_cast<Fonts*>(this)->impl().epoch.load(); }

std::string Fonts::family() const {
  auto& d = const_cast<Fonts*>(this)->impl();
  std::lock_guard lock(d.mutex);
  return d.family;
}

std::filesystem::path Fonts::fontFile() {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  return d.resolveFace().file;
}

TextLayout Fonts::layout(const std::string& text, const TextStyle& style, float maxWidth) {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  return d.cached(text, style, maxWidth);
}

Vec2 Fonts::measure(const std::string& text, const TextStyle& style, float maxWidth) {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  const TextLayout& l = d.cached(text, style, maxWidth);
  return {l.width, l.height};
}

// Width 0 turns wrapping off, so this is the width of the widest unwrapped line.
float Fonts::preferredWidth(const std::string& text, const TextStyle& style) { return measure(text, style, 0).x; }

float Fonts::preferredHeight(const std::string& text, const TextStyle& style, float width) {
  return measure(text, style, width).y;
}

// The cache keeps ownership: callers must not close the font, and it can go away when sizes are
// evicted or when the family, the fallbacks or the cache are reset.
TTF_Font* Fonts::font(int pixels, bool bold, int outline, int face) {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  return d.styled(pixels, bold, std::max(0, outline), face);
}

int Fonts::boldSpread(int pixels, int face) {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  return d.spreadOf(face, std::max(1, pixels));
}

float Fonts::faceScale(int face, int pixels) {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  return d.scaleOf(face, std::max(1, pixels));
}

void Fonts::setFallbacks(std::vector<std::string> families) {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  // Fallback does not close its fonts itself, so this has to come before the list is cleared.
  d.closeFonts();
  d.fallbacks.clear();
  ++d.epoch;
  for (auto& f : families) d.fallbacks.push_back(Fallback{std::move(f)});
  d.layouts.clear();
  d.layoutIndex.clear();
}

void Fonts::lookAgain() {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  bool changed = false;
  for (auto& fb : d.fallbacks) {
    if (!fb.looked || fb.face) continue;
    fb.looked = false;
    changed = true;
  }
  if (!changed) return;
  // Characters assigned to the main font for want of a fallback have to be judged anew, and so do
  // the layouts built on them.
  d.faceOf.clear();
  d.layouts.clear();
  d.layoutIndex.clear();
}

void Fonts::setLayoutCacheLimit(std::size_t entries) {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  // The limit stays at 1 or more, as cached returns the entry it has just added.
  d.layoutLimit = std::max<std::size_t>(1, entries);
  d.trimLayouts();
}

std::size_t Fonts::cachedLayouts() const {
  auto& d = const_cast<Fonts*>(this)->impl();
  std::lock_guard lock(d.mutex);
  return d.layouts.size();
}

void Fonts::clear() {
  auto& d = impl();
  std::lock_guard lock(d.mutex);
  d.closeFonts();
  d.layouts.clear();
  d.layoutIndex.clear();
}

TextLayout layoutText(const std::string& text, const TextStyle& style, float maxWidth) {
  return Fonts::instance().layout(text, style, maxWidth);
}

Vec2 measureText(const std::string& text, const TextStyle& style, float maxWidth) {
  return Fonts::instance().measure(text, style, maxWidth);
}

}  // namespace plat
