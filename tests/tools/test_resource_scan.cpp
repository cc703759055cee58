// The scanner behind the resource-path check, on small sources and tables of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "resource_scan.h"

namespace {

namespace fs = std::filesystem;

// Keeps the order in which the scanner found the literals, so a comparison against this list
// checks order as well as content.
std::vector<std::string> texts(const rscan::SourceScan& s) {
  std::vector<std::string> out;
  for (const auto& l : s.literals) out.push_back(l.text);
  return out;
}

// Sorted, so the expectations don't depend on the order in which plan() emits requests. Duplicates
// stay in, so a path requested twice fails the comparison.
std::vector<std::string> paths(const rscan::Plan& p) {
  std::vector<std::string> out;
  for (const auto& r : p.requests) out.push_back(r.path);
  std::sort(out.begin(), out.end());
  return out;
}

// A resource root holding one item table with two categories.
class ScanTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("hf_scan_" + std::to_string(::getpid()));
    fs::create_directories(root_ / fs::path(u8"XML"));
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // test reads the table.
    std::ofstream(root_ / fs::path(u8"XML/道具.xml")) << R"(<数据>
  <武器>
    <道具 索引="401" 名字="弹弓"/>
    <道具 索引="402" 名字="木弓"/>
    <道具 索引="403" 名字="手枪"/>
  </武器>
  <载具>
    <道具 索引="801" 名字="自行车"/>
  </载具>
</数据>)";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST(ResourceScan, FindsPathLiteralsButNotCommentsOrOtherStrings) {
  rscan::SourceScan s;
  rscan::scanSource(R"cpp(
#include "platform/scene/node.h"
// "图片/注释里的" is not code
/* nor "按钮音效/块注释" */
void f() {
  play("按钮音效/按钮");
  show(u8"图片/卡牌/柜子");
  load(R"(预制体/主页/主城页面)");
  char q = '"'; int big = 1'000'000;
  show("图片/" "背包/选中格子");
  log("按钮音效 is not a folder");
}
)cpp",
                     "f.cpp", s);
  // The include path and the log text are missing because neither starts with a resource folder:
  // the log text has no slash at all. The two adjacent literals count as one path.
  EXPECT_EQ(texts(s), (std::vector<std::string>{"按钮音效/按钮", "图片/卡牌/柜子", "预制体/主页/主城页面",
                                                "图片/背包/选中格子"}));
  EXPECT_EQ(s.literals[0].at.line, 6);
}

TEST_F(ScanTables, ExpandsRangesAlternativesAndTableColumns) {
  rscan::Tables t({root_});
  struct Case {
    const char* pattern;
    std::vector<std::string> want;
  } cases[] = {
      {"僵尸出场音效/僵尸低吼出现{1..3}", {"僵尸出场音效/僵尸低吼出现1", "僵尸出场音效/僵尸低吼出现2", "僵尸出场音效/僵尸低吼出现3"}},
      {"图片/卡牌/{尸潮|尸潮boss}", {"图片/卡牌/尸潮", "图片/卡牌/尸潮boss"}},
      {"远程武器音效/{道具.索引 类别=武器 索引>401}", {"远程武器音效/402", "远程武器音效/403"}},
      {"图片/卡牌/{道具.索引 类别=载具}", {"图片/卡牌/801"}},
      {"图片/{道具.名字 类别!=武器}", {"图片/自行车"}},
      {"a/{1..2}-{x|y}", {"a/1-x", "a/1-y", "a/2-x", "a/2-y"}},
  };
  // Order matters here: the leftmost placeholder varies slowest, so {1..2}-{x|y} gives 1-x, 1-y,
  // 2-x, 2-y. The bound in 索引>401 is exclusive, leaving 402 and 403, while the category keeps 801
  // out. The "a/" case shows that expand() itself doesn't insist on a resource folder.
  for (const auto& c : cases) EXPECT_EQ(rscan::expand(c.pattern, t), c.want) << c.pattern;
  // In turn: a format placeholder, a descending range, an unknown operator, a condition no row
  // meets and an unclosed brace.
  for (const char* bad : {"图片/{0}", "图片/{3..1}", "图片/{道具.索引 类别~武器}", "图片/{道具.索引 类别=没有}", "图片/{1..2"})
    EXPECT_THROW(rscan::expand(bad, t), std::invalid_argument) << bad;
  // A missing table is a different kind of error from a bad pattern: std::invalid_argument is no
  // std::runtime_error, so a caller catching only one lets the other through.
  EXPECT_THROW(rscan::expand("图片/{没有的表.索引}", t), std::runtime_error);
}

TEST_F(ScanTables, FormatsNeedADeclarationThatMatchesThem) {
  rscan::SourceScan s;
  rscan::scanSource(R"cpp(
void hit(int k, const 道具& w) {
  // resource: 僵尸挨打音效/僵尸受攻击{1..2}
  play(格式("僵尸挨打音效/僵尸受攻击{0}", k));
  play(格式("远程武器音效/{0}", w.索引));  // resource: 远程武器音效/{道具.索引 类别=武器 索引>401}
  play(格式("僵尸死亡音效/僵尸死亡{0}", k));
  // resource: 图片/卡牌/{1..2}
  show(格式("图片/{0}", k));
  play(std::string("僵尸出场音效/僵尸低吼出现") + std::to_string(k));  // resource: 僵尸出场音效/僵尸低吼出现{3..3}
  play("按钮音效/按钮");
}
)cpp",
                     "b.cpp", s);
  rscan::Tables t({root_});
  auto p = rscan::plan(s, t);
  // The declaration for 图片/卡牌/{1..2} still adds its two paths although it doesn't cover the
  // literal below it. The start of a path joined with to_string is replaced by its expansion, so
  // the bare 僵尸低吼出现 is never requested.
  EXPECT_EQ(paths(p), (std::vector<std::string>{"僵尸出场音效/僵尸低吼出现3", "僵尸挨打音效/僵尸受攻击1", "僵尸挨打音效/僵尸受攻击2",
                                                "图片/卡牌/1", "图片/卡牌/2", "按钮音效/按钮", "远程武器音效/402",
                                                "远程武器音效/403"}));
  // The death sound has no declaration; the picture's declaration is for another path.
  ASSERT_EQ(p.problems.size(), 2u);
  EXPECT_NE(p.problems[0].find("b.cpp:6"), std::string::npos) << p.problems[0];
  EXPECT_NE(p.problems[1].find("b.cpp:8"), std::string::npos) << p.problems[1];
}

TEST_F(ScanTables, BadDeclarationsAreProblemsNotCrashes) {
  rscan::SourceScan s;
  // Both lines are read as declarations without complaint; they fail only in plan(). The first
  // names a category the table lacks, the second expands well but to paths outside the resource
  // folders.
  rscan::scanSource("// resource: 图片/{道具.索引 类别=魔法}\n// resource: 不是资源/{1..2}\n", "c.cpp", s);
  rscan::Tables t({root_});
  auto p = rscan::plan(s, t);
  EXPECT_TRUE(p.requests.empty());
  ASSERT_EQ(p.problems.size(), 2u);
  EXPECT_NE(p.problems[0].find("matches no row"), std::string::npos) << p.problems[0];
  EXPECT_NE(p.problems[1].find("no resource kind"), std::string::npos) << p.problems[1];
}

TEST(ResourceScan, TemplatesReferToPicturesInAttributesAndDeclareInComments) {
  rscan::SourceScan s;
  rscan::scanTemplate(R"(<template>
  <node name="卡">
    <image sprite="图片/框/卡牌"/>
    <node name="x"><image sprite="图片/" color="#ffffff"/></node>
    <!-- resource: 图片/卡牌/{1..2} -->
  </node>
</template>)",
                      "t.xml", s);
  ASSERT_EQ(s.literals.size(), 1u);
  EXPECT_EQ(s.literals[0].text, "图片/框/卡牌");
  EXPECT_EQ(s.literals[0].at.line, 3);
  ASSERT_EQ(s.declarations.size(), 1u);
  EXPECT_EQ(s.declarations[0].pattern, "图片/卡牌/{1..2}");
}

TEST(ResourceScan, ExtensionsFollowTheKindOfResource) {
  // An empty optional compares unequal to any vector, so these lines also check that a kind was
  // recognised.
  EXPECT_EQ(rscan::extensionsFor("图片/卡牌/柜子"), (std::vector<std::string>{".png"}));
  EXPECT_EQ(rscan::extensionsFor("预制体/弹条"), (std::vector<std::string>{".xml"}));
  EXPECT_EQ(rscan::extensionsFor("游戏配乐/追着丧尸跑战斗"), (std::vector<std::string>{".ogg", ".wav"}));
  EXPECT_EQ(rscan::extensionsFor("远程武器音效/402"), (std::vector<std::string>{".ogg", ".wav"}));
  EXPECT_FALSE(rscan::extensionsFor("platform/scene/node.h"));
  // With a leading slash the first folder is empty, so the path has no kind.
  EXPECT_FALSE(rscan::extensionsFor("/图片"));
}

}  // namespace
