/*
 * Exercises the sound singleton: how it loads, corrects and stores its two volumes, starts effects
 * and music, and drops what has finished. The fixture gives each test one short silent WAV under a
 * temporary resource root, an emptied settings store and the audio layer in silent mode. Every
 * test calls 初始化 once its settings are in place, because that is the step that reads them.
 * Playback requests are then checked after stepping frames, not straight after the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/sound.h"
#include "platform/device/audio.h"
#include "platform/base/settings.h"
#include "scene_fixture.h"

namespace {

// A mono 16-bit WAV of silence, `ms` long.
void 写静音(const std::filesystem::path& file, int ms) {
  // Multiplying before dividing keeps short lengths exact: 120 ms gives 2646000 / 1000 = 2646
  // samples, or 5292 bytes at two bytes each.
  const uint32_t rate = 22050, samples = rate * static_cast<uint32_t>(ms) / 1000, bytes = samples * 2;
  std::ofstream o(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  o.write("RIFF", 4);
  // The RIFF size leaves out the eight bytes up to and including itself, so 120 ms writes 36 +
  // 5292 = 5328.
  u32(36 + bytes);
  o.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  o.write("data", 4);
  u32(bytes);
  std::string zeros(bytes, '\0');
  o.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class 音效测试 : public 场景测试 {
 protected:
  void SetUp() override {
    场景测试::SetUp();
    根 = std::filesystem::temp_directory_path() / ("hf_core_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(根 / "按钮音效");
    写静音(根 / "按钮音效" / "短.wav", 120);
    plat::Resources::setRoots({根});
    plat::Settings::open(根 / "settings.txt");
    plat::Settings::store().clear();
    plat::Audio::instance().init(plat::Audio::Mode::Silent);
  }
  void TearDown() override {
    场景测试::TearDown();
    plat::Audio::instance().clearCache();
    std::filesystem::remove_all(根);
  }
  // Frames until the effects are gone, at most about two seconds of wall time.
  void 等到没有音效() {
    // Gives up after 200 rounds without failing, so callers must check the list themselves.
    for (int i = 0; i < 200 && !音效::单例().音效列表.empty(); ++i) {
      走帧();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::filesystem::path 根;
};

TEST_F(音效测试, 没有存储的音量时存五并以一半音量播放) {
  音效::单例().初始化();
  // The fallback of -1 is no valid volume, so reading 5 proves the default was really stored.
  EXPECT_EQ(plat::Settings::getFloat("音乐", -1), 5.0f);
  EXPECT_EQ(plat::Settings::getFloat("音效", -1), 5.0f);
  音效::单例().播放音效("按钮音效/短");
  走帧(2);
  ASSERT_EQ(音效::单例().音效列表.size(), 1u);
  EXPECT_FLOAT_EQ(音效::单例().音效列表[0]->volume, 0.5f);
}

TEST_F(音效测试, 存储的音量被读回) {
  plat::Settings::setFloat("音乐", 2);
  plat::Settings::setFloat("音效", 8);
  音效::单例().初始化();
  EXPECT_EQ(音效::单例().音乐音量, 2.0f);
  EXPECT_EQ(音效::单例().音效音量, 8.0f);
}

// A settings file edited by hand or damaged: each volume comes back as a step the page can show,
// and is stored so.
TEST_F(音效测试, 超出范围的音量读入时收回到零到十) {
  // Values that are not finite fall back to the default 5, while finite ones are clamped to 0-10
  // and rounded, so 7.4 becomes 7.
  const std::pair<float, float> 例[] = {
      {std::nanf(""), 5}, {INFINITY, 5}, {-INFINITY, 5}, {-5, 0}, {3.4e38f, 10}, {7.4f, 7}, {10, 10},
  };
  for (const auto& [存的, 读出] : 例) {
    SCOPED_TRACE(存的);
    plat::Settings::setFloat("音乐", 存的);
    plat::Settings::setFloat("音效", 存的);
    音效::单例().初始化();
    EXPECT_EQ(音效::单例().音乐音量, 读出);
    EXPECT_EQ(音效::单例().音效音量, 读出);
    EXPECT_EQ(plat::Settings::getFloat("音乐", -1), 读出);
  }
}

TEST_F(音效测试, 同一帧两个音效一起播放并在结束后移除) {
  音效::单例().初始化();
  音效::单例().播放音效("按钮音效/短");
  音效::单例().播放音效("按钮音效/短");
  走帧(2);
  auto& list = 音效::单例().音效列表;
  ASSERT_EQ(list.size(), 2u);
  // Two requests for the same clip in one frame must get separate sources, not share or restart
  // one.
  EXPECT_NE(list[0], list[1]);
  if (plat::Audio::instance().output() != plat::Audio::Output::None) {
    EXPECT_TRUE(list[0]->isPlaying());
    EXPECT_TRUE(list[1]->isPlaying());
  }
  等到没有音效();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(音效::单例().播放器2->getAll<plat::AudioSource>().empty());
}

TEST_F(音效测试, 音效音量降到零影响正在播放的与以后的) {
  音效::单例().初始化();
  // Looping keeps this effect alive, so it is still at index 0 when the second one joins.
  音效::单例().播放音效("按钮音效/短", true);
  走帧(2);
  ASSERT_EQ(音效::单例().音效列表.size(), 1u);
  音效::单例().改变音效音量(0);
  EXPECT_EQ(音效::单例().音效列表[0]->volume, 0.0f);
  EXPECT_EQ(plat::Settings::getFloat("音效", -1), 0.0f);
  音效::单例().播放音效("按钮音效/短");
  走帧(2);
  ASSERT_EQ(音效::单例().音效列表.size(), 2u);
  EXPECT_EQ(音效::单例().音效列表[1]->volume, 0.0f);
  音效::单例().停止音效(音效::单例().音效列表[0]);  // the looping one never ends by itself
  等到没有音效();
  EXPECT_TRUE(音效::单例().音效列表.empty());
}

TEST_F(音效测试, 缺失的声音什么也不放并被移除) {
  音效::单例().初始化();
  int called = 0;
  音效::单例().播放音效("按钮音效/没有", false, [&](plat::AudioSource* s) {
    ++called;
    EXPECT_EQ(s->clip(), nullptr);
  });
  走帧(2);
  EXPECT_EQ(called, 1);
  走帧();
  EXPECT_TRUE(音效::单例().音效列表.empty());
}

TEST_F(音效测试, 背景音乐循环并可替换) {
  音效::单例().初始化();
  音效::单例().设置音量(4);
  音效::单例().播放背景音乐("按钮音效/短");
  走帧(2);
  auto* music = 音效::单例().播放器;
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  // Volume steps run from 0 to 10 and a source takes a fraction, so 4 becomes 0.4.
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  EXPECT_EQ(music->node().name(), "音乐播放器");
  音效::单例().停止背景音乐();
  EXPECT_FALSE(music->isPlaying());
  // A fresh start makes fresh players, not a second set.
  音效::单例().初始化();
  走帧();
  int players = 0;
  for (auto& c : 音效::单例().node().children()) players += c->name() == "音乐播放器";
  EXPECT_EQ(players, 1);
}

}  // namespace
