// Templates: building trees from XML, styles, checks with file:line, caching, async loads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/scene/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/templates/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

namespace fs = std::filesystem;

// Records when its creation hook runs: the static counter adds up over all instances and tests, so
// a test resets it first, while childrenAtCreation stays at -1 unless onCreate ran on this
// instance.
struct Marker : Behaviour {
  static inline int created = 0;
  int childrenAtCreation = -1;
  void onCreate() override {
    ++created;
    childrenAtCreation = node().childCount();
  }
};

// Gives each test its own temporary resource directory, filled through write(), with a small style
// sheet and one registered behaviour that the templates can name. The directory is listed ahead of
// the source resources and deleted in TearDown.
struct TemplateTest : SceneTest {
  fs::path root;

  void SetUp() override {
    SceneTest::SetUp();
    // mkdtemp overwrites the six X characters in place, so the pattern has to sit in a mutable
    // string that outlives the call; a literal would not do.
    std::string tmpl = (fs::temp_directory_path() / "hf-tpl-XXXXXX").string();
    root = mkdtemp(tmpl.data());
    Resources::setRoots({root, HF_SOURCE_RESOURCES});
    // Sets up style inheritance for the tests: 标题 builds on 正文, so it takes the colour 文字
    // (#ece8e1) from there, replaces fontSize 44 with 64 and adds bold. The for attribute ties a
    // style to one kind of element.
    write("预制体/样式.xml", R"(<styles>
  <color name="文字" value="#ece8e1"/>
  <color name="强调" value="#d9a441"/>
  <style name="正文" for="text" fontSize="44" color="文字"/>
  <style name="标题" for="text" base="正文" fontSize="64" bold="true"/>
  <style name="按钮尺寸" for="node" size="400,130"/>
</styles>)");
    // The name given here is what a behaviour element's type attribute refers to; the callback
    // gets the node being built and adds the component to it.
    Templates::instance().registerBehaviour("标记", [](Node& n) { n.add<Marker>(); });
  }
  void TearDown() override {
    SceneTest::TearDown();
    fs::remove_all(root);
  }
  // Writes a file under the temporary root, replacing one that exists, which the cache test relies
  // on. The bytes go through u8string so that the path is read as UTF-8 whatever the platform's
  // narrow encoding. Binary mode keeps newlines and odd bytes as given, and the temporary stream
  // closes at the end of the statement, so the file is complete on return.
  void write(const std::string& rel, const std::string& text) {
    fs::path p = root / fs::path(std::u8string(rel.begin(), rel.end()));
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
};

TEST_F(TemplateTest, BuildsTheTreeWithRectsComponentsStylesAndReferences) {
  // The order inside this template matters. The behaviour stands before the five child nodes, and
  // the scroll and toggle elements name nodes that are written after them, so building in plain
  // document order would give a wrong child count and unresolved references.
  write("预制体/测试/面板.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<template>
  <node name="面板" anchors="stretch">
    <image color="#262a2f"/>
    <behaviour type="标记"/>
    <node name="标题" anchors="top-stretch" pivot="0.5,1" size="0,120" pos="0,-40">
      <text style="标题" align="MiddleCenter">生存&lt;color=#d9a441&gt;第一天&lt;/color&gt;</text>
    </node>
    <node name="按钮" style="按钮尺寸" anchors="bottom" pos="0,100" active="false" tag="主">
      <image sprite="图片/框/按钮" color="强调"/>
      <button pressedColor="#c0c0c0"/>
      <node name="文字" anchors="stretch"><text style="正文" text="确定"/></node>
    </node>
    <node name="视口" anchors="stretch" offsetMin="20,200" offsetMax="-20,-200">
      <mask/>
      <scroll content="内容" vertical="true" movement="Clamped"/>
      <node name="内容" anchors="top-stretch" pivot="0.5,1"/>
    </node>
    <node name="页签">
      <toggleGroup/>
      <node name="0"><toggle group=".." graphic="勾" isOn="true"/><node name="勾"><image/></node></node>
    </node>
    <node name="输入框" size="600,120">
      <input label="字" characterLimit="4" text="一二三四五"/>
      <node name="字" anchors="stretch"><text/></node>
    </node>
  </node>
</template>)");
  // The counter is static and keeps what earlier instances added, so it has to start from zero for
  // the count of 1 below to mean this one instance.
  Marker::created = 0;
  NodePtr p = Templates::instance().instantiate("预制体/测试/面板");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name(), "面板");
  EXPECT_EQ(p->parent(), nullptr) << "a fresh instance is detached";
  EXPECT_EQ(Marker::created, 1);
  // The five are 标题, 按钮, 视口, 页签 and 输入框. A lower count would mean that onCreate ran while the tree
  // was still being built.
  EXPECT_EQ(p->get<Marker>()->childrenAtCreation, 5) << "behaviours come last, over the finished tree";

  Text* title = p->find("标题")->get<Text>();
  EXPECT_EQ(title->fontSize, 64);
  EXPECT_TRUE(title->bold);
  EXPECT_EQ(title->color, Color::hex("#ece8e1")) << "from the base style";
  EXPECT_EQ(title->align, Text::Align::MiddleCenter);
  // The XML entities have been decoded once, so the colour tag reaches the component as literal
  // markup inside its text.
  EXPECT_EQ(title->text, "生存<color=#d9a441>第一天</color>");
  EXPECT_EQ(p->find("标题")->rect().sizeDelta, (Vec2{0, 120}));

  Node* button = p->find("按钮");
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(button->tag(), "主");
  EXPECT_EQ(button->rect().sizeDelta, (Vec2{400, 130}));
  EXPECT_EQ(button->get<Image>()->sprite, "图片/框/按钮");
  EXPECT_EQ(button->get<Image>()->color, Color::hex("#d9a441"));
  EXPECT_EQ(button->get<Button>()->pressedColor, Color::hex("#c0c0c0"));
  EXPECT_EQ(p->find("按钮/文字")->get<Text>()->text, "确定");

  Node* view = p->find("视口");
  EXPECT_EQ(view->rect().offsetMin(), (Vec2{20, 200}));
  EXPECT_EQ(view->rect().offsetMax(), (Vec2{-20, -200}));
  // Reference paths start at the node that holds the component: 内容 on the scroll element means
  // 视口/内容, not a child of the template's root.
  EXPECT_EQ(view->get<ScrollView>()->content(), p->find("视口/内容"));
  EXPECT_EQ(view->get<ScrollView>()->movement, ScrollView::Movement::Clamped);

  Toggle* t = p->find("页签/0")->get<Toggle>();
  // The path ".." climbs from the toggle's node 0 to its parent 页签, which carries the group; the
  // graphic 勾 is looked up downwards from the same node.
  EXPECT_EQ(t->group(), p->find("页签")->get<ToggleGroup>());
  EXPECT_EQ(t->graphic(), p->find("页签/0/勾"));
  EXPECT_TRUE(t->isOn());

  auto* in = p->find("输入框")->get<InputField>();
  // The limit of 4 also applies to text set by the template, and it counts characters: five were
  // written, four stay, though those four take 12 bytes in UTF-8. The label shows the cut text as
  // well.
  EXPECT_EQ(in->text(), "一二三四");
  EXPECT_EQ(in->textComponent(), p->find("输入框/字")->get<Text>());
  EXPECT_EQ(p->find("输入框/字")->get<Text>()->text, "一二三四");

  NodePtr again = Templates::instance().instantiate("预制体/测试/面板");
  EXPECT_NE(again.get(), p.get());
  again->find("标题")->get<Text>()->text = "改了";
  EXPECT_EQ(title->text, "生存<color=#d9a441>第一天</color>") << "each load is its own instance";
}

// Each case writes one broken file and expects a TemplateError whose message holds both the place
// and the reason. To add a fault, add a row with a name of its own, since the name becomes the
// file name.
TEST_F(TemplateTest, FaultsNameTheFileAndLine) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, because the NUL case holds a zero byte in the middle,
    // which would end a C string early.
    std::string xml;
    int line;
    const char* says;
  } cases[] = {
      {"元素", "<template>\n<node name=\"a\">\n  <picture/>\n</node>\n</template>", 3, "unknown element <picture>"},
      {"属性", "<template>\n<node name=\"a\">\n\n  <text fontSise=\"3\"/>\n</node>\n</template>", 4, "unknown attribute \"fontSise\""},
      {"数值", "<template>\n<node name=\"a\">\n  <text fontSize=\"大\"/>\n</node>\n</template>", 3, "fontSize=\"大\" is not a number"},
      {"颜色", "<template>\n<node name=\"a\">\n  <image color=\"#12345\"/>\n</node>\n</template>", 3, "is not a colour"},
      {"色名", "<template>\n<node name=\"a\">\n  <image color=\"紫\"/>\n</node>\n</template>", 3, "colour name"},
      {"枚举", "<template>\n<node name=\"a\">\n  <text align=\"Middle\"/>\n</node>\n</template>", 3, "one of UpperLeft"},
      {"样式", "<template>\n<node name=\"a\">\n  <text style=\"无\"/>\n</node>\n</template>", 3, "unknown style \"无\""},
      {"样式类", "<template>\n<node name=\"a\">\n  <image style=\"正文\"/>\n</node>\n</template>", 3, "is for <text>"},
      {"无名", "<template>\n<node name=\"a\">\n  <node size=\"1,1\"/>\n</node>\n</template>", 3, "needs the attribute \"name\""},
      {"行为", "<template>\n<node name=\"a\">\n  <behaviour type=\"没有\"/>\n</node>\n</template>", 3, "unknown behaviour type"},
      // The element left open is the fault, on its own line, not the end tag that found it.
      {"坏XML", "<template>\n<node name=\"a\">\n  <text>\n</node>\n</template>", 3, "<text>: not well-formed XML"},
      {"未闭合到底", "<template>\n<node name=\"a\">\n  <text/>\n", 2, "<node> is not closed before the end of the file"},
      {"坏属性", "<template>\n<node name=\"a\">\n  <text fontSize=3/>\n</node>\n</template>", 3,
       "<text> attribute \"fontSize\": not well-formed XML"},
      {"路径", "<template>\n<node name=\"a\">\n  <scroll content=\"内容/没有\"/>\n</node>\n</template>", 3, "names no node"},
      {"两根", "<template>\n<node name=\"a\"/>\n<node name=\"b\"/>\n</template>", 3, "exactly one root"},
      {"文本", "<template>\n<node name=\"a\">\n  <image>字</image>\n</node>\n</template>", 3, "holds no text"},
      {"根名", "<panel>\n</panel>", 1, "must be <template>"},
      {"向量", "<template>\n<node name=\"a\" size=\"1;2\"/>\n</template>", 2, "two numbers"},
      {"角度", "<template>\n<node name=\"a\" rotation=\"斜\"/>\n</template>", 2, "rotation=\"斜\" is not a number"},
      {"包含", "<template>\n<node name=\"a\">\n  <include template=\"预制体/无\"/>\n</node>\n</template>", 3, "no template"},
      // Bytes no text may hold, placed on their element and attribute.
      {"坏字节", "<template>\n<node name=\"a\">\n  <text text=\"x\xFF\"/>\n</node>\n</template>", 3, "<text> attribute \"text\": the byte FF is not UTF-8"},
      {"控制字符", "<template>\n<node name=\"a\">\n  <text>a\x07" "b</text>\n</node>\n</template>", 3, "<text> text: the control character 07"},
      {"NUL", std::string("<template>\n<node name=\"a\"/>\n") + '\0' + "</template>", 3, "a NUL byte"},
      {"长值", "<template>\n<node name=\"a\">\n  <text text=\"" + std::string(5000, 'x') + "\"/>\n</node>\n</template>", 3, "more than 4096"},
      {"根后", "<template>\n<node name=\"a\"/>\n</template>\n\n<junk/>", 5, "content after the root element <template>"},
      {"根后文字", "<template>\n<node name=\"a\"/>\n</template>\nabc", 4, "content after the root element"},
  };
  for (auto& c : cases) {
    write(std::string("预制体/坏/") + c.name + ".xml", c.xml);
    try {
      Templates::instance().instantiate(std::string("预制体/坏/") + c.name);
      // Reached only if nothing was thrown. It records the failure and lets the loop go on, so one
      // run reports every case that is wrong.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const TemplateError& e) {
      std::string what = e.what();
      std::string at = std::string(c.name) + ".xml:" + std::to_string(c.line) + ": ";
      EXPECT_NE(what.find(at), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
    }
  }
  // A missing file is an error for instantiate but a plain false from exists, so callers can ask
  // first without catching anything.
  EXPECT_THROW(Templates::instance().instantiate("预制体/不存在"), TemplateError);
  EXPECT_FALSE(Templates::instance().exists("预制体/不存在"));
}

TEST_F(TemplateTest, StyleSheetFaultsAreReportedToo) {
  write("预制体/样式.xml", "<styles>\n  <color name=\"a\" value=\"#fffff\"/>\n</styles>");
  write("预制体/测试/简单.xml", "<template><node name=\"a\"/></template>");
  try {
    Templates::instance().instantiate("预制体/测试/简单");
    ADD_FAILURE() << "no error";
  } catch (const TemplateError& e) {
    EXPECT_NE(std::string(e.what()).find("样式.xml:2: "), std::string::npos) << e.what();
  }
}

// Covers three things in order: what an include may change on the included root, how long a parsed
// file is reused, and what happens when a template includes itself.
TEST_F(TemplateTest, ParsedFilesAreCachedAndIncludesNest) {
  write("预制体/测试/按钮.xml", R"(<template><node name="按钮" size="300,120"><image/><button/></node></template>)");
  write("预制体/测试/行.xml", R"(<template>
  <node name="行">
    <include template="预制体/测试/按钮" name="买" pos="-200,0"/>
    <include template="预制体/测试/按钮" name="卖" pos="200,0"><text text="卖"/></include>
  </node>
</template>)");
  NodePtr row = Templates::instance().instantiate("预制体/测试/行");
  ASSERT_NE(row->find("买"), nullptr);
  EXPECT_EQ(row->find("买")->rect().sizeDelta, (Vec2{300, 120})) << "the included root keeps its own size";
  // The position comes from the include element, while the size above came from the included file:
  // attributes on the include change only what they name. The text element inside the include is
  // added next to the root's own image and button.
  EXPECT_EQ(row->find("卖")->rect().anchoredPosition, (Vec2{200, 0}));
  EXPECT_NE(row->find("卖")->get<Button>(), nullptr);
  EXPECT_EQ(row->find("卖")->get<Text>()->text, "卖");

  // Changes the file on disk after it was parsed. Until now it was read only through the includes
  // in 行, so the old name coming back shows that includes and direct loads share one cache.
  write("预制体/测试/按钮.xml", R"(<template><node name="变了"/></template>)");
  EXPECT_EQ(Templates::instance().instantiate("预制体/测试/按钮")->name(), "按钮") << "cached";
  Templates::instance().clearCache();
  EXPECT_EQ(Templates::instance().instantiate("预制体/测试/按钮")->name(), "变了");

  write("预制体/测试/自己.xml", R"(<template><node name="a"><include template="预制体/测试/自己"/></node></template>)");
  // A template that includes itself has to end in a TemplateError instead of recursing without
  // end.
  EXPECT_THROW(Templates::instance().instantiate("预制体/测试/自己"), TemplateError);
}

// A stretched axis fills the parent exactly, also over an included root that brought its own
// size and place; offsets written on the element (or its style) still refine it.
TEST_F(TemplateTest, StretchedAnchorsFillTheParentUnlessOffsetsAreGiven) {
  // The included root brings a size and a position of its own, so the cases below can tell which
  // of them a stretched anchor resets and which it keeps.
  write("预制体/测试/按钮.xml", R"(<template><node name="按钮" size="300,120" pos="0,-40"><image/></node></template>)");
  write("预制体/测试/铺.xml", R"(<template>
  <node name="铺" size="800,400">
    <node name="满" anchors="stretch"/>
    <include template="预制体/测试/按钮" name="铺满" anchors="stretch"/>
    <include template="预制体/测试/按钮" name="横铺" anchors="top-stretch" pivot="0.5,1"/>
    <include template="预制体/测试/按钮" name="内缩" anchors="stretch" offsetMin="10,20" offsetMax="-30,-40"/>
    <include template="预制体/测试/按钮" name="自定" anchors="stretch" size="-100,0" pos="5,0"/>
    <node name="样式" style="按钮尺寸" anchors="stretch"/>
    <include template="预制体/测试/按钮" name="原样" rotation="-22.5"/>
  </node>
</template>)");
  NodePtr p = Templates::instance().instantiate("预制体/测试/铺");
  p->setParent(nullptr);
  // The root is centred on the 1080 by 2340 canvas: x is (1080 - 800) / 2 = 140 and y is (2340 -
  // 400) / 2 = 970.
  const Rect parent = p->rect().worldRect();  // (140, 970, 800, 400)
  // How the wanted rects come about: 横铺 stretches only in width, so it keeps height 120 and offset
  // -40 and ends 160 below the parent's top. 内缩 is 800 - 10 - 30 = 760 wide and 400 - 20 - 40 =
  // 340 high. 自定 is 100 narrower, which moves its left edge by 50, and pos adds 5. 样式 takes 400 by
  // 130 as extra size on a stretched node, so it grows to 1200 by 530, half of the extra on each
  // side.
  struct Case {
    const char* name;
    Rect want;
  } cases[] = {
      {"满", parent},
      {"铺满", parent},
      {"横铺", {parent.x, parent.yMax() - 40 - 120, 800, 120}},
      {"内缩", {parent.x + 10, parent.y + 20, 760, 340}},
      {"自定", {parent.x + 55, parent.y, 700, 400}},
      {"样式", {parent.x - 200, parent.y - 65, 1200, 530}},
  };
  for (const auto& c : cases) EXPECT_EQ(p->find(c.name)->rect().worldRect(), c.want) << c.name;
  EXPECT_EQ(p->find("原样")->rect().sizeDelta, (Vec2{300, 120})) << "no new anchors: the root stays as it was";
  EXPECT_EQ(p->find("原样")->rect().anchoredPosition, (Vec2{0, -40}));
  EXPECT_EQ(p->find("原样")->rect().rotation, -22.5f);
}

TEST_F(TemplateTest, AsyncLoadsArriveOnALaterFrame) {
  write("预制体/测试/异步.xml", R"(<template><node name="异步"><text text="到了"/></node></template>)");
  std::vector<NodePtr> got;
  bool missingCalled = false;
  // Starts as a real node, so the null check further down proves that the callback passed null and
  // not merely that nobody wrote to the variable.
  NodePtr missing = Node::create("x");
  Templates::instance().loadAsync("预制体/测试/异步", [&](NodePtr n) { got.push_back(n); });
  Templates::instance().loadAsync("预制体/测试/没有", [&](NodePtr n) {
    missingCalled = true;
    missing = n;
  });
  EXPECT_TRUE(got.empty()) << "never in the calling frame";
  frames(1);
  ASSERT_EQ(got.size(), 1u) << "but always in the next one";
  ASSERT_TRUE(got[0]);
  EXPECT_EQ(got[0]->get<Text>()->text, "到了");
  EXPECT_TRUE(missingCalled);
  EXPECT_EQ(missing, nullptr);

  // Cached now: still a later frame, and a fresh instance.
  Templates::instance().loadAsync("预制体/测试/异步", [&](NodePtr n) { got.push_back(n); });
  // Still one entry right after the call: a template that is already parsed does not make the
  // callback run inside loadAsync.
  EXPECT_EQ(got.size(), 1u);
  frames(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0], got[1]);

  write("预制体/测试/坏异步.xml", "<template><node name=\"a\"><oops/></node></template>");
  bool badCalled = false;
  Templates::instance().loadAsync("预制体/测试/坏异步", [&](NodePtr n) {
    badCalled = true;
    EXPECT_EQ(n, nullptr);
  });
  frames(1);
  EXPECT_TRUE(badCalled);
  // An assertion that stops the test, because calling back() on an empty vector is undefined.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("坏异步.xml:1: unknown element <oops>"), std::string::npos) << errors.back();
}

TEST_F(TemplateTest, TheGameCanvasHasItsFiveStretchedLayers) {
  // This test reads the real resources, so the temporary root is replaced, and the cache is
  // cleared to keep anything parsed under the old roots from being used.
  Resources::setRoots({HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES});
  Templates::instance().clearCache();
  NodePtr canvas = Templates::instance().instantiate("画布");
  canvas->setParent(nullptr);
  // Listed in child order, which the loop checks by index; nodes added later are drawn above
  // earlier ones, so swapping two layers would change what covers what.
  const char* layers[] = {"底层", "中层", "上层", "顶层", "弹层"};
  ASSERT_EQ(canvas->childCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(canvas->child(i)->name(), layers[i]);
    EXPECT_EQ(canvas->child(i)->rect().worldRect(), (Rect{0, 0, 1080, 2340}));
  }
}

}  // namespace
