// The script driver: selectors, every command's success and failure, and the line it names.

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <sstream>
#include <tuple>

#include "core/panel.h"
#include "core/script.h"
#include "game_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace {

// Adds nothing to 面板. Attaching it makes a plain node count as a panel, which is what the
// selector's topmost-first order works on.
struct 测试面板 : 面板 {};

// Runs driver scripts against two overlapping panels: 甲面板 in layer 1 and 乙面板 above it in layer 2.
// Both hold a 确定 button, so a bare name is ambiguous on purpose, and the listeners record which
// node was really reached.
class 脚本测试 : public 游戏测试 {
 protected:
  // Positions count from the centre of the 1080 x 2340 canvas with y up, so a node at {0, 400} is
  // reported at 540 + 0, 1170 + 400 = 540,1570. Messages and dumps checked below contain such
  // sums, so moving a node here means changing the expected text too.
  void SetUp() override {
    甲 = 面板节点("甲面板", 1);
    按钮("确定", "甲", 甲, {0, 600});
    按钮("禁用", "禁用", 甲, {0, 400})->get<plat::Button>()->interactable = false;
    // The colour tags let the tests compare both the raw text and the text as the player sees it.
    文字("生命", "<color=#ff0000>80</color>/100", 甲, {-300, 200});
    文字("有 空格", "内容", 甲, {300, 200});
    auto* 名字 = 节点("名字", 甲, {0, -200}, {400, 120});
    名字->add<plat::Image>();
    auto* field = 名字->add<plat::InputField>();
    文字("文本", "", 名字, {0, 0});
    // Set silently and before the listeners are attached, so 改动 and 结束 start out empty and hold
    // just what a script causes.
    field->setTextWithoutNotify("老王");
    field->onValueChanged([this](const std::string& s) { 改动.push_back(s); });
    field->onEndEdit([this](const std::string& s) { 结束.push_back(s); });
    // The 确定 inside becomes unreachable when its parent is switched off below, although the button
    // itself stays active. It must not turn up among the matches.
    auto* 隐藏 = 节点("隐藏", 甲, {0, 0}, {10, 10});
    按钮("确定", "隐藏", 隐藏, {0, 0});
    隐藏->setActive(false);
    auto* 行 = 节点("按钮行", 甲, {0, 800}, {600, 150});
    按钮("确定", "甲行", 行, {0, 0});
    按钮("被盖住", "被盖住", 甲, {0, -600});
    // Added after the children because a panel indexes the names and buttons under it when it is
    // attached.
    甲->add<测试面板>();

    乙 = 面板节点("乙面板", 2);
    // Lands at 840,270, well away from 甲's 确定 at 540,1770, so a pointer test can hit either one.
    按钮("确定", "乙", 乙, {300, -900});
    // Same centre as 被盖住 and larger (600 x 300 over 300 x 120), in the higher layer. It has no
    // button of its own, yet it still blocks the press.
    节点("盖板", 乙, {0, -600}, {600, 300})->add<plat::Image>();
    乙->add<测试面板>();
    驱动.frames(2);
  }

  // The returned pointer does not own the node. It stays valid after the local handle goes because
  // the parent keeps its children.
  plat::Node* 节点(const std::string& name, plat::Node* parent, plat::Vec2 pos, plat::Vec2 size) {
    auto n = plat::Node::create(name);
    n->setParent(parent);
    n->rect().anchoredPosition = pos;
    n->rect().sizeDelta = size;
    return n.get();
  }
  // Stretched over the whole layer, so that children placed from the panel's centre are also
  // placed from the canvas centre.
  plat::Node* 面板节点(const std::string& name, int layer) {
    auto n = plat::Node::create(name);
    n->setParent(&UI::单例().层级(layer));
    n->rect().stretch();
    return n.get();
  }
  // Presses are recorded under `id`, not the node name, since several buttons are named 确定. The
  // listener copies `id` because it runs long after this call returns.
  plat::Node* 按钮(const std::string& name, const std::string& id, plat::Node* parent, plat::Vec2 pos) {
    auto* n = 节点(name, parent, pos, {300, 120});
    n->add<plat::Image>();
    n->add<plat::Button>()->onClick([this, id] { 按下.push_back(id); });
    return n;
  }
  void 文字(const std::string& name, const std::string& text, plat::Node* parent, plat::Vec2 pos) {
    节点(name, parent, pos, {400, 100})->add<plat::Text>()->text = text;
  }

  // The line the script failed at (0: it passed), with what the driver printed.
  std::pair<int, std::string> 跑(const std::string& script) {
    // Each call gets a fresh interpreter, but 驱动 and the scene are shared. Typed text, held keys
    // and recorded presses carry over from one script to the next within a test.
    std::stringstream in(script), out;
    脚本解释器 interp(驱动, out);
    int line = interp.运行(in, "t.txt");
    return {line, out.str()};
  }

  plat::Node* 甲 = nullptr;
  plat::Node* 乙 = nullptr;
  // Filled by the listeners from SetUp and never cleared, so a check sees everything since the
  // test began.
  std::vector<std::string> 按下, 改动, 结束;
};

// Turns nodes into full paths in the order given, so a failed comparison shows which node came out
// of place.
std::vector<std::string> 出处(const std::vector<plat::Node*>& nodes) {
  std::vector<std::string> out;
  for (auto* n : nodes) out.push_back(n->path());
  return out;
}

TEST_F(脚本测试, 选择器先找最上层的面板再按树序只认活动节点) {
  // 乙面板 comes first for its higher layer. Within 甲面板 the direct child precedes the one in 按钮行,
  // which was added later.
  EXPECT_EQ(出处(脚本解释器::匹配("确定")),
            (std::vector<std::string>{"画布/上层/乙面板/确定", "画布/中层/甲面板/确定", "画布/中层/甲面板/按钮行/确定"}));
  EXPECT_EQ(出处(脚本解释器::匹配("按钮行/确定")), (std::vector<std::string>{"画布/中层/甲面板/按钮行/确定"}));
  // Neighbouring parts of a selector must be parent and direct child: 按钮行/确定 also lies under 甲面板
  // but is not matched.
  EXPECT_EQ(出处(脚本解释器::匹配("甲面板/确定")), (std::vector<std::string>{"画布/中层/甲面板/确定"}));
  EXPECT_EQ(脚本解释器::匹配("/画布/中层/甲面板/确定").size(), 1u);
  EXPECT_TRUE(脚本解释器::匹配("/中层/甲面板/确定").empty()) << "a leading / starts at a root";
  EXPECT_TRUE(脚本解释器::匹配("隐藏/确定").empty()) << "inactive nodes do not match";
  // An empty part or an empty selector is an error, unlike a well-formed name that finds nothing.
  EXPECT_THROW(脚本解释器::匹配("甲面板//确定"), 脚本失败);
  EXPECT_THROW(脚本解释器::匹配(""), 脚本失败);

  // With the upper panel off, the same bare name falls through to the next one down.
  乙->setActive(false);
  EXPECT_EQ(脚本解释器::查找<plat::Button>("确定")->node().path(), "画布/中层/甲面板/确定");
}

// One row per command outcome: the script, the line it must fail at (0 = passes), and a piece
// of what the driver must say.
TEST_F(脚本测试, 每条命令的成败与报出的行号) {
  struct 例 {
    const char* 脚本;
    int 行;
    const char* 输出;
  };
  // The rows run in order on one scene, so a row that changes state affects those after it.
  // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. 3.4e38 still fits a float and is
  // stopped by the frame limit, while 1e39 does not fit and is refused as a number. The byte-order
  // mark before "frames" is a separate literal because the hex escape would otherwise swallow the
  // f.
  const 例 cases[] = {
      {"# 注释\n\n  frames 2\nframes 3 0.1\nseconds 0.5\n", 0, ""},
      {"press 确定\n", 0, ""},
      {"press 禁用\n", 1, "画布/中层/甲面板/禁用 is disabled"},
      {"press 被盖住\n", 1, "is covered at 540,570 by 画布/上层/乙面板/盖板"},
      {"press 生命\n", 1, "hold no button"},
      {"press 没有\n", 1, "no active node matches"},
      {"expect-text 生命 80/100\nexpect-text 生命 <color=#ff0000>80</color>/100\n", 0, ""},
      {"frames 1\nexpect-text 生命 79/100\nframes 1\n", 2, "t.txt:2: expect-text 生命: 画布/中层/甲面板/生命 shows"},
      {"expect-text \"有 空格\" 内容\n", 0, ""},
      {"expect-text 确定 x\n", 1, "no matching node shows a text"},
      {"expect-text 名字 老王\n", 0, ""},
      {"expect-enabled 禁用 false\nexpect-enabled 确定 true\n", 0, ""},
      {"expect-enabled 禁用 true\n", 1, "is false, expected true"},
      {"expect-enabled 禁用 maybe\n", 1, "expected true or false"},
      {"expect-exists 按钮行/确定\nexpect-exists 隐藏/确定 false\nexpect-exists 没有 false\n", 0, ""},
      {"expect-exists 没有\n", 1, "nothing matches, expected true"},
      {"expect-exists 确定 false\n", 1, "画布/上层/乙面板/确定 exists, expected false"},
      {"frobnicate 1\n", 1, "unknown command \"frobnicate\""},
      {"expect text 生命 80/100\n", 1, "unknown command \"expect\""},
      {"frames -1\n", 1, "negative"},
      {"frames 2 0.5\n", 1, "DT must be"},
      {"frames two\n", 1, "not a whole number"},
      {"frames 1 0.1 extra\n", 1, "unexpected \"extra\""},
      {"advert reward\nadvert close-early\nadvert unready\n", 0, "nothing changes"},
      {"advert later\n", 1, "expected reward, close-early or unready"},
      {"pointer sideways 1 2\n", 1, "expected down, move or up"},
      {"pointer down 1\n", 1, "pointer Y"},
      {"key down Nokey\n", 1, "unknown key name"},
      {"key press a\n", 1, "expected down or up"},
      {"seed 42\n", 0, ""},
      {"seed x\n", 1, "not a whole number"},
      {"screenshot\n", 1, "needs a file name"},
      {"dump 没有\n", 1, "no active node matches"},
      // Saved on Windows: a byte-order mark and CRLF line ends.
      {"\xEF\xBB\xBF# 注释\r\nframes 1\r\nexpect-text \"有 空格\" 内容\r\n", 0, ""},
      {"\xEF\xBB\xBF" "frames 1\r\nframes x\r\n", 2, "t.txt:2: frames: \"x\" is not a whole number\n"},
      // Numbers a conversion would wrap or overflow.
      {"frames 4294967297\n", 1, "t.txt:1: frames: at most 12960000 frames on one line"},
      {"frames 99999999999999999999\n", 1, "not a whole number"},
      {"seconds 3.4e38\n", 1, "t.txt:1: seconds: at most 12960000 frames"},
      {"seconds 1e39\n", 1, "is not a number"},
      {"seconds -2\n", 1, "negative"},
      // Refused before the first frame: summed in float, 1e30 s never ended.
      {"pointer follow 乙 1e30\n", 1, "t.txt:1: pointer follow: at most 12960000 frames"},
      {"pointer follow 乙 -1\n", 1, "SECONDS must be 0 or more"},
      {"pointer follow 乙 0.05\n", 0, ""},
      {"seed -3\n", 1, "negative"},
      // Trailing comments: " # " outside quotes; a # inside a word is text.
      {"press 确定   # the top panel's\tone\n", 0, ""},
      {"frames 1\t#\nexpect-text 生命 <color=#ff0000>80</color>/100 # tags keep their #\n", 0, ""},
      {"expect-text 生命 80/100 #\n", 0, ""},
      {"frames 1 #1\n", 1, "frames DT: \"#1\" is not a number"},
      {"expect-text 生命 80/100#x\n", 1, "expected \"80/100#x\""},
      {"expect-text \"有 空格\" \"内容\" # quotes around a TEXT are dropped\n", 0, ""},
  };
  for (const auto& c : cases) {
    auto [line, out] = 跑(c.脚本);
    EXPECT_EQ(line, c.行) << c.脚本 << out;
    EXPECT_NE(out.find(c.输出), std::string::npos) << c.脚本 << "said: " << out;
  }
  // Two rows press 确定 successfully and both reach 乙, the topmost. The disabled and covered buttons
  // must leave no entry.
  EXPECT_EQ(按下, (std::vector<std::string>{"乙", "乙"})) << "only the passing presses reached a button";
}

TEST_F(脚本测试, 长行的报错只引开头一段) {
  const std::string 长(5000, 'x');
  // One script for each way of quoting input back: the command name, a number, an expected text
  // and a selector.
  for (const std::string& 脚本 : {"frobnicate" + 长 + "\n", "frames " + 长 + "\n", "expect-text 生命 " + 长 + "\n",
                                  "press 甲面板/" + 长 + "\n"}) {
    auto [line, out] = 跑(脚本);
    EXPECT_EQ(line, 1);
    // Counted in bytes, well below the 5000 of the input, so the message must have been shortened.
    EXPECT_LT(out.size(), 600u) << out;
    EXPECT_NE(out.find("…"), std::string::npos) << out;
  }
}

TEST_F(脚本测试, 输入替换输入框的全部文字) {
  auto [line, out] = 跑("type 名字 王五\nexpect-text 名字 王五\ntype 名字 李四\nexpect-text 名字 李四\n");
  EXPECT_EQ(line, 0) << out;
  // Each type replaces the whole text and reports one change, not one per character.
  EXPECT_EQ(改动, (std::vector<std::string>{"王五", "李四"}));
  // 李四 is missing because the second edit is still open when the script ends.
  EXPECT_EQ(结束, (std::vector<std::string>{"王五"})) << "the second tap ended the first edit";
  // A typed text holding " # " is written in double quotes, which are not typed.
  std::tie(line, out) = 跑("type 名字 \"甲 # 乙\"  # a comment\nexpect-text 名字 \"甲 # 乙\"\n");
  EXPECT_EQ(line, 0) << out;
  EXPECT_EQ(改动.back(), "甲 # 乙");
  // 生命 exists but is a plain text, not an input field, so typing into it fails just like a missing
  // node.
  EXPECT_EQ(跑("type 生命 x\n").first, 1);
  EXPECT_EQ(跑("type 没有 x\n").first, 1);
}

TEST_F(脚本测试, 指针与按键按画布坐标和键名送达) {
  // 甲's 确定 sits 600 above the centre of the 1080 x 2340 canvas (y up).
  auto [line, out] = 跑("pointer down 540 1770\npointer move 545 1772\npointer up 545 1772\npointer down 10 10\npointer up 10 10\n");
  EXPECT_EQ(line, 0) << out;
  EXPECT_EQ(按下, (std::vector<std::string>{"甲"}));

  // A key name with a space works with or without quotes. The key stays held after the script
  // ends, until a later script releases it.
  EXPECT_EQ(跑("key down Left Shift\n").first, 0);
  EXPECT_TRUE(plat::InputState::instance().keyHeld(SDLK_LSHIFT));
  EXPECT_EQ(跑("key up \"Left Shift\"\n").first, 0);
  EXPECT_FALSE(plat::InputState::instance().keyHeld(SDLK_LSHIFT));

  // Covers an alias (enter for Return), letters in either case and names with a space.
  const std::pair<const char*, plat::KeyCode> keys[] = {
      {"Return", SDLK_RETURN}, {"enter", SDLK_RETURN}, {"Escape", SDLK_ESCAPE}, {"Backspace", SDLK_BACKSPACE},
      {"a", SDLK_a},           {"A", SDLK_a},          {"7", SDLK_7},           {"F12", SDLK_F12},
      {"Page Down", SDLK_PAGEDOWN}, {"Left", SDLK_LEFT}};
  for (auto [name, code] : keys) EXPECT_EQ(脚本解释器::键码(name), code) << name;
  EXPECT_THROW(脚本解释器::键码("F13"), 脚本失败);
}

TEST_F(脚本测试, 广告结果交给接管的服务) {
  std::vector<std::string> got;
  脚本解释器::设广告结果处理([&](const std::string& r) { got.push_back(r); });
  auto [line, out] = 跑("advert close-early\nadvert reward\n");
  // The handler is static and refers to the local `got`, so it must be removed before this test
  // returns.
  脚本解释器::设广告结果处理({});
  EXPECT_EQ(line, 0) << out;
  EXPECT_EQ(got, (std::vector<std::string>{"close-early", "reward"}));
}

TEST_F(脚本测试, 树的输出列出名字活动控件与文字) {
  auto [line, out] = 跑("dump 甲面板\n");
  ASSERT_EQ(line, 0) << out;
  // Each level is indented by two spaces, so the 确定 buttons one level further down have four.
  // Texts are printed with their tags.
  for (const char* piece : {"甲面板\n", "  禁用  [button disabled @540,1570]\n", "  隐藏  (inactive)\n",
                            "    确定  [button enabled", "  生命  \"<color=#ff0000>80</color>/100\"\n",
                            "  名字  [input enabled @540,970]  \"老王\"\n"})
    EXPECT_NE(out.find(piece), std::string::npos) << piece << "\n" << out;
  // The dump is limited to the selected node and what lies under it.
  EXPECT_EQ(out.find("乙面板"), std::string::npos);
}

TEST_F(脚本测试, 上层加的命令可用并列入帮助) {
  std::stringstream in("数一数 3\n"), out;
  脚本解释器 interp(驱动, out);
  std::string seen;
  // The callback receives what follows the command name, here "3". The second string is the line
  // shown by the help.
  interp.添加命令("数一数", "数一数 N           count", [&](const std::string& a) { seen = a; });
  EXPECT_EQ(interp.运行(in, "t.txt"), 0) << out.str();
  EXPECT_EQ(seen, "3");
  EXPECT_NE(interp.帮助().find("数一数 N"), std::string::npos);
  EXPECT_NE(interp.帮助().find("expect-enabled SELECTOR true|false"), std::string::npos);
}

}  // namespace
