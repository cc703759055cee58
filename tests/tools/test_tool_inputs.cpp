// What the generators read and what they clean up: the item table, the emoji map and the
// list of files a previous run wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "emoji_map.h"
#include "item_table.h"
#include "manifest.h"

namespace {

namespace fs = std::filesystem;

// The suites below are aliases of this class, because TEST_F takes the suite's name from the
// fixture's. They share the helpers and still report under their own names.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // current_test_info()->name() leaves out the suite, so within one process the folders stay
    // apart only while test names differ across all suites here.
    dir_ = fs::temp_directory_path() /
           ("hf_tools_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The name is UTF-8, relative to the test's folder, and may contain subfolders. An existing file
  // is overwritten, and the text is on disk when the path is returned. Binary mode keeps line
  // breaks as given, which the line-number checks count on.
  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / gen::fromUtf8(name);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  fs::path dir_;
};

using ItemTable = TempDir;

TEST_F(ItemTable, ReadsCategoriesKeysNamesAndValuesInFileOrder) {
  auto f = write("道具.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<数据>
  <消耗品>
    <道具 索引="4" 名字="罐头" 价值="6" 饥饿="40"/>
    <道具 索引="0" 名字="纯净水" 价值="4"/>
  </消耗品>
  <载具><道具 索引="820" 名字="末日战车" 价值="90000"/></载具>
</数据>)");
  auto items = gen::readItems(f);
  // Key 4 stays ahead of key 0: the rows aren't sorted, and 0 is a valid key rather than a sign of
  // a missing one.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].key, 4);
  EXPECT_EQ(items[0].name, "罐头");
  EXPECT_EQ(items[0].category, "消耗品");
  EXPECT_EQ(items[0].number("饥饿"), 40);
  EXPECT_EQ(items[0].line, 4);
  EXPECT_EQ(items[1].key, 0);
  EXPECT_EQ(items[2].category, "载具");
  EXPECT_EQ(items[2].value, 90000);
}

TEST_F(ItemTable, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"<表><消耗品/></表>", "not <数据>"},
      {"<数据>\n<消耗品>\n<道具 名字=\"无号\"/></消耗品></数据>", ":3: item without a readable 索引"},
      {"<数据>\n<消耗品><道具 索引=\"1x\"/></消耗品></数据>", ":2: item without a readable 索引"},
      {"<数据><消耗品>\n<道具 索引=\"1\"/>\n<道具 索引=\"1\"/></消耗品></数据>", ":3: duplicate 索引 1"},
      {"<数据><消耗品>\n<道具 索引=\"1\" 价值=\"很贵\"/></消耗品></数据>", ":2: 价值 \"很贵\" is not an integer"},
      {"<数据><消耗品>", "道具.xml:1:"},
  };
  // Each case overwrites the same file. A try block is used instead of EXPECT_THROW because the
  // message has to be inspected too. For a duplicate key, the line reported is that of the second
  // item.
  for (const auto& c : cases) {
    auto f = write("道具.xml", c.text);
    try {
      gen::readItems(f);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("道具.xml"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(gen::readItems(dir_ / "没有.xml"), std::runtime_error);
}

using EmojiRules = TempDir;

TEST_F(EmojiRules, KeyThenLongestWordThenCategoryThenCrate) {
  // The rules in turn: a category default, three plain words, a word limited to one category and a
  // single key. Options after the emoji belong to that rule alone.
  auto f = write("emoji.map", R"(# comment
类别:武器 🔪
枪 🔫 gray
步枪 🔫 gray wide=1.5 badge=🎯
长枪 🔱
油@材料 ⛽
索引:409 🔥
)");
  auto map = art::EmojiMap::load(f);
  auto item = [](int key, const char* cat, const char* name) {
    gen::Item it;
    it.key = key;
    it.category = cat;
    it.name = name;
    return it;
  };
  struct Case {
    gen::Item item;
    const char* emoji;
    bool fallback;
  } cases[] = {
      {item(405, "武器", "警用手枪"), "🔫", false},
      {item(407, "武器", "狙击步枪"), "🔫", false},    // 步枪 beats 枪
      {item(322, "武器", "钢管长枪"), "🔱", false},    // 长枪 beats 枪
      {item(409, "武器", "冲锋枪"), "🔥", false},      // the key rule wins over every word
      {item(308, "武器", "开山砍刀"), "🔪", true},     // no word: category default
      {item(704, "材料", "汽油"), "⛽", false},
      {item(20, "消耗品", "酱油"), "📦", true},        // 油 only counts among materials
  };
  for (const auto& c : cases) {
    // Starts false, so a true can only have been written by forItem.
    bool fallback = false;
    auto look = map.forItem(c.item, &fallback);
    EXPECT_EQ(look.emoji, c.emoji) << c.item.name;
    EXPECT_EQ(fallback, c.fallback) << c.item.name;
  }
  // All options come from the winning 步枪 rule: the 枪 rule also matches this name but would give no
  // width or badge.
  auto rifle = map.forItem(item(407, "武器", "狙击步枪"));
  EXPECT_TRUE(rifle.gray);
  EXPECT_FLOAT_EQ(rifle.wide, 1.5f);
  EXPECT_EQ(rifle.badge, "🎯");
  // Unlike forItem, which ends at the crate, a named lookup without a rule is an error.
  EXPECT_THROW(map.named("卡牌", "柜子"), std::runtime_error);
}

TEST_F(EmojiRules, MalformedRulesNameTheLine) {
  for (const char* text : {"\n刀\n", "\n刀 🔪 shiny\n", "\n刀 🔪 tint=#zz0000\n", "\n卡牌: 🔪\n"}) {
    auto f = write("emoji.map", text);
    try {
      art::EmojiMap::load(f);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("emoji.map:2:"), std::string::npos) << e.what();
    }
  }
}

using Manifest = TempDir;

TEST_F(Manifest, RemovesOnlyWhatTheLastRunWroteAndThisOneDoesNot) {
  write("图片/1.png", "a");
  write("图片/2.png", "b");
  gen::replaceManifest(dir_, "pictures", {"图片/1.png", "图片/2.png"});
  write("图片/手绘.png", "by hand");  // never listed: not ours to remove
  // Removal is the old list minus the new one: {1, 2} minus {1} deletes 2.png. The hand-drawn
  // picture is in neither list.
  gen::replaceManifest(dir_, "pictures", {"图片/1.png"});
  EXPECT_TRUE(fs::exists(dir_ / gen::fromUtf8("图片/1.png")));
  EXPECT_FALSE(fs::exists(dir_ / gen::fromUtf8("图片/2.png")));
  EXPECT_TRUE(fs::exists(dir_ / gen::fromUtf8("图片/手绘.png")));
  // A doctored list cannot reach outside the folder.
  write(".generated/pictures.txt", "../outside.txt\n/etc/passwd\n");
  // This file lies beside the test's folder, so TearDown doesn't remove it; the last line of the
  // test does. The check before that is an EXPECT, not an ASSERT, so a failure still reaches the
  // clean-up.
  std::ofstream(dir_.parent_path() / "outside.txt") << "keep";
  // An empty new list makes every earlier entry a candidate for removal, the one outside included.
  gen::replaceManifest(dir_, "pictures", {});
  EXPECT_TRUE(fs::exists(dir_.parent_path() / "outside.txt"));
  fs::remove(dir_.parent_path() / "outside.txt");
}

}  // namespace
