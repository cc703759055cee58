// The catalogue reader and the lookups a label makes when it is drawn in English.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/locale.h"

using namespace plat;

namespace {

// A compiled catalogue as msgfmt writes one (little-endian, no hash table); `ctx` keys are
// "context\x04source".
std::string mo(std::vector<std::pair<std::string, std::string>> entries, bool bigEndian = false) {
  entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
  const auto n = static_cast<std::uint32_t>(entries.size());
  std::string out;
  auto word = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
  };
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  std::uint32_t at = translations + 8 * n;
  word(0x950412de);
  word(0);
  word(n);
  word(originals);
  word(translations);
  word(0);
  word(at);
  std::string strings;
  std::vector<std::uint32_t> table;
  for (int side = 0; side < 2; ++side)
    for (const auto& e : entries) {
      const std::string& s = side == 0 ? e.first : e.second;
      table.push_back(static_cast<std::uint32_t>(s.size()));
      table.push_back(at + static_cast<std::uint32_t>(strings.size()));
      strings += s;
      strings.push_back('\0');
    }
  for (auto v : table) word(v);
  return out + strings;
}

Catalogue sample() {
  return Catalogue::fromMo(mo({
      {"开始", "Start"},
      {"界面\x04" "开始", "Begin"},
      {"木头", "Wood"},
      {"铁钉", "Nails"},
      {"武器零件", "Weapon parts"},
      {"获得{0}×{1}", "Got {0} ×{1}"},
      {"{0}级尸潮", "Level {0} horde"},
      {"遭遇{0}", "Ran into a {0}"},
      {"生命：{0}/{1}", "Life: {0}/{1}"},
      {"收获：{0}。", "Loot: {0}."},
      {"{0}：{1}", "{0}: {1}"},
      {"消耗：{0}食材", "Cost: {0} ingredients"},
      {"消耗：10{0}", "Cost: 10 {0}"},
      {"消耗：{0}", "Cost: {0}"},
      {"优质食材", "Fine ingredients"},
      {"第一行\n第二行", "One paragraph"},
      {"制作时间：{0}h", "Crafting time: {0}h"},
      {"厨房\x04" "制作时间：{0}h", "Cooking time: {0}h"},
  }));
}

}  // namespace

TEST(Catalogue, FindsWholeTextsPatternsLinesAndLists) {
  const Catalogue c = sample();
  const std::pair<const char*, const char*> cases[] = {
      {"开始", "Start"},
      {"获得木头×3", "Got Wood ×3"},                       // a pattern, its piece looked up again
      {"遭遇5级尸潮", "Ran into a Level 5 horde"},          // a piece that is itself a pattern
      {"生命：80/100\n获得铁钉×2", "Life: 80/100\nGot Nails ×2"},  // line by line
      {"第一行\n第二行", "One paragraph"},                  // a paragraph found whole
      {"收获：。", "Loot: ."},                              // an empty piece between literals
      {"收获：木头*3,铁钉*2。", "Loot: Wood*3, Nails*2."},  // a list of names
      {"消耗：10优质食材", "Cost: 10 Fine ingredients"},    // the fit that leaves no Chinese
      {"消耗：2武器零件", "Cost: 2 Weapon parts"},          // a count run into a name
      {"生命：80/100\n没有的字", "Life: 80/100\n没有的字"},  // what is missing stays Chinese
      {"收获：木\u2060头\u2060*\u20603。", "Loot: W\u2060o\u2060o\u2060d\u2060*\u20603."},  // kept whole, in English too
      {"赵震南", "赵震南"},
      {"12", "12"},
  };
  for (const auto& [source, english] : cases) EXPECT_EQ(c.translate(source), english) << source;
}

TEST(Catalogue, ContextPicksTheOtherTranslation) {
  const Catalogue c = sample();
  EXPECT_EQ(c.translate("开始", "界面"), "Begin");
  EXPECT_EQ(c.translate("开始", "没有这个"), "Start");  // an unknown context falls back
  // A pattern of the label's context fills in before the shared one, line by line too; the
  // other lines still find theirs without it.
  EXPECT_EQ(c.translate("制作时间：4h"), "Crafting time: 4h");
  EXPECT_EQ(c.translate("制作时间：4h", "厨房"), "Cooking time: 4h");
  EXPECT_EQ(c.translate("消耗：10优质食材\n制作时间：4h\n", "厨房"), "Cost: 10 Fine ingredients\nCooking time: 4h\n");
  ASSERT_NE(c.find("开始", "界面"), nullptr);
}

TEST(Catalogue, ReadsEitherByteOrderAndRefusesWhatIsNotOne) {
  EXPECT_EQ(Catalogue::fromMo(mo({{"木头", "Wood"}}, true)).translate("木头"), "Wood");
  std::string truncated = mo({{"木头", "Wood"}});
  truncated.resize(truncated.size() - 6);
  for (const std::string& bad : {std::string("not a catalogue at all, long enough"), std::string("short"), truncated})
    EXPECT_THROW(Catalogue::fromMo(bad), std::runtime_error);
}

TEST(Catalogue, TheShippedOneKeepsEveryPlaceholder) {
  // The build compiles resources/locale/en.po with msgfmt --check; this reads that file back.
  const std::filesystem::path file = std::filesystem::path(HF_GENERATED_RESOURCES) / "locale" / "en.mo";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::stringstream bytes;
  bytes << in.rdbuf();
  const Catalogue c = Catalogue::fromMo(bytes.str());
  EXPECT_GT(c.size(), 500u);
  EXPECT_EQ(c.translate("新建游戏"), "New game");
  EXPECT_EQ(c.translate("生命：80/100"), "Life: 80/100");
}

TEST(Language, TheSystemDecidesEnglishOnlyForEn) {
  const struct {
    const char* language;
    const char* lcAll;
    const char* lang;
    Language want;
  } cases[] = {
      {nullptr, nullptr, nullptr, Language::Chinese},
      {nullptr, nullptr, "en_US.UTF-8", Language::English},
      {nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
      {nullptr, nullptr, "fr_FR.UTF-8", Language::Chinese},
      {nullptr, "C", "en_GB.UTF-8", Language::Chinese},     // LC_ALL comes before LANG
      {"en_GB:zh_CN", "zh_CN.UTF-8", nullptr, Language::English},  // LANGUAGE first, its first entry
      {"", nullptr, "en", Language::English},              // an empty one is skipped
      {nullptr, nullptr, "eng", Language::Chinese},
  };
  for (const auto& c : cases) {
    auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
    set("LANGUAGE", c.language);
    set("LC_ALL", c.lcAll);
    unsetenv("LC_MESSAGES");
    set("LANG", c.lang);
    EXPECT_EQ(languageFromEnvironment(), c.want) << (c.lang ? c.lang : "-");
  }
  for (const char* name : {"LANGUAGE", "LC_ALL", "LANG"}) unsetenv(name);
  EXPECT_EQ(languageFromList({"en-US", "zh-CN"}), Language::English);
  EXPECT_EQ(languageFromList({"zh-CN", "en-US"}), Language::Chinese);
  EXPECT_EQ(languageFromList({}), Language::Chinese);
}
