// Audio without a device, and the input state fed by events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/base/app_services.h"
#include "platform/device/audio.h"
#include "platform/device/graphics.h"
#include "platform/device/input.h"
#include "platform/base/resources.h"
#include "svc_fixture.h"

using namespace plat;

namespace {

// 16-bit mono PCM.
std::string wav(double seconds, int rate = 22050) {
  // The cast truncates, so 0.15 s at 22050 samples a second makes 3307 samples, not 3307.5, and
  // 6614 data bytes.
  int n = static_cast<int>(seconds * rate);
  std::string data;
  for (int i = 0; i < n; ++i) {
    auto v = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    data += static_cast<char>(v & 0xff);
    data += static_cast<char>((v >> 8) & 0xff);
  }
  // Shifting and casting byte by byte puts the low byte first whatever the host's byte order, as
  // WAV requires.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The RIFF size leaves out its own first 8 bytes: 36 header bytes plus the data, 6650 for the
  // 0.15 s clip. The byte rate is rate * 2 because a mono 16-bit frame takes two bytes.
  return "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) +
         u16(16) + "data" + u32(data.size()) + data;
}

// Polls every 10 ms until done() holds or the time is up. The last call after the loop catches a
// condition that came true during the final sleep.
bool waitUntil(const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Each test gets its own resource root holding two short clips. Audio and Resources are
// process-wide, so TearDown has to undo what a test did to them.
class AudioTest : public ::testing::Test {
 protected:
  svc::ScratchDir root;
  void SetUp() override {
    svc::writeFile(root / "按钮音效/按钮.wav", wav(0.15));
    svc::writeFile(root / "游戏配乐/主题.wav", wav(0.1));
    Resources::setRoots({root.path});
  }
  // The scratch directory is deleted right after this, with the fixture. Emptying the clip cache
  // and the roots keeps the next test from meeting clips or paths that belong to a deleted
  // directory.
  void TearDown() override {
    Audio::instance().shutdown();
    Audio::instance().clearCache();
    Resources::setRoots({});
  }
};

TEST_F(AudioTest, WithoutADeviceClipsPlaySilentlyForTheirLength) {
  Audio& a = Audio::instance();
  a.init(Audio::Mode::Silent);
  ASSERT_NE(a.output(), Audio::Output::Device);
  // Silent mode may end with no output at all, and then no time passes for a clip, so the rest
  // could not hold.
  if (a.output() == Audio::Output::None) GTEST_SKIP() << "SDL has no silent audio driver here";
  auto clip = a.load("按钮音效/按钮");
  EXPECT_FALSE(clip->missing());
  EXPECT_NEAR(clip->length(), 0.15, 0.01);
  VoiceId one = a.play(clip, 0.5f), two = a.play(clip, 0.5f);
  EXPECT_NE(one, two);
  EXPECT_TRUE(a.isPlaying(one));
  EXPECT_TRUE(a.isPlaying(two));  // two effects at once on two voices
  // A paused voice counts as paused and not as playing, but its id stays valid for resume().
  a.pause(one);
  EXPECT_FALSE(a.isPlaying(one));
  EXPECT_TRUE(a.isPaused(one));
  a.resume(one);
  EXPECT_TRUE(a.isPlaying(one));
  a.setVolume(one, 0);
  // Both clips last 0.15 s; the 3 s limit only leaves room for a slow machine. The wait goes on
  // after the volume is set to zero, because both voices still have to run out.
  EXPECT_TRUE(waitUntil([&] { return !a.isPlaying(one) && !a.isPlaying(two); }, 3));
  // Voices that ended by themselves are counted after an update(). ManyVoicesAtOnce stops its
  // voices by hand and expects zero without one.
  a.update();
  EXPECT_EQ(a.voiceCount(), 0);

  a.playMusic(a.load("游戏配乐/主题"), 0.5f);
  EXPECT_TRUE(a.musicPlaying());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // three times its length
  EXPECT_TRUE(a.musicPlaying());                                // it loops
  a.pauseMusic();
  EXPECT_FALSE(a.musicPlaying());
  a.resumeMusic();
  EXPECT_TRUE(a.musicPlaying());
  // Starting other music needs no stopMusic() first: the new clip takes the place of the old one,
  // and music() names it.
  a.playMusic(a.load("按钮音效/按钮"), 1);
  EXPECT_EQ(a.music()->path(), "按钮音效/按钮");
  a.stopMusic();
  EXPECT_FALSE(a.musicPlaying());
}

TEST_F(AudioTest, ManyVoicesAtOnce) {
  Audio& a = Audio::instance();
  a.init(Audio::Mode::Silent);
  if (a.output() == Audio::Output::None) GTEST_SKIP() << "SDL has no silent audio driver here";
  auto clip = a.load("按钮音效/按钮");
  std::vector<VoiceId> voices;
  for (int i = 0; i < 80; ++i) voices.push_back(a.play(clip, 1, true));
  int playing = 0;
  // isPlaying() adds 0 or 1, so the sum reaches 80 only if no voice was refused or taken over by a
  // later one.
  for (VoiceId v : voices) playing += a.isPlaying(v);
  EXPECT_EQ(playing, 80);
  for (VoiceId v : voices) a.stop(v);
  EXPECT_EQ(a.voiceCount(), 0);
}

TEST_F(AudioTest, MissingAndBrokenSoundsPlayNothingAndAreLoggedOnce) {
  Audio& a = Audio::instance();
  a.init(Audio::Mode::Silent);
  // Paths are reported once per process: make them new for every run of this test.
  const std::string tag = root.path.filename().string();
  // The first path has no file at all. The second gets a file that begins like a WAV but holds no
  // sound, so it is found and fails only when it is read.
  const std::string missing = "僵尸死亡音效/僵尸死亡" + tag, broken = "按钮音效/坏" + tag;
  svc::writeFile(root / (broken + ".wav"), "RIFF not really");
  svc::LogRecorder log;
  for (int i = 0; i < 3; ++i) {
    auto clip = a.load(missing);
    EXPECT_TRUE(clip->missing());
    VoiceId v = a.play(clip, 1);
    EXPECT_FALSE(a.isPlaying(v));
    a.stop(v);
  }
  // Emptying the cache forces a fresh lookup, yet the count stays at one: what was already
  // reported is remembered apart from the cached clips.
  a.clearCache();
  a.load(missing);
  EXPECT_EQ(log.count(LogKind::Warning, missing), 1);
  // A damaged file is expected to be noticed only where there is an output to play it on, so these
  // checks are left out without one. The missing file above is reported either way.
  if (a.output() != Audio::Output::None) {
    EXPECT_FALSE(a.isPlaying(a.play(a.load(broken), 1)));
    a.clearCache();
    EXPECT_FALSE(a.isPlaying(a.play(a.load(broken), 1)));
    EXPECT_EQ(log.count(LogKind::Warning, broken), 1);
  }
  EXPECT_EQ(log.count(LogKind::Error), 0);
}

TEST_F(AudioTest, BeforeInitEverythingWorksAndNothingPlays) {
  Audio& a = Audio::instance();
  // Brings Audio to the stopped state whatever ran earlier in the process.
  a.shutdown();
  EXPECT_EQ(a.output(), Audio::Output::None);
  auto clip = a.load("按钮音效/按钮");
  // Finding the file needs no output, so the clip is not missing even now.
  EXPECT_FALSE(clip->missing());
  VoiceId v = a.play(clip, 1, true);
  EXPECT_FALSE(a.isPlaying(v));
  // No result is checked here: the calls must simply get through with an id that plays nothing.
  a.pause(v);
  a.resume(v);
  a.setVolume(v, 2);
  a.playMusic(clip);
  EXPECT_FALSE(a.musicPlaying());
  a.stopMusic();
  a.update();
  // Starting later makes the clips it handed out playable.
  a.init(Audio::Mode::Silent);
  if (a.output() == Audio::Output::None) return;
  EXPECT_TRUE(a.isPlaying(a.play(clip, 1, true)));
}

class InputTest : public ::testing::Test {
 protected:
  InputState& in = InputState::instance();
  void SetUp() override { in.reset(); }
  // The conversion test starts Graphics and turns multi-touch on, and the last test sets the quit
  // flag. Undoing it here works even when an ASSERT ends a test early.
  void TearDown() override {
    in.reset();
    Graphics::instance().shutdown();
    AppServices::setMultiTouch(false);
    AppServices::clearQuit();
  }
};

TEST_F(InputTest, PointerFlagsLastOneFrame) {
  // Injected events wait in a queue until pump(), which starts a new frame and applies them.
  in.injectPointerDown({100, 200});
  in.pump();
  ASSERT_NE(in.primary(), nullptr);
  EXPECT_TRUE(in.primary()->pressed);
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), Vec2(100, 200));
  in.injectPointerMove({110, 190});
  in.pump();
  EXPECT_FALSE(in.pointerPressed());
  // From (100, 200) to (110, 190) is 10 right and 10 down, and down is negative because y points
  // up.
  EXPECT_EQ(in.primary()->delta, Vec2(10, -10));
  in.injectPointerUp({110, 190});
  in.pump();
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_FALSE(in.pointerHeld());
  // A pump with nothing queued is enough to clear the one-frame flags.
  in.pump();
  EXPECT_FALSE(in.pointerReleased());

  // Down and up inside one frame: both seen.
  in.injectPointerDown({5, 5});
  in.injectPointerUp({5, 5});
  in.pump();
  EXPECT_TRUE(in.primary()->pressed);
  EXPECT_TRUE(in.primary()->released);
  EXPECT_FALSE(in.primary()->held);
}

TEST_F(InputTest, SdlEventsAreConvertedToCanvasUnitsYUp) {
  Graphics::instance().initHeadless(540, 1300);  // a 1080 x 2520 canvas at 0.5, 20-pixel bars
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 270;
  e.button.y = 20;
  // handle() takes effect at once, within the frame that beginFrame() opened, with no queue
  // between.
  in.beginFrame();
  in.handle(e);
  // x is 270 / 0.5 = 540. Pixel row 20 is the first below the bar, so it is 0 from the top and
  // 2520 from the bottom.
  EXPECT_EQ(in.pointerPosition(), Vec2(540, 2520));  // top of the canvas
  EXPECT_TRUE(in.mouseButtonPressed(SDL_BUTTON_LEFT));

  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;  // the mouse SDL makes up for a finger is ignored
  e.button.button = SDL_BUTTON_LEFT;
  // Had this event counted, the pointer would have jumped to the lower left corner, (0, 0).
  e.button.y = 1280;
  in.handle(e);
  EXPECT_EQ(in.pointerPosition(), Vec2(540, 2520));

  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window: 0.5 * 540 is pixel 270, and 1280 / 1300
  // is row 1280, the canvas's lower edge.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 1280.f / 1300;
  in.handle(e);
  ASSERT_NE(in.pointer(0), nullptr);
  EXPECT_NEAR(in.pointer(0)->position.x, 540, 0.01);
  EXPECT_NEAR(in.pointer(0)->position.y, 0, 0.01);
  EXPECT_TRUE(in.pointer(0)->touch);

  e.tfinger.fingerId = 78;  // multi-touch is off: a second finger is not followed
  in.handle(e);
  EXPECT_EQ(in.pointer(1), nullptr);
  AppServices::setMultiTouch(true);
  // The same event is now accepted, so the setting is read when an event is handled.
  in.handle(e);
  EXPECT_NE(in.pointer(1), nullptr);

  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 2;
  // A flipped wheel reports its values reversed, so 2 is turned back into -2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  in.handle(e);
  EXPECT_EQ(in.wheel(), Vec2(0, -2));
}

TEST_F(InputTest, KeysTextAndQuit) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_BACKSPACE;
  in.beginFrame();
  in.handle(e);
  EXPECT_TRUE(in.keyDown(SDLK_BACKSPACE));
  in.beginFrame();
  e.key.repeat = 1;
  in.handle(e);
  EXPECT_FALSE(in.keyDown(SDLK_BACKSPACE));  // a repeat is not a new press
  // Held keys go on typing through repeats, though keyDown() ignores them. There is one entry, not
  // two, because beginFrame() emptied the list.
  EXPECT_EQ(in.keysTyped(), std::vector<KeyCode>{SDLK_BACKSPACE});
  EXPECT_TRUE(in.keyHeld(SDLK_BACKSPACE));
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  in.handle(e);
  EXPECT_TRUE(in.keyUp(SDLK_BACKSPACE));
  EXPECT_FALSE(in.keyHeld(SDLK_BACKSPACE));

  e = {};
  e.type = SDL_TEXTEDITING;
  SDL_strlcpy(e.edit.text, "sheng", sizeof e.edit.text);
  e.edit.start = 5;
  in.handle(e);
  EXPECT_EQ(in.editing().text, "sheng");
  e = {};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "生存", sizeof e.text.text);
  in.handle(e);
  // Injected text waits for the next pump(), while the SDL event before it counts at once. Hence
  // the frame shows the first text alone, and the next frame only the second.
  in.injectText("者");
  EXPECT_EQ(in.text(), "生存");
  EXPECT_EQ(in.editing().text, "");  // committed
  in.pump();
  EXPECT_EQ(in.text(), "者");
  in.startTextInput({100, 100, 500, 80});
  EXPECT_TRUE(in.textInputActive());
  in.stopTextInput();
  EXPECT_FALSE(in.textInputActive());

  in.injectQuit();
  in.pump();
  EXPECT_TRUE(in.quitRequested());
  // The quit request reaches both the input state and the application-wide flag.
  EXPECT_TRUE(AppServices::quitRequested());
}

}  // namespace
