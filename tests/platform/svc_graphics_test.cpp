// Headless drawing: sprites, nine-slice, fills, text, clipping and screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <optional>

#include "platform/app/app.h"
#include "platform/device/graphics.h"
#include "platform/base/resources.h"
#include "platform/device/sprites.h"
#include "svc_fixture.h"

using namespace plat;

namespace {

struct Rgb {
  int r, g, b;
};

void fill(SDL_Surface* s, SDL_Rect r, Rgb c) { SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255)); }

// Takes over the surface: it is freed once written, so the caller must not use it again. ASSERT_EQ
// returns from the function on failure, which is why this one returns void.
void savePng(SDL_Surface* s, const std::filesystem::path& p) {
  std::filesystem::create_directories(p.parent_path());
  ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// SDL clears a new surface to zero, which in this format is fully transparent.
SDL_Surface* blank(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

// Reads one pixel and drops its alpha. The pitch counts bytes, so it is divided by 4 to step in
// 32-bit pixels; the surface must therefore have four bytes per pixel.
Rgb pixel(SDL_Surface* s, int x, int y) {
  Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  return {r, g, b};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 6) {
  // Each channel may be off by 6 of 255, which leaves room for rounding in blending and scaling.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

// These are the same values as the hex strings given to the draw calls below; kAmber, for one, is
// #d9a441.
const Rgb kBackground{0x16, 0x18, 0x1b}, kCard{0x26, 0x2a, 0x2f}, kAmber{0xd9, 0xa4, 0x41};
const Rgb kFrameEdge{0x50, 0x40, 0x30}, kFrameInside{0x30, 0x35, 0x3b};

// Every test finds a bordered frame and a plain white square in a root of its own. Graphics,
// Sprites and Resources live as long as the process, so they are reset around each test.
class GraphicsTest : public ::testing::Test {
 protected:
  svc::ScratchDir root;
  void SetUp() override {
    // A 90x90 frame: 30 px borders, the centre another colour, amber corner squares.
    SDL_Surface* frame = blank(90, 90);
    fill(frame, {0, 0, 90, 90}, kFrameEdge);
    fill(frame, {30, 30, 30, 30}, kFrameInside);
    for (SDL_Rect r : {SDL_Rect{0, 0, 10, 10}, SDL_Rect{80, 0, 10, 10}, SDL_Rect{0, 80, 10, 10}, SDL_Rect{80, 80, 10, 10}})
      fill(frame, r, kAmber);
    savePng(frame, root / "图片/界面/框.png");
    // The border widths sit in a text file beside the picture, with the picture's full name plus
    // ".9".
    svc::writeFile(root / "图片/界面/框.png.9", "30 30 30 30\n");
    SDL_Surface* white = blank(64, 64);
    fill(white, {0, 0, 64, 64}, {255, 255, 255});
    savePng(white, root / "图片/界面/白.png");
    Resources::setRoots({root.path});
    // Drops sprites cached under another root, which could otherwise answer for the same path.
    Sprites::clear();
  }
  void TearDown() override {
    Graphics::instance().shutdown();
    Sprites::clear();
    Resources::setRoots({});
  }
};

TEST_F(GraphicsTest, SpritesKnowTheirSizeAndBordersWithoutAWindow) {
  auto frame = Sprites::get("图片/界面/框");
  EXPECT_FALSE(frame->missing());
  EXPECT_EQ(frame->size(), Vec2(90, 90));
  EXPECT_EQ(frame->border, (SpriteBorder{30, 30, 30, 30}));
  // The same object comes back, not merely an equal one.
  EXPECT_EQ(Sprites::get("图片/界面/框").get(), frame.get());  // cached
  EXPECT_FALSE(Sprites::get("图片/界面/白")->border.any());

  // Two unusable border files: one has three numbers instead of four, the other asks for two
  // 50-pixel borders in a picture 8 pixels wide. Both pictures load as plain ones, with a warning
  // each.
  svc::writeFile(root / "图片/界面/坏.png.9", "1 2 3");
  svc::writeFile(root / "图片/界面/大.png.9", "50 0 50 0");
  SDL_Surface* s = blank(8, 8);
  SDL_Surface* t = blank(8, 8);
  savePng(s, root / "图片/界面/坏.png");
  savePng(t, root / "图片/界面/大.png");
  svc::LogRecorder log;
  EXPECT_FALSE(Sprites::get("图片/界面/坏")->border.any());
  EXPECT_FALSE(Sprites::get("图片/界面/大")->border.any());
  EXPECT_EQ(log.count(LogKind::Warning, "nine-slice"), 2);
}

TEST_F(GraphicsTest, MissingPictureIsLoggedOnceAndDrawsNothing) {
  Graphics& g = Graphics::instance();
  // At 108 pixels for 1080 units the scale is 0.1, so pixel (50, 100) checked below is canvas
  // point (500, 1000), well inside the area the picture would have covered.
  g.initHeadless(108, 234);
  svc::LogRecorder log;
  g.beginFrame(Color::hex("#16181b"));
  for (int i = 0; i < 3; ++i) g.drawSprite(*Sprites::get("图片/卡牌/没有这张"), {0, 0, 1080, 2340}, Color::white());
  g.endFrame();
  EXPECT_EQ(log.count(LogKind::Warning, "图片/卡牌/没有这张"), 1);
  EXPECT_TRUE(Sprites::get("图片/卡牌/没有这张")->missing());
  auto shot = root / "missing.png";
  ASSERT_TRUE(g.saveScreenshot(shot));
  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_TRUE(img);
  EXPECT_TRUE(near(pixel(img, 50, 100), kBackground));
  SDL_FreeSurface(img);
}

TEST_F(GraphicsTest, ScreenshotShowsWhatWasDrawn) {
  Graphics& g = Graphics::instance();
  // The default output is 1080 x 2340, as the size check below confirms, so one canvas unit is one
  // pixel and the sampled points can be read straight off the draw calls. Here y runs downwards.
  g.initHeadless();
  ASSERT_TRUE(g.ready());
  auto frame = Sprites::get("图片/界面/框");
  auto white = Sprites::get("图片/界面/白");

  g.beginFrame(Color::hex("#16181b"));
  g.fillRoundedRect({60, 100, 960, 700}, 36, Color::hex("#262a2f"));
  g.drawSprite(*frame, {100, 140, 880, 300}, Color::white());
  TextStyle st;
  st.size = 64;
  st.align = TextAlign::MiddleCenter;
  auto title = Fonts::instance().layout("生存第<color=#d9a441>12</color>天", st, 880);
  g.drawText(title, {100, 140, 880, 300}, Color::hex("#ece8e1"), Color::black(), 3);
  st.size = 44;
  st.align = TextAlign::UpperLeft;
  auto body = Fonts::instance().layout(
      "僵尸正在靠近，背包负重已满。<b>必须</b>在天黑前回到据点。The horde is coming; <size=34>move fast.</size>", st, 860);
  g.drawText(body, {110, 470, 860, 300}, Color::hex("#ece8e1"));

  // Fills of a plain white picture, tinted.
  g.drawSprite(*white, {100, 900, 200, 200}, Color::hex("#5fbf5a"));
  g.drawSprite(*white, {340, 900, 200, 200}, Color::hex("#c94a3b"), 0.5f, 1);   // left half
  // 30 % of 200 is 60, so only rows 1040 to 1100 are painted: row 1080 is amber and row 1020 is
  // still background.
  g.drawSprite(*white, {580, 900, 200, 200}, Color::hex("#d9a441"), 0.3f, 2);   // bottom 30 %
  g.drawSprite(*white, {820, 900, 200, 200}, Color::hex("#9aa0a6"), 0.25f, 3);  // bottom to left
  SpriteDraw half;
  half.fill = FillMode::Horizontal;
  half.amount = 0.5f;
  // Half of 880 is 440, so the frame shows from x 100 to 540 and x 700 stays empty.
  g.drawSprite(*frame, {100, 1200, 880, 200}, half);  // sliced and filled

  g.pushClip({100, 1500, 400, 400});
  g.pushClip({300, 1500, 400, 200});  // intersects to 300..500 x 1500..1700
  g.fillRect({0, 1400, 1080, 600}, Color::hex("#d9a441"));
  // Each push needs its own pop. The white rectangle drawn next lies outside both clips, so it
  // would not appear if one were left over.
  g.popClip();
  g.popClip();
  g.fillRect({600, 1500, 400, 400}, Color(1, 1, 1, 0.5f));
  g.endFrame();

  // The "shots" directory does not exist yet; saving has to create it.
  auto shot = root / "shots" / "frame.png";
  ASSERT_TRUE(g.saveScreenshot(shot));
  // The scratch directory vanishes after the test, so this copies the picture elsewhere for
  // someone who wants to look at it.
  if (const char* keep = std::getenv("HF_KEEP_SCREENSHOT")) std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->w, 1080);
  EXPECT_EQ(img->h, 2340);

  EXPECT_TRUE(near(pixel(img, 5, 2335), kBackground));
  EXPECT_TRUE(near(pixel(img, 62, 102), kBackground));  // rounded corner left open
  EXPECT_TRUE(near(pixel(img, 80, 780), kCard));
  // Nine-slice: borders stay 30 units, corners 10, the centre stretches.
  EXPECT_TRUE(near(pixel(img, 104, 144), kAmber));
  EXPECT_TRUE(near(pixel(img, 975, 435), kAmber));
  EXPECT_TRUE(near(pixel(img, 115, 300), kFrameEdge));
  EXPECT_TRUE(near(pixel(img, 145, 300), kFrameInside));
  EXPECT_TRUE(near(pixel(img, 500, 425), kFrameEdge));
  // The title lies over the frame's centre: some pixels are light text, some dark outline.
  int light = 0, dark = 0;
  // Counts pixels instead of sampling one, because the exact glyph shapes depend on the font. The
  // amber number is too low in green (0xa4 is 164) to count as light, and the frame's centre (0x30
  // is 48) is too bright to count as dark.
  for (int y = 250; y < 330; ++y)
    for (int x = 300; x < 780; ++x) {
      Rgb p = pixel(img, x, y);
      light += p.r > 200 && p.g > 190;
      dark += p.r < 20 && p.g < 20 && p.b < 20;
    }
  EXPECT_GT(light, 500);
  EXPECT_GT(dark, 300);

  EXPECT_TRUE(near(pixel(img, 200, 1000), {0x5f, 0xbf, 0x5a}));
  EXPECT_TRUE(near(pixel(img, 390, 1000), {0xc9, 0x4a, 0x3b}));
  EXPECT_TRUE(near(pixel(img, 490, 1000), kBackground));
  EXPECT_TRUE(near(pixel(img, 680, 1080), kAmber));
  EXPECT_TRUE(near(pixel(img, 680, 1020), kBackground));
  // A quarter of the turn from bottom to left covers x 820 to 920 and y 1000 to 1100. The next two
  // points lie in the lower right and upper left quarters and stay empty.
  EXPECT_TRUE(near(pixel(img, 870, 1050), {0x9a, 0xa0, 0xa6}));  // lower left quarter
  EXPECT_TRUE(near(pixel(img, 970, 1050), kBackground));
  EXPECT_TRUE(near(pixel(img, 870, 950), kBackground));
  EXPECT_TRUE(near(pixel(img, 104, 1204), kAmber));    // filled part keeps its slices
  EXPECT_TRUE(near(pixel(img, 150, 1300), kFrameInside));
  EXPECT_TRUE(near(pixel(img, 700, 1300), kBackground));

  // Only the first of these points lies in both clips. The other two are inside the outer clip
  // alone, one left of the inner clip and one below it.
  EXPECT_TRUE(near(pixel(img, 400, 1600), kAmber));
  EXPECT_TRUE(near(pixel(img, 200, 1600), kBackground));
  EXPECT_TRUE(near(pixel(img, 400, 1800), kBackground));
  // White at half opacity lands midway between white and the background: (255 + 22) / 2 is 138 for
  // red.
  EXPECT_TRUE(near(pixel(img, 800, 1700), {(255 + 0x16) / 2, (255 + 0x18) / 2, (255 + 0x1b) / 2}));
  SDL_FreeSurface(img);
}

// An emoji is drawn from the colour emoji font in its own colours at the line's height; a
// label's grey does not tint it.
TEST_F(GraphicsTest, EmojiDrawInColourAtTheLineHeight) {
  Graphics& g = Graphics::instance();
  g.initHeadless();
  ASSERT_TRUE(g.ready());
  g.beginFrame(Color::hex("#16181b"));
  TextStyle st;
  st.size = 80;
  auto l = Fonts::instance().layout("家🍎", st, 0);
  g.drawText(l, {100, 100, 800, 200}, Color::hex("#808080"));
  g.endFrame();
  auto shot = root / "shots" / "emoji.png";
  ASSERT_TRUE(g.saveScreenshot(shot));
  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_TRUE(img);
  int red = 0, below = 0;
  for (int y = 100; y < 400; ++y)
    for (int x = 100; x < 400; ++x) {
      Rgb p = pixel(img, x, y);
      // The label's grey is 128 in each channel, so neither the character nor a tinted emoji could
      // pass this test.
      if (p.r > 150 && p.g < 100 && p.b < 100) {
        ++red;
        // The box starts at y 100 and the text size is 80, so anything red below y 260 would be
        // more than two sizes down.
        if (y > 100 + 2 * 80) ++below;
      }
    }
  EXPECT_GT(red, 200) << "the apple is red";
  EXPECT_EQ(below, 0) << "and no taller than about two lines";
  SDL_FreeSurface(img);
}

// A turn applies to every kind of draw until it is set back, and a new frame starts unturned.
TEST_F(GraphicsTest, TurnedDrawsTurnAroundTheGivenCentre) {
  Graphics& g = Graphics::instance();
  g.initHeadless();
  auto frame = Sprites::get("图片/界面/框");
  g.beginFrame(Color::hex("#16181b"));
  // The turn is in degrees about a canvas point, which is also the middle of the frame drawn next:
  // 340 + 200 and 970 + 200.
  g.setRotation(90, {540, 1170});
  SpriteDraw half;
  half.fill = FillMode::Horizontal;
  half.amount = 0.5f;
  g.drawSprite(*frame, {340, 970, 400, 400}, half);  // sliced, left half shown
  // The bar's centre is (540, 870). A quarter turn counter-clockwise takes a point 300 above the
  // centre to 300 left of it, so the bar ends up standing around (240, 1170), from y 1070 to 1270.
  g.fillRect({440, 850, 200, 40}, Color::hex("#5fbf5a"));  // a bar 300 above the centre
  g.setRotation(0);
  g.fillRect({100, 2200, 200, 40}, Color::hex("#c94a3b"));
  g.endFrame();

  auto shot = root / "turned.png";
  ASSERT_TRUE(g.saveScreenshot(shot));
  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_TRUE(img);
  // Counter-clockwise on screen: the frame's left half now lies below the centre.
  EXPECT_TRUE(near(pixel(img, 540, 1300), kFrameInside));
  EXPECT_TRUE(near(pixel(img, 540, 1190), kFrameInside)) << "the shown half reaches the centre";
  EXPECT_TRUE(near(pixel(img, 540, 1050), kBackground)) << "the hidden half stays hidden when turned";
  EXPECT_TRUE(near(pixel(img, 345, 1365), kAmber)) << "the frame's top-left corner, turned to the bottom-left";
  EXPECT_TRUE(near(pixel(img, 735, 1365), kAmber)) << "its bottom-left corner, turned to the bottom-right";
  EXPECT_TRUE(near(pixel(img, 240, 1100), {0x5f, 0xbf, 0x5a})) << "the bar, turned to the left of the centre";
  // Where the bar would be if the turn had not applied to fills.
  EXPECT_TRUE(near(pixel(img, 540, 870), kBackground));
  EXPECT_TRUE(near(pixel(img, 200, 2220), {0xc9, 0x4a, 0x3b})) << "after the turn is set back, upright again";
  SDL_FreeSurface(img);

  g.beginFrame(Color::hex("#16181b"));
  EXPECT_EQ(g.rotation(), 0) << "a frame starts unturned";
  g.endFrame();
}

// The canvas takes the output's shape between 16:9 and 21:9 and is letterboxed beyond.
TEST_F(GraphicsTest, CanvasHeightFollowsTheOutputShapeWithinLimits) {
  // The canvas is 1080 units wide in every case, and only its height follows the output. For 540 x
  // 1300 the shape is taller than 21:9, so the height stops at 2520; at scale 0.5 that fills 1260
  // pixels and leaves 40, a bar of 20 at each end. For 1080 x 1000 the height stays at 1920, and
  // the scale comes from the output's height instead of its width.
  struct Case {
    Size output;
    float height, scale;
  } cases[] = {
      {{1080, 2340}, 2340, 1},
      {{1080, 1920}, 1920, 1},           // 16:9: nothing drawn smaller than on a tall phone
      {{720, 1280}, 1920, 720.f / 1080},  // 360 x 640 CSS px at density 2
      {{1080, 2520}, 2520, 1},           // 21:9
      {{540, 1300}, 2520, 0.5f},         // taller still: bars above and below
      {{1080, 1000}, 1920, 1000.f / 1920},  // landscape: a column with bars at the sides
  };
  Graphics& g = Graphics::instance();
  for (const Case& c : cases) {
    // Sets up the same instance again for each size, with no shutdown between.
    g.initHeadless(c.output.w, c.output.h);
    const std::string at = std::to_string(c.output.w) + "x" + std::to_string(c.output.h);
    EXPECT_EQ(g.canvasHeight(), c.height) << at;
    EXPECT_FLOAT_EQ(g.scale(), c.scale) << at;
    // The canvas's corners are the viewport's, centred in the output.
    const Vec2 top = g.canvasToWindow(0, 0), bottom = g.canvasToWindow(1080, c.height);
    // The space before the canvas must equal the space after it. One pixel of difference is
    // allowed, since an odd remainder cannot be split evenly.
    EXPECT_NEAR(top.x, c.output.w - bottom.x, 1.01) << at;
    EXPECT_NEAR(top.y, c.output.h - bottom.y, 1.01) << at;
    EXPECT_NEAR(g.windowToCanvas(bottom.x, bottom.y).y, c.height, 0.01) << at;
  }
}

TEST_F(GraphicsTest, CanvasIsLetterboxedIntoOtherSizes) {
  Graphics& g = Graphics::instance();
  g.initHeadless(540, 1300);  // a 1080 x 2520 canvas at scale 0.5, bars of 20 pixels above and below
  EXPECT_FLOAT_EQ(g.scale(), 0.5f);
  EXPECT_EQ(g.windowToCanvas(270, 20), Vec2(540, 0));
  EXPECT_EQ(g.windowToCanvas(540, 1280), Vec2(1080, 2520));
  // 540 * 0.5 is 270, and 1260 * 0.5 plus the bar of 20 is 650.
  EXPECT_EQ(g.canvasToWindow(540, 1260), Vec2(270, 650));
  g.beginFrame(Color::hex("#262a2f"));
  g.fillRect({0, 0, 1080, 100}, Color::hex("#d9a441"));
  g.endFrame();
  // The bars have the frame's background, never black.
  Uint32 bar = 0;
  // Row 5 lies in the upper bar. It is read from the renderer directly because the screenshot
  // leaves the bars out.
  SDL_Rect px{10, 5, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(g.renderer(), &px, SDL_PIXELFORMAT_ARGB8888, &bar, 4), 0);
  // The mask drops alpha and compares colour only.
  EXPECT_EQ(bar & 0xffffff, 0x262a2fu);
  auto shot = root / "small.png";
  ASSERT_TRUE(g.saveScreenshot(shot));
  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->w, 540);
  EXPECT_EQ(img->h, 1260);  // the canvas only, without the bars
  // The amber strip is 100 units high, which is 50 pixels here: row 10 is inside it and row 60
  // below.
  EXPECT_TRUE(near(pixel(img, 10, 10), kAmber));
  EXPECT_TRUE(near(pixel(img, 10, 60), kCard));
  SDL_FreeSurface(img);

  g.initHeadless(1080, 1000);  // wide: bars left and right
  float k = 1000.f / 1920;
  // The canvas is 562.5 pixels wide, so each bar would be 258.75. Half a pixel of rounding is 0.96
  // units at this scale, within the 1.5 allowed.
  EXPECT_NEAR(g.windowToCanvas(540, 500).x, 540, 1.5);  // bars are whole pixels
  EXPECT_NEAR(g.windowToCanvas((1080 - 1080 * k) / 2, 0).x, 0, 1.5);
}

// SDL's dummy video driver has no display and no GPU: the window path falls back to the
// software renderer and still takes screenshots of finished frames.
TEST_F(GraphicsTest, WindowedModeWorksOnTheDummyDisplay) {
  // SDL reads this variable when its video part starts, so it must be set before initWindow().
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Graphics& g = Graphics::instance();
  svc::LogRecorder log;
  ASSERT_NO_THROW(g.initWindow("hourfall", 540, 1300));
  EXPECT_FALSE(g.headless());
  EXPECT_FLOAT_EQ(g.scale(), 0.5f);
  EXPECT_EQ(g.windowToCanvas(270, 20), Vec2(540, 0));
  // Asked for before the frame is drawn, because SDL does not promise the back buffer's contents
  // once a frame has been presented.
  g.captureNextFrame();
  g.beginFrame(Color::hex("#262a2f"));
  g.fillRect({0, 2420, 1080, 100}, Color::hex("#d9a441"));
  g.drawSprite(*Sprites::get("图片/界面/白"), {540, 0, 540, 540}, Color::hex("#5fbf5a"));
  g.endFrame();
  auto shot = root / "window.png";
  ASSERT_TRUE(g.saveScreenshot(shot));  // after the frame was presented
  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->w, 540);
  EXPECT_EQ(img->h, 1260);
  // The strip at 2420 to 2520 units falls on rows 1210 to 1260, the last of the picture.
  EXPECT_TRUE(near(pixel(img, 10, 1250), kAmber));
  EXPECT_TRUE(near(pixel(img, 10, 10), kCard));
  EXPECT_TRUE(near(pixel(img, 400, 100), {0x5f, 0xbf, 0x5a}));
  SDL_FreeSurface(img);

  SDL_SetWindowSize(Window::instance().handle(), 1080, 960);  // wider than 16:9: bars at the sides
  // No event loop runs here to report the new size, so the test passes it on by hand. The height
  // sets the scale, 960 / 1920 = 0.5; the canvas is then 540 pixels wide, with bars of 270 at the
  // sides.
  g.handleResize();
  EXPECT_EQ(g.canvasHeight(), 1920);
  EXPECT_FLOAT_EQ(g.scale(), 0.5f);
  EXPECT_EQ(g.windowToCanvas(540, 480), Vec2(540, 960));
  EXPECT_EQ(g.windowToCanvas(270, 0), Vec2(0, 0));
  g.shutdown();
  EXPECT_FALSE(Window::instance().isOpen());
  unsetenv("SDL_VIDEODRIVER");
}

// Sets environment variables for one test and puts the old values back.
struct Env {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  // A null value removes the variable. The old value is copied into a string because the pointer
  // from getenv may not survive the change.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Env() {
    // Going backwards means that, when a name was set twice, the value it had before the first
    // change is restored last and stays.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }
};

TEST_F(GraphicsTest, TheWindowTakesTheApplicationIconWhenThereIsOne) {
  Env env;
  env.set("SDL_VIDEODRIVER", "dummy");
  Window& w = Window::instance();
  svc::LogRecorder log;
  // Opens the window alone, without Graphics, since an icon needs no renderer.
  w.open("hourfall", 200, 400);
  ASSERT_TRUE(w.isOpen());
  EXPECT_FALSE(w.setIcon(Window::kIconPicture)) << "none in these resources";
  EXPECT_EQ(log.count(LogKind::Warning), 0) << "an absent icon is no fault";
  w.close();

  // Now the application icon exists, and the same call succeeds.
  savePng(blank(64, 64), root / "图片/应用图标.png");
  w.open("hourfall", 200, 400);
  EXPECT_TRUE(w.setIcon(Window::kIconPicture));
  svc::writeFile(root / "图片/坏图标.png", "not a picture");
  EXPECT_FALSE(w.setIcon("图片/坏图标"));
  EXPECT_EQ(log.count(LogKind::Warning, "坏图标"), 1) << "a damaged one is worth a word";
  w.close();
  EXPECT_FALSE(w.setIcon(Window::kIconPicture)) << "no window, nothing to set";
}

// SDL falls back to a driver that shows nothing when no display is reachable; the windowed
// start must say so instead of running a window nobody sees.
TEST_F(GraphicsTest, WindowedStartWithoutADisplaySaysToRunHeadless) {
  Env env;
  // With all three removed, SDL has to pick a driver by itself and finds no display named in the
  // environment.
  env.set("SDL_VIDEODRIVER", nullptr);
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  App::Options o;
  o.headless = false;
  o.audio = false;
  App& app = App::instance();
  // Three outcomes: GraphicsError is the wanted one, a window on a driver that shows nothing is a
  // failure, and a real display found some other way skips the test. FAIL and GTEST_SKIP both
  // return, so the checks after the catch run only when init() threw.
  try {
    app.init(o);
    // Read before shutdown(), after which SDL may have no current driver to name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    app.shutdown();
    if (driver == "offscreen" || driver == "dummy") FAIL() << "opened a window nobody can see (" << driver << ")";
    GTEST_SKIP() << "a display is reachable here (" << driver << ")";
  } catch (const GraphicsError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("cannot open the game window"), std::string::npos) << what;
    EXPECT_NE(what.find("--headless"), std::string::npos) << what;
  }
  // A failed start must leave nothing half open, or the headless start below would meet its
  // remains.
  EXPECT_FALSE(app.initialized());
  EXPECT_FALSE(Window::instance().isOpen());
  EXPECT_FALSE(Graphics::instance().ready());
  o.headless = true;
  ASSERT_NO_THROW(app.init(o)) << "the headless start still works afterwards";
  EXPECT_TRUE(Graphics::instance().headless());
  app.shutdown();
}

TEST_F(GraphicsTest, DrawingWithoutARendererDoesNothing) {
  Graphics& g = Graphics::instance();
  g.shutdown();
  EXPECT_FALSE(g.ready());
  // No result is checked for these calls; each has to return without a renderer to draw on.
  g.beginFrame(Color::white());
  g.fillRect({0, 0, 10, 10}, Color::white());
  g.drawSprite(*Sprites::get("图片/界面/白"), {0, 0, 10, 10}, Color::white());
  g.pushClip({0, 0, 1, 1});
  g.popClip();
  g.endFrame();
  // Recording starts only now, so the single warning counted is the one from the screenshot.
  svc::LogRecorder log;
  EXPECT_FALSE(g.saveScreenshot(root / "none.png"));
  EXPECT_EQ(log.count(LogKind::Warning, "not running"), 1);
}

TEST_F(GraphicsTest, TextTexturesAreEvictedPastTheLimit) {
  Graphics& g = Graphics::instance();
  g.initHeadless();
  g.setTextCacheLimit(200'000);
  g.beginFrame(Color::black());
  TextStyle st;
  // Every string has its own number, so none can reuse the texture of another and the cache has to
  // grow.
  for (int i = 0; i < 40; ++i) g.drawText(Fonts::instance().layout("第" + std::to_string(i) + "行文字", st, 0), {0, 0, 1080, 200}, Color::white());
  g.endFrame();
  // The limit is in bytes. The second check makes sure the cache was trimmed and not simply
  // emptied or left unused.
  EXPECT_LE(g.textCacheBytes(), 200'000u);
  EXPECT_GT(g.textCacheBytes(), 0u);
  // Raises the limit to 48 MiB, 50,331,648 bytes, so that the tiny one does not stay with the
  // shared Graphics object for later tests.
  g.setTextCacheLimit(48u << 20);
}

}  // namespace
