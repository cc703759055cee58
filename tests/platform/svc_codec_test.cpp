// Hex colours and UTF-8: the one parser and the one codec every part of the platform uses.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/device/fonts.h"
#include "platform/scene/geometry.h"
#include "platform/base/utf8.h"

using namespace plat;

namespace {

// Scales a byte to a colour channel. The tables compare floats with ==, so the parser's result has
// to match this division exactly.
constexpr float k(int byte) { return float(byte) / 255.0f; }

TEST(HexColor, AcceptsExactlyTheFourFormsAfterAHash) {
  struct Case {
    const char* text;
    std::optional<Color> want;
  };
  // In the short forms each digit is doubled: "8" becomes 0x88, which is 136 / 255. Alpha is 1
  // when the text gives none.
  const Case cases[] = {
      {"#ff8800", Color{1, k(0x88), 0, 1}},
      {"#FF880080", Color{1, k(0x88), 0, k(0x80)}},
      {"#f80", Color{1, k(0x88), 0, 1}},
      {"#f808", Color{1, k(0x88), 0, k(0x88)}},
      {"#000", Color{0, 0, 0, 1}},
      {"#aBcDeF", Color{k(0xab), k(0xcd), k(0xef), 1}},
      {"ff8800", std::nullopt},     // the hash is required
      {"#", std::nullopt},
      {"", std::nullopt},
      {"#ff", std::nullopt},
      {"#ff880", std::nullopt},     // 5 digits
      {"#ff88001", std::nullopt},   // 7 digits
      {"#ff8800801", std::nullopt}, // 9 digits
      {"#ff8800 ", std::nullopt},   // trailing space
      {" #ff8800", std::nullopt},
      {"#ff 800", std::nullopt},
      {"#+f8800", std::nullopt},
      {"#-f8800", std::nullopt},
      {"#ff880g", std::nullopt},
      {"#0x1234", std::nullopt},
      {"##f80", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseHexColor(c.text), c.want) << '"' << c.text << '"';
  // The explicit length of 5 keeps the NUL in the view. Read as a C string it would end after
  // "#f80" and be accepted.
  EXPECT_EQ(parseHexColor(std::string_view("#f80\0", 5)), std::nullopt) << "an embedded NUL is garbage too";
  // hex() throws where parseHexColor() returns nothing.
  EXPECT_THROW(Color::hex("ff8800"), std::invalid_argument);
  EXPECT_EQ(Color::hex("#f80"), Color::hex("#ff8800"));
}

TEST(HexColor, RichTextTagsUseTheSameParser) {
  // The second colour has seven digits, which is none of the four forms.
  auto spans = parseRichText("<color=#f80>橙</color><color=#ff88000>x</color>", 44, false);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].color, Color::hex("#ff8800"));
  EXPECT_EQ(spans[1].text, "<color=#ff88000>x</color>") << "a bad colour leaves the tag as text";
}

// The two decodings are equal exactly when the bytes are valid, and the loop below uses that as
// the expected result of isValid().
struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u32string replaced;  // decode with U+FFFD for each bad byte
  std::u32string dropped;   // decode leaving bad bytes out
};

TEST(Utf8, StrictDecodingOfValidAndBadSequences) {
  const char32_t R = utf8::kReplacement;
  // Each bad byte gets its own replacement, not each bad sequence, so a three-byte overlong form
  // gives three. Some literals are split because a hex escape swallows any hex digit after it:
  // \xAF followed directly by b would be read as one escape.
  const Utf8Case cases[] = {
      {"ascii", "ab", U"ab", U"ab"},
      {"CJK", "生存者", U"生存者", U"生存者"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"é€😀", U"é€😀"},
      {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", U"\U0010FFFF"},
      {"overlong slash, two bytes", "a\xC0\xAF" "b", {U'a', R, R, U'b'}, U"ab"},
      {"overlong slash, three bytes", "\xE0\x80\xAF", {R, R, R}, U""},
      {"overlong NUL", "\xC0\x80", {R, R}, U""},
      {"overlong, four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}, U""},
      {"high surrogate", "\xED\xA0\x80", {R, R, R}, U""},
      {"low surrogate", "x\xED\xBF\xBF", {U'x', R, R, R}, U"x"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, U""},
      {"lead byte F5", "\xF5\x80\x80\x80", {R, R, R, R}, U""},
      {"truncated at the end", "生\xE5\xAD", {U'生', R, R}, U"生"},
      {"truncated before ascii", "\xE5\xAD" "a", {R, R, U'a'}, U"a"},
      {"stray continuation", "\x80" "生\xBF", {R, U'生', R}, U"生"},
      {"lone FF", "\xFF", {R}, U""},
  };
  // Every row drives all the functions, so decoding, counting, checking and dropping cannot drift
  // apart.
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::decode(c.bytes), c.replaced) << c.name;
    EXPECT_EQ(utf8::decode(c.bytes, utf8::Invalid::Drop), c.dropped) << c.name;
    EXPECT_EQ(utf8::isValid(c.bytes), c.replaced == c.dropped) << c.name;
    EXPECT_EQ(utf8::count(c.bytes), c.replaced.size()) << c.name;
    EXPECT_EQ(utf8::dropInvalid(c.bytes), utf8::encode(c.dropped)) << c.name;
    // Only valid text can come back byte for byte; a bad byte would return as the three bytes of
    // U+FFFD.
    if (utf8::isValid(c.bytes)) {
      EXPECT_EQ(utf8::encode(c.replaced), c.bytes) << c.name << ": round trip";
    }
  }
}

TEST(Utf8, DecodeOneAndSteppingAgree) {
  utf8::Decoded d = utf8::decodeOne("存a");
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.cp, U'存');
  EXPECT_EQ(d.length, 3);
  d = utf8::decodeOne("\xE0\x80\xAF");
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.length, 1) << "a bad sequence takes one byte, so the rest is read again";

  // "a" starts at 0, the three-byte character at 1, the bad byte at 4 and the emoji at 5.
  const std::string s = "a生\xC0" "😀";
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i = utf8::next(s, i)) starts.push_back(i);
  EXPECT_EQ(starts, (std::vector<size_t>{0, 1, 4, 5}));
  // Stepping from the end stays at the end, so a loop cannot run past the string.
  EXPECT_EQ(utf8::next(s, s.size()), s.size());
}

TEST(Utf8, EncodingNeverWritesWhatDecodingRefuses) {
  std::string out;
  // The first and last surrogate and the first value above U+10FFFF: all three are written as
  // U+FFFD.
  for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
    out.clear();
    utf8::append(out, cp);
    EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << unsigned(cp);
  }
  // Takes both sides of each length boundary: one byte up to 7F, two up to 7FF, three up to FFFF,
  // four from 10000.
  EXPECT_EQ(utf8::encode(U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000"),
            "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80");
}

}  // namespace
