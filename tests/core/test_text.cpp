/*
 * Checks the core's text and data helpers: placeholder formatting, the seeded random source, the
 * parsing of ranges, numbers and colours, the name tables, and the CSV and XML readers. Toolkit
 * methods draw from the shared 随机源::全局, so tests that rely on its draws seed it first, while tests
 * of the generator itself use their own instances. Reader tests write small tables into a
 * temporary resource root and load them back through the toolkit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "core/format.h"
#include "core/load_text.h"
#include "core/names.h"
#include "core/random.h"
#include "core/toolkit.h"
#include "core/xml.h"
#include "platform/base/resources.h"

namespace {

TEST(格式化, 占位与数字) {
  struct 行 {
    std::string 结果, 期望;
  };
  // Floats print the shortest digits that read back as the same value, so a third is 0.33333334.
  // Percentages round halves away from zero (12.5 gives 13, -12.5 gives -13). Below one percent
  // they keep a single significant digit, so 0.0023 is 0.23 percent and prints 0.2%, while 0.0099
  // rounds up to 1%.
  const std::vector<行> 表 = {
      {格式化("{0}级尸潮", 3), "3级尸潮"},
      {格式化("生命：{0}/{1}", 80, 100), "生命：80/100"},
      {格式化("{1}{0}{1}", "a", 'b'), "bab"},
      {格式化("{0}", 2.5f), "2.5"},
      {格式化("{0}", 1.0f), "1"},
      {格式化("{0}", 0.1f), "0.1"},
      {格式化("{0}", 1.0f / 3.0f), "0.33333334"},
      // Plain notation for ordinary magnitudes, as players read numbers; .NET's exponent form
      // only past them.
      {格式化("{0}", 100000.0f), "100000"},
      {格式化("{0}", 0.0001f), "0.0001"},
      {格式化("{0}", 123456.7f), "123456.7"},
      {格式化("{0}", -0.00025f), "-0.00025"},
      {格式化("{0}", 16777216.0f), "16777216"},
      {格式化("{0}", 0.0f), "0"},
      {格式化("{0}", 1e15f), "1E+15"},
      {格式化("{0}", 1.5e-6f), "1.5E-06"},
      {格式化("{0}", 3.4028235e38f), "3.4028235E+38"},
      {格式化("{0}", 1234.5), "1234.5"},
      {格式化("{0}", 1.0f / 0.0f), "∞"},
      {格式化("{0}", -7), "-7"},
      {格式化("{0}", 12345678901LL), "12345678901"},
      {格式化("{{{0}}}", 5), "{5}"},
      {格式化("无占位"), "无占位"},
      {格式化("{0}", std::string("串")), "串"},
      {百分比(0.125f), "13%"},
      {百分比(0.5f), "50%"},
      {百分比(0.0f), "0%"},
      {百分比(-0.125f), "-13%"},
      {百分比(-0.001f), "-0.1%"},
      {百分比(1.0f), "100%"},
      {百分比(0.005f), "0.5%"},
      {百分比(0.002f), "0.2%"},
      {百分比(0.0005f), "0.05%"},
      {百分比(0.0023f), "0.2%"},
      {百分比(0.0099f), "1%"},
      {百分比(0.00996f), "1%"},
      {百分比(0.0000001f), "0%"},
      {载重文本(48, 190, false), "载重：48/190"},
      {载重文本(190, 190, false), "载重：190/190"},
      {载重文本(191, 190, true), "<color=#c94a3b>载重：191/190　超载：无法出行和搜索</color>"},
      {两位(7), "07"},
      {两位(0), "00"},
      {两位(12), "12"},
      {两位(123), "123"},
  };
  for (const auto& r : 表) EXPECT_EQ(r.结果, r.期望);
}

TEST(格式化, 坏格式抛错并说明) {
  // Placeholders count from zero, so {1} with a single argument points past the end.
  EXPECT_THROW(格式化("{1}", 1), std::invalid_argument);
  EXPECT_THROW(格式化("{0", 1), std::invalid_argument);
  EXPECT_THROW(格式化("{x}", 1), std::invalid_argument);
  EXPECT_THROW(格式化("a}b"), std::invalid_argument);
  try {
    格式化("生命{2}", 1);
  } catch (const std::invalid_argument& e) {
    // The message must quote the whole format text, so that the faulty string can be found from
    // the error alone.
    EXPECT_NE(std::string(e.what()).find("生命{2}"), std::string::npos);
  }
}

TEST(随机源, 同一种子同一串数) {
  随机源 a(42), b(42), c(43);
  // Two seeds may agree on a single draw, so the test only asks that at least one of the hundred
  // differs.
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.整数(0, 1000);
    EXPECT_EQ(x, b.整数(0, 1000));
    differs |= x != c.整数(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(随机源, 成批抽取与逐个抽取同值) {
  // Ranges with a rejection threshold of their own (not powers of two), reversed ends, and the
  // whole int range.
  const std::pair<int, int> 范围[] = {{0, 6}, {0, 999}, {30, 50}, {5, -5}, {7, 7}, {INT32_MIN, INT32_MAX}};
  for (auto [lo, hi] : 范围) {
    随机源 a(9), b(9);
    std::vector<int> 批;
    a.整数(lo, hi, 300, 批);
    ASSERT_EQ(批.size(), 300u);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(批[i], b.整数(lo, hi)) << lo << ".." << hi << " draw " << i;
    // Equal values are not enough: the next raw draw also has to match, which shows that the batch
    // used up exactly as many raw numbers as single draws do, rejected ones included.
    EXPECT_EQ(a.下一个(), b.下一个()) << "the same state after the lot";
  }
}

TEST(随机源, 两端都能取到) {
  随机源 r(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(r.整数(3, 3), 3);
    seen.insert(r.整数(0, 1));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
  std::set<int> wide;
  for (int i = 0; i < 200; ++i) {
    // The full int range holds 2^32 values, a count that does not fit in 32 bits. Seeing both
    // signs shows the range has not collapsed.
    int v = r.整数(INT32_MIN, INT32_MAX);
    wide.insert(v > 0);
    float f = r.实数(2.0f, 3.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 3.0f);
  }
  EXPECT_EQ(wide.size(), 2u);
  EXPECT_EQ(r.实数(5.0f, 5.0f), 5.0f);
  // Reversed ends are accepted here and treated as 4 to 9.
  int swapped = r.整数(9, 4);
  EXPECT_GE(swapped, 4);
  EXPECT_LE(swapped, 9);
}

class 工具方法 : public ::testing::Test {
 protected:
  方法& m = 方法::单例();
};

TEST_F(工具方法, 范围文本) {
  随机源::全局().设种子(1);
  std::set<int> 含尾, 不含尾;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(m.切割属性("5-5"), 5);
    EXPECT_EQ(m.随机数(std::string("4-4")), 4);
    // The two methods read the same text differently: 切割属性 can return the upper end, while 随机数
    // stops one short of it, so "1-3" yields 1 to 3 from one and 1 to 2 from the other. With equal
    // ends, as in "4-4", 随机数 still returns that number.
    含尾.insert(m.切割属性("1-3"));
    不含尾.insert(m.随机数(std::string("1-3")));
  }
  EXPECT_EQ(含尾, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(不含尾, (std::set<int>{1, 2}));
  EXPECT_EQ(m.切割属性("12"), 12);  // one number is that number
  // The whole text must be one number or two joined by a dash. Extra parts, a missing side,
  // letters and inner spaces all throw instead of being read in part.
  for (const char* bad : {"7-7-99", "2-6-x", "a-3", "3-b", "-", "", "1-", "1 - 3"})
    EXPECT_THROW(m.切割属性(bad), std::invalid_argument) << bad;
  // Unlike 整数, a range given as text may not run backwards.
  EXPECT_THROW(m.切割属性("5-3"), std::invalid_argument);
}

TEST_F(工具方法, 命中恰为一半的取值) {
  int 真 = 0;
  for (uint64_t seed = 0; seed < 400; ++seed) {
    随机源::全局().设种子(seed);
    int r = 随机源::全局().整数(0, 99);
    // Seeding again with the same value makes 命中 draw the very number just seen in r, so its
    // answer can be predicted: 0 to 49 hit, which is 50 of the 100 values.
    随机源::全局().设种子(seed);
    bool hit = m.命中(50, 0, 99);
    EXPECT_EQ(hit, r < 50) << r;
    真 += hit;
  }
  EXPECT_GT(真, 0);
  EXPECT_LT(真, 400);
  随机源::全局().设种子(3);
  EXPECT_TRUE(m.命中(1.0f, 0.0f, 1.0f));  // v >= r with r at most 1
}

TEST_F(工具方法, 随机名字用六次抽取) {
  ASSERT_EQ(姓氏表().size(), 470u);
  ASSERT_EQ(名字池().size(), 527u);
  // Repeats belong to the tables: 470 surnames hold 250 distinct ones, and the most frequent
  // occurs seven times. Removing duplicates would break these counts.
  EXPECT_EQ(std::set<std::string>(姓氏表().begin(), 姓氏表().end()).size(), 250u);
  EXPECT_EQ(std::set<std::string>(名字池().begin(), 名字池().end()).size(), 156u);
  const std::vector<std::string> 前八{"赵", "钱", "孙", "李", "周", "吴", "郑", "王"};
  EXPECT_TRUE(std::equal(前八.begin(), 前八.end(), 姓氏表().begin()));
  const std::vector<std::string> 前五{"震", "南", "洛", "栩", "嘉"};
  EXPECT_TRUE(std::equal(前五.begin(), 前五.end(), 名字池().begin()));
  std::map<std::string, int> 次数;
  for (const auto& s : 姓氏表()) ++次数[s];
  int most = 0;
  for (auto& [k, v] : 次数) most = std::max(most, v);
  EXPECT_EQ(most, 7);

  随机源::全局().设种子(11);
  std::set<std::size_t> 长度;
  for (int i = 0; i < 50; ++i) {
    // The copy starts from the same state as the shared source. Stepping it six times and then
    // comparing the next draw shows that a name costs six draws whatever its length, so later
    // random results do not shift with it.
    随机源 shadow = 随机源::全局();
    auto name = m.随机名字();
    for (int k = 0; k < 6; ++k) shadow.下一个();
    // The shared source is copied before drawing, so the comparison does not advance it.
    EXPECT_EQ(shadow.下一个(), 随机源(随机源::全局()).下一个());
    长度.insert(name.size());
  }
  // Sizes are in bytes, and these characters take three each in UTF-8: 3 + 3 = 6 or 3 + 6 = 9.
  EXPECT_EQ(长度, (std::set<std::size_t>{6u, 9u}));  // one or two given characters
}

TEST_F(工具方法, 数字与颜色文本) {
  // Spaces around the number and one sign are allowed, and the value must fit a 32-bit int:
  // 2147483647 passes and 2147483648 does not.
  for (const char* yes : {"0", "-12", " 42 ", "+7", "2147483647", "-2147483648"}) EXPECT_TRUE(m.判断数字(yes)) << yes;
  for (const char* no : {"", "abc", "1.5", "2147483648", "12a", "--1", "+-1", " "}) EXPECT_FALSE(m.判断数字(no)) << no;
  EXPECT_EQ(m.颜色转换("ff0000"), plat::Color(1, 0, 0, 1));
  // The short form doubles each digit, so the alpha digit 8 becomes hex 88, which is 136.
  EXPECT_EQ(m.颜色转换("0f08"), plat::Color(0, 1, 0, 136 / 255.0f));
  EXPECT_EQ(m.颜色转换("zz0000"), plat::Color(0, 0, 0, 0));
  EXPECT_EQ(m.颜色转换("12345"), plat::Color(0, 0, 0, 0));
}

TEST_F(工具方法, 切割数组合并引号字段) {
  // The input has already been cut at commas, so a quoted field arrives in pieces and is joined
  // again with the comma put back. The result carries one extra empty entry at its end.
  EXPECT_EQ(方法::切割数组({"a", "\"b", "c\"", "d"}), (std::vector<std::string>{"a", "b,c", "d", ""}));
  EXPECT_EQ(方法::切割数组({"a", "", "\"x\""}), (std::vector<std::string>{"a", "", "x", ""}));
  EXPECT_EQ(方法::切割数组({"\"1", "2", "3\""}), (std::vector<std::string>{"1,2,3", ""}));
}

// A resource root of its own per test, so the game's tables do not interfere.
class 临时资源 : public 工具方法 {
 protected:
  void SetUp() override {
    根 = std::filesystem::temp_directory_path() / ("hf_core_res_" + std::to_string(::getpid()));
    std::filesystem::create_directories(根 / "csv");
    std::filesystem::create_directories(根 / "XML");
    plat::Resources::setRoots({根});
  }
  void TearDown() override {
    plat::Resources::setRoots({});
    std::filesystem::remove_all(根);
  }
  void 写(const std::string& rel, const std::string& text) {
    // Binary mode keeps the line endings exactly as the test spells them, and the temporary stream
    // closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(根 / plat::Resources::utf8Path(rel), std::ios::binary) << text;
  }
  std::filesystem::path 根;
};

TEST_F(临时资源, 读取csv) {
  // Covers a blank first line, which is skipped, mixed line endings, and a comma inside quotes.
  写("csv/表.csv", "\n名,价,说明\r\n刀,3,\"锋利,耐用\"\r\n枪,9,远程\r\n");
  auto t = m.读取csv("表");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"名", "价", "说明"}));
  EXPECT_EQ(t[1], (std::vector<std::string>{"刀", "3", "锋利,耐用"}));
  EXPECT_EQ(t[2], (std::vector<std::string>{"枪", "9", "远程"}));
  // A row with fewer fields than the header is an error and is not padded.
  写("csv/短.csv", "a,b,c\r\nx,y\r\n");
  EXPECT_THROW(m.读取csv("短"), std::runtime_error);
  EXPECT_THROW(m.读取csv("没有"), std::runtime_error);
}

TEST_F(临时资源, 读取xml按文档次序并报告文件与行) {
  写("XML/测试.xml", "<?xml version=\"1.0\"?>\n<数据>\n  <道具 名称=\"刀\"/>\n  <!-- 注释 -->\n  <道具 名称=\"枪\"/>\n</数据>\n");
  std::vector<std::string> names;
  std::vector<int> lines;
  m.读取xml("测试", [&](const pugi::xml_node& n, const xml位置& at) {
    names.push_back(n.attribute("名称").value());
    lines.push_back(at.行号(n));
    if (names.size() == 2) {
      auto err = at.错误(n, "价格", "不是整数: \"abc\"");
      EXPECT_STREQ(err.what(), "XML/测试.xml:5: <道具> 属性 \"价格\": 不是整数: \"abc\"");
    }
  });
  EXPECT_EQ(names, (std::vector<std::string>{"刀", "枪"}));
  EXPECT_EQ(lines, (std::vector<int>{3, 5}));

  写("XML/错根.xml", "<表><道具/></表>");
  写("XML/坏.xml", "<数据>\n<道具 名称=\"刀\">\n</数据>");
  // The first row here is well formed and the stray text follows it, so a reader that handed out
  // rows while still checking would already have called back.
  写("XML/杂字.xml", "<数据>\n<道具/>x\n</数据>");
  int calls = 0;
  auto count = [&](const pugi::xml_node&) { ++calls; };
  for (const char* bad : {"错根", "坏", "没有", "杂字.xml"}) {
    try {
      m.读取xml(bad, count);
      ADD_FAILURE() << bad << " did not throw";
    } catch (const 表错误& e) {
      EXPECT_NE(std::string(e.what()).find("XML/"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(calls, 0);  // a faulty table hands out no rows at all
}

}  // namespace
