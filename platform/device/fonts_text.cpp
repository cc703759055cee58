// Rich-text tags and line-break rules.
#include <charconv>

#include "platform/device/fonts.h"
#include "platform/device/fonts_detail.h"

namespace plat {
namespace text {

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

// U+3000 lies in the second range, so the ideographic space counts as a character a line can break
// beside, while isSpace covers just the blank and the tab.
bool isCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x2e80 && c <= 0x303f) || (c >= 0x3040 && c <= 0x9fff) ||
         (c >= 0xa000 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x3ffff);
}

namespace {

// Closing marks stay with the text before them, opening marks with the text after.
bool noLineStart(char32_t c) {
  static constexpr std::u32string_view marks =
      U"，。、；：？！）」』】》〉〕〗〙〛…‥—～・ー々ゝゞヽヾ’”％,.;:?!)]}%\u3001\u3002\uff09\uff0c\uff0e\uff1a\uff1b\uff1f\uff01\uff3d\uff5d";
  return marks.find(c) != std::u32string_view::npos;
}

bool noLineEnd(char32_t c) {
  static constexpr std::u32string_view marks = U"（「『【《〈〔〖〘〚‘“([{\uff08\uff3b\uff5b";
  return marks.find(c) != std::u32string_view::npos;
}

}  // namespace

// The order of the tests decides the result: a closing mark stays off the line start even when a
// space comes before it, so " ," does not break. In "a b" the break falls between the space and
// "b", and two Latin letters next to each other give false, which keeps words whole.
bool canBreakBetween(char32_t a, char32_t b) {
  if (isSpace(b)) return false;  // breaks go after a run of spaces
  if (noLineStart(b) || noLineEnd(a)) return false;
  if (isSpace(a)) return true;
  return isCjk(a) || isCjk(b);
}

}  // namespace text

namespace {

struct OpenTag {
  enum Kind { Color, Size, Bold } kind;
  RichSpan look;  // the look before the tag opened
};

// The number must use up the entire value, so "44px" fails. The form !(f > 0) also turns away NaN,
// and infinity fails the upper bound. `out` is untouched on failure.
bool parseSize(std::string_view v, float& out) {
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  if (ec != std::errc() || end != v.data() + v.size() || !(f > 0) || f > 1000) return false;
  out = f;
  return true;
}

// Tries the tag starting at text[i] == '<'; on success changes `look`/`open` and returns its length.
size_t applyTag(std::string_view text, size_t i, RichSpan& look, std::vector<OpenTag>& open) {
  size_t close = text.find('>', i);
  if (close == std::string_view::npos) return 0;
  std::string_view tag = text.substr(i + 1, close - i - 1);
  size_t len = close - i + 1;
  // A closing tag matches the innermost open tag and nothing further out: in "<b><size=20>x</b>"
  // the "</b>" finds Size on top, gives 0 and is shown as text. On a match the saved look comes
  // back whole, so nested sizes and colours unwind in order.
  auto closeKind = [&](OpenTag::Kind kind) -> size_t {
    if (open.empty() || open.back().kind != kind) return 0;
    look = open.back().look;
    open.pop_back();
    return len;
  };
  if (tag == "b") {
    open.push_back({OpenTag::Bold, look});
    look.bold = true;
    return len;
  }
  if (tag == "/b") return closeKind(OpenTag::Bold);
  if (tag == "/color") return closeKind(OpenTag::Color);
  if (tag == "/size") return closeKind(OpenTag::Size);
  if (tag.starts_with("color=")) {
    auto value = tag.substr(6);
    // The length test stops a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    auto c = parseHexColor(value);
    if (!c) return 0;
    open.push_back({OpenTag::Color, look});
    look.color = *c;
    return len;
  }
  if (tag.starts_with("size=")) {
    float s = 0;
    if (!parseSize(tag.substr(5), s)) return 0;
    open.push_back({OpenTag::Size, look});
    look.size = s;
    return len;
  }
  return 0;
}

}  // namespace

// `look` keeps an empty text throughout and holds the style in force, while `current` gathers the
// characters drawn in it. When applyTag returns 0 the '<' is added as an ordinary character and
// the scan moves on by one.
std::vector<RichSpan> parseRichText(std::string_view textIn, float size, bool bold) {
  std::vector<RichSpan> spans;
  RichSpan look{{}, size, bold, std::nullopt};
  std::vector<OpenTag> open;
  RichSpan current = look;
  auto flush = [&] {
    if (current.text.empty()) return;
    // Neighbours with an equal look are joined, so "a<b></b>c" gives the single span "ac": the
    // bold stretch is empty and is never pushed.
    if (!spans.empty() && spans.back().size == current.size && spans.back().bold == current.bold &&
        spans.back().color == current.color)
      spans.back().text += current.text;
    else
      spans.push_back(current);
    current.text.clear();
  };
  for (size_t i = 0; i < textIn.size();) {
    if (textIn[i] == '<') {
      if (size_t n = applyTag(textIn, i, look, open)) {
        flush();
        current = look;
        i += n;
        continue;
      }
    }
    current.text += textIn[i++];
  }
  flush();
  return spans;
}

}  // namespace plat
