// Rich text, wrapping and measuring with the game's real font.
#include <gtest/gtest.h>

#include "platform/base/utf8.h"
#include "platform/device/fonts.h"

using namespace plat;

namespace {

// Joins the runs in order, so a test compares a line's characters without regard to how style or
// font cut them into runs.
std::string lineText(const TextLine& l) {
  std::string s;
  for (auto& r : l.runs) s += r.text;
  return s;
}

std::vector<std::string> lines(const TextLayout& l) {
  std::vector<std::string> out;
  for (auto& line : l.lines) out.push_back(lineText(line));
  return out;
}

// Wrap limits are measured here at 44 but used with a default TextStyle, so the two sizes must
// agree for the expected breaks to hold.
float width(const std::string& s, float size = 44) {
  TextStyle st;
  st.size = size;
  return Fonts::instance().preferredWidth(s, st);
}

TEST(RichText, TagsChangeTheLookAndUnknownOnesStayText) {
  const Color green = Color::hex("#43ff2a"), red = Color::hex("#ff000080");
  struct Case {
    const char* text;
    std::vector<RichSpan> want;
  };
  // An accepted tag leaves the text and starts a new span. A tag with an unknown name, a bad value
  // or nothing to close stays as characters: once "<size=abc>" is refused, its "</size>" is text
  // too. Spans left with no text are dropped.
  const Case cases[] = {
      {"plain", {{"plain", 44, false, {}}}},
      {"获得<color=#43ff2a>木材</color>×20", {{"获得", 44, false, {}}, {"木材", 44, false, green}, {"×20", 44, false, {}}}},
      {"<size=40>小</size>大", {{"小", 40, false, {}}, {"大", 44, false, {}}}},
      {"<b>粗<color=#ff000080>红</color></b>", {{"粗", 44, true, {}}, {"红", 44, true, red}}},
      {"<i>x</i>", {{"<i>x</i>", 44, false, {}}}},
      {"a<color=red>b", {{"a<color=red>b", 44, false, {}}}},
      {"a<size=abc>b</size>", {{"a<size=abc>b</size>", 44, false, {}}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", 44, false, {}}}},
      {"</b>x", {{"</b>x", 44, false, {}}}},
      {"<b>open to the end", {{"open to the end", 44, true, {}}}},
      {"<b><size=30>x</b>", {{"x</b>", 30, true, {}}}},  // closing out of order is text
      {"<color=#43ff2a></color>", {}},
  };
  // 44 and false are the base look, which text outside the tags falls back to.
  for (const auto& c : cases) EXPECT_EQ(parseRichText(c.text, 44, false), c.want) << c.text;
}

TEST(TextLayout, CjkBreaksBetweenAnyCharacters) {
  float one = width("生");
  ASSERT_GT(one, 20);
  TextStyle st;
  // Seven characters fit and the eighth does not, so 22 characters give lines of 7, 7, 7 and 1.
  // The spare half keeps rounding from changing the count.
  float maxW = one * 7.5f;
  auto l = Fonts::instance().layout("生存是唯一的目标僵尸正在靠近我们必须离开这里", st, maxW);
  EXPECT_EQ(lines(l), (std::vector<std::string>{"生存是唯一的目", "标僵尸正在靠近", "我们必须离开这", "里"}));
  for (auto& line : l.lines) EXPECT_LE(line.width, maxW);
  EXPECT_LE(l.width, maxW);
}

TEST(TextLayout, ClosingMarksNeverStartALine) {
  float one = width("一");
  TextStyle st;
  // Five characters fit, but the comma would then open the second line, so 五 moves down with it
  // and the first line keeps four.
  auto l = Fonts::instance().layout("一二三四五，六七八九。", st, one * 5.2f);
  ASSERT_GE(l.lines.size(), 2u);
  for (auto& s : lines(l)) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with the mark.
    EXPECT_NE(s.rfind("，", 0), 0u) << s;
    EXPECT_NE(s.rfind("。", 0), 0u) << s;
  }
  EXPECT_EQ(lines(l)[0], "一二三四");
}

// An entry glued with word joiners moves to the next line whole; the joiners take no room and
// never reach the drawn runs. One longer than the line still breaks, as any long word does.
TEST(TextLayout, WordJoinersKeepAnEntryWhole) {
  TextStyle st;
  const std::string a = utf8::unbreakable("胀气的罐头*1"), b = utf8::unbreakable("发黑的尸牙*3");
  EXPECT_EQ(utf8::withoutJoiners(a), "胀气的罐头*1");
  EXPECT_FLOAT_EQ(width(a), width("胀气的罐头*1"));
  // The limit falls inside the second entry: plain text breaks after 发黑的, while the glued entry
  // has to move down whole.
  const float maxW = width("收获：胀气的罐头*1,发黑的") + 2;
  const auto plain = Fonts::instance().layout("收获：胀气的罐头*1,发黑的尸牙*3。", st, maxW);
  ASSERT_EQ(lines(plain).size(), 2u);
  EXPECT_EQ(lines(plain)[1], "尸牙*3。") << "the fault: an entry split over two lines";
  const auto glued = Fonts::instance().layout("收获：" + a + "," + b + "。", st, maxW);
  EXPECT_EQ(lines(glued), (std::vector<std::string>{"收获：胀气的罐头*1,", "发黑的尸牙*3。"}));

  // There is room for about three characters, so even the glued entry must break. Joining the
  // lines again shows that no character is lost and no joiner is left in the runs.
  const auto narrow = Fonts::instance().layout(a, st, width("胀气的") + 2);
  std::string all;
  for (auto& line : narrow.lines) all += lineText(line);
  EXPECT_GE(narrow.lines.size(), 2u);
  EXPECT_EQ(all, "胀气的罐头*1");
}

TEST(TextLayout, LatinBreaksAtSpacesAndLongWordsAnywhere) {
  TextStyle st;
  float maxW = width("the quick brown") + 2;
  auto l = Fonts::instance().layout("the quick brown fox jumps over the lazy dog", st, maxW);
  EXPECT_EQ(lines(l)[0], "the quick brown");
  std::string joined;
  for (auto& s : lines(l)) {
    // The space at a break belongs to neither line, which is why the joining below puts one back
    // between lines.
    EXPECT_EQ(s.front() != ' ' && s.back() != ' ', true) << "'" << s << "'";
    joined += (joined.empty() ? "" : " ") + s;
  }
  EXPECT_EQ(joined, "the quick brown fox jumps over the lazy dog");
  for (auto& line : l.lines) EXPECT_LE(line.width, maxW);

  // Room for five letters of a 20-letter word with no spaces, so it has to be cut inside the word,
  // and more than once.
  float narrow = width("Super");
  auto w = Fonts::instance().layout("Supercalifragilistic", st, narrow);
  std::string all;
  for (auto& line : w.lines) {
    EXPECT_LE(line.width, narrow);
    all += lineText(line);
  }
  EXPECT_EQ(all, "Supercalifragilistic");
  EXPECT_GE(w.lines.size(), 4u);
}

TEST(TextLayout, MixedScriptsKeepLatinWordsWhole) {
  TextStyle st;
  // The limit ends after "zomb", so the break goes back to the border between the scripts instead
  // of cutting the word.
  float maxW = width("僵尸来了zomb");
  auto l = Fonts::instance().layout("僵尸来了zombie出现", st, maxW);
  EXPECT_EQ(lines(l), (std::vector<std::string>{"僵尸来了", "zombie出现"}));
}

TEST(TextLayout, NewlinesAlwaysBreakAndEmptyLinesHaveHeight) {
  TextStyle st;
  // A width of 0 sets no limit, so the breaks come from the newlines alone. The last newline opens
  // a fourth, empty line.
  auto l = Fonts::instance().layout("第一行\n\n第三行\n", st, 0);
  EXPECT_EQ(lines(l), (std::vector<std::string>{"第一行", "", "第三行", ""}));
  ASSERT_EQ(l.lines.size(), 4u);
  EXPECT_GT(l.lines[1].height, 30);
  // A line's y is the sum of the heights above it, so an empty line without height would let the
  // third line overlap it.
  EXPECT_FLOAT_EQ(l.lines[2].y, l.lines[0].height + l.lines[1].height);
  EXPECT_FLOAT_EQ(l.height, l.lines[3].y + l.lines[3].height);
  st.wrap = false;
  EXPECT_EQ(Fonts::instance().layout("很长很长的一行文字", st, 10).lines.size(), 1u);
}

// A one-line label keeps a player's text on its line and inside its width.
TEST(TextLayout, SingleLineStaysOnOneLineAndEndsInAnEllipsis) {
  TextStyle st;
  st.wrap = false;
  st.singleLine = true;
  struct Case {
    std::string text;
    float maxWidth;
    std::string shown;
  };
  const float 四字 = width("一二三四");
  // A newline is shown as a space, tags take no room, and the ellipsis counts towards the width. A
  // space left just before the ellipsis is dropped, as in "ab cd…".
  const Case cases[] = {
      {"一二三四", 四字 + 1, "一二三四"},
      {"一二\n三四", 0, "一二 三四"},
      {"一二三四五六七八", 四字 + width("…"), "一二三四…"},
      {"ab cd ef gh", width("ab cd") + width("…") + 1, "ab cd…"},
      {"<color=#ff0000>一二三四五六</color>", 四字 + width("…"), "一二三四…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto l = layoutText(c.text, st, c.maxWidth);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(lineText(l.lines[0]), c.shown);
    // 0 stands for no limit here, so there is nothing to compare the width with.
    if (c.maxWidth > 0) {
      EXPECT_LE(l.width, c.maxWidth);
    }
  }
  // Hundreds of line breaks still make one line of the label's height.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "行\n";
  auto l = layoutText(many, st, 500);
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_LE(l.width, 500);
  EXPECT_LT(l.height, 100);
}

// A location renamed with emoji or Georgian: the game font lacks those glyphs, so they come
// from the emoji font and the general font (scripts/setup installs both), in runs of their own.
TEST(TextLayout, GlyphsTheGameFontLacksComeFromTheFallbacks) {
  TextStyle st;
  auto l = layoutText("据点😀👍🏽მთა!", st, 0);
  ASSERT_EQ(l.lines.size(), 1u);
  std::vector<std::pair<std::string, int>> runs;
  // Each run is paired with the index of its font: 0 is the game font, 1 the emoji font and 2 the
  // general font. Neighbouring emoji share one run, skin tone included.
  for (auto& r : l.lines[0].runs) runs.emplace_back(r.text, r.face);
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{{"据点", 0}, {"😀👍🏽", 1}, {"მთა", 2}, {"!", 0}}));
  for (auto& r : l.lines[0].runs) EXPECT_GT(r.width, 0) << r.text;
  // The emoji is scaled to the game font's height, not drawn at its bitmap's 100-odd pixels.
  EXPECT_LT(width("😀"), 2 * width("据"));
}

TEST(TextLayout, SizesAndBoldChangeTheMeasure) {
  TextStyle st;
  auto plain = Fonts::instance().layout("大小", st, 0);
  auto big = Fonts::instance().layout("<size=80>大</size>小", st, 0);
  // The tallest run sets the line's height: 80 against 44 is about 1.8 times, which leaves a
  // margin over 1.5.
  EXPECT_GT(big.lines[0].height, plain.lines[0].height * 1.5f);
  ASSERT_EQ(big.lines[0].runs.size(), 2u);
  EXPECT_FLOAT_EQ(big.lines[0].runs[1].x, big.lines[0].runs[0].width);
  st.richText = false;
  EXPECT_EQ(lines(Fonts::instance().layout("<b>x</b>", st, 0))[0], "<b>x</b>");
  TextStyle bold;
  bold.bold = true;
  EXPECT_GT(Fonts::instance().preferredWidth("bold text", bold), width("bold text"));
}

TEST(TextLayout, PreferredSizeFitsContent) {
  TextStyle st;
  float one = width("字");
  EXPECT_NEAR(width("字字字"), 3 * one, 2);
  // Two characters fit in 2.5 widths, so eight make four lines, against one line at 100 widths.
  float tall = Fonts::instance().preferredHeight("字字字字字字字字", st, one * 2.5f);
  float flat = Fonts::instance().preferredHeight("字字字字字字字字", st, one * 100);
  EXPECT_NEAR(tall, 4 * flat, 1);
  EXPECT_EQ(measureText("", st, 100).x, 0);
}

TEST(Fonts, MissingFamilyIsNamed) {
  Fonts& f = Fonts::instance();
  // Fonts is one instance shared by the tests, so the family is copied here and set again below.
  std::string family = f.family();
  EXPECT_EQ(family, "WenQuanYi Micro Hei");
  f.setFamily("No Such Family 42");
  try {
    // The missing family is reported by the layout, not by setFamily, which is called outside the
    // try.
    f.layout("x", TextStyle{}, 0);
    ADD_FAILURE() << "no error";
  } catch (const FontError& e) {
    // EXPECT and ADD_FAILURE let the test go on after a failure; an ASSERT would return before the
    // family is restored.
    EXPECT_NE(std::string(e.what()).find("\"No Such Family 42\""), std::string::npos) << e.what();
  }
  f.setFamily(family);
  EXPECT_EQ(f.fontFile().filename().string().substr(0, 3), "wqy");
}

TEST(Fonts, LayoutCacheIsBounded) {
  Fonts& f = Fonts::instance();
  f.setLayoutCacheLimit(2);
  // Three different texts and one repeat go through a cache of two, so the count must stay at two.
  for (const char* s : {"一", "二", "三", "二"}) f.layout(s, TextStyle{}, 0);
  EXPECT_EQ(f.cachedLayouts(), 2u);
  // The limit also belongs to the shared instance, so it is raised again for tests that run later
  // in the same process.
  f.setLayoutCacheLimit(1024);
}

}  // namespace
