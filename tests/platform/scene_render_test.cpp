// A small tree from a template, drawn headless and read back from the screenshot.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/app/driver.h"
#include "platform/device/graphics.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/templates/templates.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

namespace fs = std::filesystem;

// Checks what the app really draws, mostly by writing a template into a temp folder, instantiating
// it, letting the driver save a screenshot and sampling pixels from the PNG. The fixture puts that
// folder among the resource roots and starts the app headless before each test body. Scene
// coordinates grow upwards and image rows downwards, so on the 1080 by 2340 canvas a node 200
// above the centre is looked up at row 1170 - 200. The last two tests count draws or frames
// instead.
struct Rgb {
  int r, g, b;
};

// The screenshot as RGBA bytes.
SDL_Surface* load(const fs::path& png) {
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) return nullptr;
  // A PNG may load in various layouts; converting to RGBA32 fixes the byte order and the four
  // bytes per pixel that pixel() counts on. The caller frees the result, and null means the load
  // or the conversion failed.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgb;
}

Rgb pixel(SDL_Surface* s, int x, int y) {
  // Rows are pitch bytes apart, which can be more than width times 4. The coordinates are not
  // checked, so they must lie inside the image.
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 6) {
  // The tolerance holds for each channel on its own and absorbs rounding from blending and edge
  // smoothing.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.r << "," << got.g << "," << got.b << ") is not (" << want.r << ","
                                       << want.g << "," << want.b << ")";
}

// The colour expected wherever no node covers the frame; the half-alpha checks blend white over
// it.
const Rgb kBackground{0x16, 0x18, 0x1b};

struct RenderTest : SceneTest {
  fs::path dir;
  void SetUp() override {
    SceneTest::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "hf-render-XXXXXX").string();
    // mkdtemp writes the finished name over the X's in its argument, so it needs a string that can
    // be changed.
    dir = mkdtemp(tmpl.data());
    // This has to follow the base SetUp, which sets the roots without the temp folder.
    Resources::setRoots({dir, HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES});
    App::Options o;
    o.headless = true;
    o.audio = false;
    App::instance().init(o);
  }
  void TearDown() override {
    // Teardown runs in reverse: the app stops first, then the base class resets the scene, and the
    // folder its resources came from goes last.
    App::instance().shutdown();
    SceneTest::TearDown();
    fs::remove_all(dir);
  }
};

TEST_F(RenderTest, ScreenshotShowsTheTreeWhereTheRectsSayInTheirOrder) {
  fs::create_directories(dir / "预制体");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the template is loaded from it.
  std::ofstream(dir / "预制体" / "画面.xml") << R"(<template>
  <node name="画面" anchors="stretch">
    <node name="左上" anchors="top-left" pivot="0,1" size="200,100"><image color="#ff0000"/></node>
    <node name="盖住" anchors="top-left" pivot="0,1" pos="100,0" size="200,100"><image color="#0000ff"/></node>
    <node name="藏起" anchors="top-left" pivot="0,1" pos="0,-300" size="200,100" active="false"><image color="#00ff00"/></node>
    <node name="半透" anchors="top-left" pivot="0,1" pos="0,-500" size="200,100">
      <fade alpha="0.5"/>
      <image color="#ffffff"/>
    </node>
    <node name="视口" anchors="bottom-left" pivot="0,0" pos="100,100" size="400,200">
      <mask showGraphic="false"/>
      <image color="#ff00ff"/>
      <node name="大块" size="1000,1000"><image color="#00ff00"/></node>
    </node>
    <node name="卡片" size="800,300" pos="0,200">
      <image color="#262a2f" cornerRadius="30"/>
      <node name="标题" anchors="stretch" offsetMin="40,0" offsetMax="-40,0">
        <text style="标题" text="第一天 &lt;color=#d9a441&gt;晴&lt;/color&gt;"/>
      </node>
    </node>
    <node name="名字框" size="600,120" pos="0,-500">
      <image color="#30353b" cornerRadius="16"/>
      <input text="老王" placeholder="输入名字"/>
      <node name="字" anchors="stretch" offsetMin="24,0" offsetMax="-24,0"><text style="正文"/></node>
    </node>
    <node name="空框" size="600,120" pos="0,-700">
      <image color="#30353b" cornerRadius="16"/>
      <input placeholder="输入名字"/>
      <node name="字" anchors="stretch" offsetMin="24,0" offsetMax="-24,0"><text style="正文"/></node>
    </node>
    <node name="按钮" size="500,140" pos="0,-200">
      <image color="#d9a441" cornerRadius="20"/>
      <button/>
      <node name="字" anchors="stretch"><text style="按钮文字" text="出发"/></node>
    </node>
  </node>
</template>)";
  NodePtr screen = Templates::instance().instantiate("画面");
  screen->setParent(nullptr);
  Driver d;
  fs::path shot = fs::temp_directory_path() / "hf-scene-render.png";
  d.screenshot(shot);

  SDL_Surface* img = load(shot);
  ASSERT_TRUE(img) << IMG_GetError();
  EXPECT_EQ(img->w, 1080);
  EXPECT_EQ(img->h, 2340);
  EXPECT_TRUE(near(pixel(img, 50, 50), {255, 0, 0})) << "top-left on screen is top-left in the scene";
  // Column 150 lies in both blocks: the red one spans 0 to 200 and the blue one 100 to 300.
  EXPECT_TRUE(near(pixel(img, 150, 50), {0, 0, 255})) << "a later sibling draws on top";
  EXPECT_TRUE(near(pixel(img, 50, 350), kBackground)) << "inactive nodes are not drawn";
  // White at half alpha gives (255 + 0x16) / 2 = 138.5 for red, and 139.5 and 141 for green and
  // blue.
  EXPECT_TRUE(near(pixel(img, 50, 550), {138, 139, 141}, 8)) << "half alpha over the background";
  // The mask is anchored at the bottom, so its rows are counted up from the last one. It spans
  // columns 100 to 500 and heights 100 to 300.
  int bottom = 2340 - 1;
  EXPECT_TRUE(near(pixel(img, 300, bottom - 200), {0, 255, 0})) << "inside the mask";
  // The green child is 1000 wide around column 300 and would reach column 800 if the mask did not
  // cut it off.
  EXPECT_TRUE(near(pixel(img, 600, bottom - 200), kBackground)) << "clipped outside the mask";
  EXPECT_TRUE(near(pixel(img, 300, bottom - 50), kBackground)) << "clipped below the mask";
  // The card spans columns 140 to 940 and rows 820 to 1120, so this point at (150, 1110) is near
  // its rounded lower left corner. It is about 28.3 from the arc's centre at (170, 1090), just
  // inside the radius of 30.
  EXPECT_TRUE(near(pixel(img, 150, 1170 - 200 + 140), {0x26, 0x2a, 0x2f})) << "the card's fill";

  // Text really drew something in the title area.
  int lit = 0;
  // Every second pixel around the card's middle row, 970, is sampled. The card's fill stays far
  // below 150, so a lit sample has to come from the title.
  for (int x = 300; x < 780; x += 2)
    for (int y = 920; y < 1020; y += 2) {
      Rgb p = pixel(img, x, y);
      lit += p.r > 150 && p.g > 150;
    }
  EXPECT_GT(lit, 50);
  SDL_FreeSurface(img);

  // The pressed colour shows while the pointer is held on the button.
  Vec2 c = Scene::current().find("画面/按钮")->rect().worldRect().center();
  // The pointer stays down across the screenshot, since a full click would be over before the
  // frame was drawn.
  InputState::instance().injectPointerDown(c);
  d.screenshot(shot);
  img = load(shot);
  ASSERT_TRUE(img);
  // Column 300 is 10 in from the button's left edge and clear of its label. The pressed tint is
  // 78% of the fill: 0xd9 is 217, and 217 * 78 / 100 gives 169.
  EXPECT_TRUE(near(pixel(img, 300, 1170 + 200), {0xd9 * 78 / 100, 0xa4 * 78 / 100, 0x41 * 78 / 100}, 8));
  SDL_FreeSurface(img);
  InputState::instance().injectPointerUp(c);
  // One frame takes in the release before the driver presses something else.
  d.frames(1);

  // A focused field shows its selection and caret; an empty one its placeholder.
  d.press("名字框");
  fs::path edit = fs::temp_directory_path() / "hf-scene-edit.png";
  d.screenshot(edit);
  img = load(edit);
  ASSERT_TRUE(img);
  // The field starts at column 240 and its text is inset by 24, so the first character begins near
  // column 264.
  Rgb sel = pixel(img, 275, 1170 + 500);  // inside the selected "老王", left part of the field
  EXPECT_GT(sel.r, 0x30 + 20) << "the selection band tints the field";
  int placeholderLit = 0;
  for (int x = 264; x < 500; x += 2) {
    Rgb p = pixel(img, x, 1170 + 700);
    // The empty field's fill has red 0x30, so a sample above 0x60 belongs to the placeholder.
    placeholderLit += p.r > 0x60;
  }
  EXPECT_GT(placeholderLit, 3) << "the placeholder is drawn";
  SDL_FreeSurface(img);
}

// Turned nodes draw turned around their pivots: plain and rounded blocks, pictures, text.
TEST_F(RenderTest, TurnedNodesDrawTurnedAroundTheirPivots) {
  // 200 x 40: green left half, blue right half, so the direction of the turn shows.
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 200, 40, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect left{0, 0, 100, 40}, right{100, 0, 100, 40};
  SDL_FillRect(pic, &left, SDL_MapRGBA(pic->format, 0, 255, 0, 255));
  SDL_FillRect(pic, &right, SDL_MapRGBA(pic->format, 0, 0, 255, 255));
  fs::create_directories(dir / "图片" / "测试");
  ASSERT_EQ(IMG_SavePNG(pic, (dir / "图片" / "测试" / "双色.png").c_str()), 0);
  SDL_FreeSurface(pic);
  fs::create_directories(dir / "预制体");
  std::ofstream(dir / "预制体" / "转.xml") << R"(<template>
  <node name="转" anchors="stretch">
    <node name="半透" anchors="top-left" pivot="0,1" size="200,100"><image color="#ffffff80" cornerRadius="20"/></node>
    <node name="竖条" pos="-300,0" size="400,40" rotation="90"><image color="#ff0000"/></node>
    <node name="图" size="200,40" rotation="90"><image sprite="图片/测试/双色"/></node>
    <node name="字" pos="300,0" size="600,80" rotation="90">
      <text text="一二三四五六七八" fontSize="60" color="#ffffff" align="MiddleCenter"/>
    </node>
    <node name="斜卡" pos="0,-600" size="400,160" rotation="30">
      <image color="#5fbf5a" cornerRadius="20"/>
      <node name="字" anchors="stretch"><text text="斜着" fontSize="60" color="#000000" align="MiddleCenter"/></node>
    </node>
  </node>
</template>)";
  Templates::instance().instantiate("转")->setParent(nullptr);
  Driver d;
  fs::path shot = fs::temp_directory_path() / "hf-scene-turned.png";
  d.screenshot(shot);
  // The streamed errors.front() is evaluated only if the expectation fails, and then the list has
  // an entry.
  EXPECT_TRUE(errors.empty()) << errors.front();
  SDL_Surface* img = load(shot);
  ASSERT_TRUE(img) << IMG_GetError();

  // Alpha 0x80 is about one half, so the expected colour is the same blend as in the upright test.
  EXPECT_TRUE(near(pixel(img, 100, 50), {138, 139, 141}, 8)) << "a see-through rounded block blends, first in the frame too";
  // The bar is centred at column 240. Turned, it covers rows 970 to 1370 and columns 220 to 260.
  EXPECT_TRUE(near(pixel(img, 240, 1170 - 150), {255, 0, 0})) << "the bar stands upright";
  // Unturned, the bar would reach from column 40 to 440 and cover this point.
  EXPECT_TRUE(near(pixel(img, 240 + 100, 1170), kBackground)) << "and no longer lies across";
  EXPECT_TRUE(near(pixel(img, 540, 1170 - 60), {0, 0, 255})) << "counter-clockwise: the picture's right end is on top";
  EXPECT_TRUE(near(pixel(img, 540, 1170 + 60), {0, 255, 0}));

  int column = 0, across = 0;
  // The 600 by 80 text box is centred at (840, 1170), so after a quarter turn it fills columns 800
  // to 880 and rows 870 to 1470.
  for (int y = 880; y < 1460; y += 2)
    for (int x = 800; x < 880; x += 2) column += pixel(img, x, y).r > 150;
  // Along the middle row the upright box is skipped with 10 pixels to spare on each side. Starting
  // at 600 keeps the picture at column 540 out of the count.
  for (int x = 600; x < 1080; x += 2)
    if (x < 790 || x > 890) across += pixel(img, x, 1170).r > 150;
  EXPECT_GT(column, 200) << "the text runs up the turned box";
  EXPECT_EQ(across, 0) << "and not across the screen";

  const int cardY = 1170 + 600;
  // 130 across and 75 up is a 30 degree slope, 150 from the centre. That is within the half length
  // of 200 and past the two characters in the middle.
  EXPECT_TRUE(near(pixel(img, 540 + 130, cardY - 75), {0x5f, 0xbf, 0x5a})) << "along the card's long side";
  // The turned card's bounds reach about 213 sideways and 169 up and down, so this point is within
  // them. In the card's own axes it lies about 164 below the centre, though the half height is
  // only 80.
  EXPECT_TRUE(near(pixel(img, 540 + 190, cardY + 80), kBackground)) << "inside its bounds, outside the card";
  SDL_FreeSurface(img);
}

// The game's own style sheet over the generated frames: checks the sheet against the schema
// and shows the look (the PNG is left in the temp folder to open).
TEST_F(RenderTest, TheGameStylesDrawAFinishedLookingPanel) {
  // The temp folder stays among the roots because the template below is written there.
  Resources::setRoots({HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES, dir});
  // The styles draw with generated frames, so without those the test is skipped instead of
  // failing.
  if (!Resources::find("图片/框/按钮", {".png"})) GTEST_SKIP() << "pictures not generated in this build";
  fs::create_directories(dir / "预制体");
  std::ofstream(dir / "预制体" / "样式样张.xml") << R"(<template>
  <node name="样张" anchors="stretch">
    <image style="背景板"/>
    <node name="卡" size="960,620" pos="0,500">
      <image style="卡牌框"/>
      <node name="标题" anchors="top-stretch" pivot="0.5,1" size="-80,100" pos="0,-30"><text style="标题" text="废弃超市"/></node>
      <node name="说明" anchors="top-stretch" pivot="0.5,1" size="-80,180" pos="0,-140">
        <text style="正文" align="UpperLeft" text="货架东倒西歪，&lt;color=#d9a441&gt;也许还有罐头&lt;/color&gt;。二楼传来拖沓的脚步声。"/>
      </node>
      <node name="注" anchors="top-stretch" pivot="0.5,1" size="-80,50" pos="0,-330"><text style="小字" text="探索度 40%　危险 中"/></node>
      <node name="条底" anchors="bottom-stretch" pivot="0.5,0" size="-80,36" pos="0,180"><image style="进度条底"/></node>
      <node name="条" anchors="bottom-stretch" pivot="0.5,0" size="-80,36" pos="0,180"><image style="进度条" fillAmount="0.4"/></node>
      <node name="前往探索" style="按钮尺寸" anchors="bottom" pivot="0.5,0" pos="-220,30"><image style="主按钮"/><button/>
        <node name="字" anchors="stretch"><text style="按钮文字" text="前往探索"/></node></node>
      <node name="离开" style="按钮尺寸" anchors="bottom" pivot="0.5,0" pos="220,30"><image style="次按钮"/><button/>
        <node name="字" anchors="stretch"><text style="次按钮文字" text="离开"/></node></node>
    </node>
    <node name="页签" size="960,120" pos="0,-40">
      <hlayout spacing="12" controlWidth="true" controlHeight="true"/>
      <node name="0"><image style="页签选中"/><node name="字" anchors="stretch"><text style="正文居中" text="全部"/></node></node>
      <node name="1"><image style="页签"/><node name="字" anchors="stretch"><text style="正文居中" text="食物"/></node></node>
      <node name="2"><image style="页签"/><node name="字" anchors="stretch"><text style="正文居中" text="武器"/></node></node>
    </node>
    <node name="名字" size="860,130" pos="0,-220">
      <image style="输入框底"/><input placeholder="给幸存者起个名字"/>
      <node name="字" anchors="stretch" offsetMin="36,0" offsetMax="-36,0"><text style="正文"/></node>
    </node>
    <node name="删档" style="宽按钮尺寸" pos="0,-420"><image style="危险按钮"/><button/>
      <node name="字" anchors="stretch"><text style="按钮文字" text="删档重开" color="文字"/></node></node>
    <node name="禁用" style="宽按钮尺寸" pos="0,-600"><image style="主按钮"/><button interactable="false"/>
      <node name="字" anchors="stretch"><text style="按钮文字" text="负重已满"/></node></node>
  </node>
</template>)";
  Templates::instance().instantiate("样式样张")->setParent(nullptr);
  Driver d;
  fs::path shot = fs::temp_directory_path() / "hf-scene-styles.png";
  d.screenshot(shot);
  EXPECT_TRUE(errors.empty()) << errors.front();
  SDL_Surface* img = load(shot);
  ASSERT_TRUE(img);
  // The card's bottom edge is at row 1170 - 500 + 310 = 980. The button starts 30 above it, and 65
  // more leads up into the button, at (170, 885).
  Rgb button = pixel(img, 540 - 220 - 150, 1170 - 500 + 310 - 30 - 65);  // left part of "前往探索"
  // Wide bounds on red and blue are enough to tell amber, whatever the exact shade at this spot of
  // the frame.
  EXPECT_GT(button.r, 150) << "the primary button is amber";
  EXPECT_LT(button.b, 120);
  SDL_FreeSurface(img);
}

}  // namespace

namespace {

// A graphic that counts the frames it was asked to draw in.
struct CountingGraphic : Graphic {
  int draws = 0;
  void draw(DrawContext&, const Rect&) override { ++draws; }
};

}  // namespace

// A screen under an opaque full-screen screen is neither drawn nor walked; anything that lets
// it show through (a translucent or faded cover, one moved aside or switched off) draws it.
TEST_F(RenderTest, AScreenUnderAnOpaqueFullScreenCoverIsNotDrawn) {
  struct Case {
    const char* what;
    // A plain function pointer suffices, as these lambdas capture nothing and get the cover passed
    // in.
    void (*shape)(Node& cover);
    bool underDrawn;
  };
  const Case cases[] = {
      {"opaque cover", [](Node&) {}, false},
      {"translucent cover", [](Node& c) { c.get<Image>()->color.a = 0.5f; }, true},
      {"faded cover", [](Node& c) { c.add<FadeGroup>()->alpha = 0.9f; }, true},
      {"cover moved aside", [](Node& c) { c.rect().anchoredPosition = {400, 0}; }, true},
      {"cover switched off", [](Node& c) { c.setActive(false); }, true},
      {"cover with a picture", [](Node& c) { c.get<Image>()->setSprite("图片/框/卡牌"); }, true},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty scene, so a cover or counter from the case before cannot
    // affect it.
    clean();
    Node* layer = box("层", {});
    layer->rect().stretch();
    Node* under = box("首页", {}, layer);
    under->rect().stretch();
    under->add<Image>();
    auto* counter = box("标题", {200, 100}, under)->add<CountingGraphic>();
    Node* cover = box("主城页面", {}, layer);
    cover->rect().stretch();
    cover->add<Image>()->color = Color::hex("#16181b");
    c.shape(*cover);
    // A render is asked for explicitly, so a count of zero means that the cover hid the screen and
    // not that no drawing was due.
    App::instance().requestRender();
    frames(1);
    EXPECT_EQ(counter->draws > 0, c.underDrawn) << c.what;
  }
}

// A frame that would show what is on screen already is not drawn; anything a player would
// see change is.
TEST_F(RenderTest, AnUnchangedFrameIsNotDrawnAgain) {
  Graphics& g = Graphics::instance();
  Node* card = box("卡", {300, 200});
  auto* block = card->add<Image>();
  block->color = Color::hex("#262a2f");
  auto* label = box("字", {300, 80}, card)->add<Text>();
  label->setText("第一天");
  // Reports whether a requested frame was really drawn. With the request made each time, false
  // means the frame was dropped because it matched the one before.
  auto draw = [&] {
    const uint64_t before = g.framesDrawn();
    App::instance().requestRender();
    frames(1);
    return g.framesDrawn() > before;
  };
  ASSERT_TRUE(draw());
  EXPECT_FALSE(draw()) << "nothing changed";
  struct Case {
    const char* what;
    // These changes capture the nodes by reference, so they need std::function where the cover
    // test gets by with a function pointer.
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a text", [&] { label->setText("第二天"); }},
      {"a colour", [&] { block->color = Color::hex("#d9a441"); }},
      {"a place", [&] { card->rect().anchoredPosition = {40, 0}; }},
      {"a picture", [&] { block->setSprite("图片/框/卡牌"); }},
      {"a node shown", [&] { box("新", {50, 50})->add<Image>(); }},
      {"a screenshot asked for", [&] { g.captureNextFrame(); }},
      {"the window lost its picture", [&] { g.invalidate(); }},
  };
  // The cases build on one another in the same tree, so each must differ from what the previous
  // one left. The second draw shows that the changed picture has become the one to compare with.
  for (const auto& c : cases) {
    c.change();
    EXPECT_TRUE(draw()) << c.what;
    EXPECT_FALSE(draw()) << c.what << ", then nothing";
  }
}
