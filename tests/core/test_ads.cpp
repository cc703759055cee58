// The advert door: the adverts-off switch, the reward that waits for the close and the main
// loop, early closes and missing videos, the counter, and the desktop stand-in's overlay.

#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/ads.h"
#include "core/events.h"
#include "game_fixture.h"
#include "platform/ads/desktop_ads.h"
#include "platform/ads/scripted_ads.h"
#include "platform/base/settings.h"
#include "platform/ui/button.h"

namespace {

class 广告测试 : public 游戏测试 {
 protected:
  void SetUp() override {
    plat::Settings::setInt(免广告设置键, 0);
    plat::Settings::setInt("广告播放次数", 0);
    替身().setNext(plat::ScriptedAdService::Outcome::Reward);
    事件::单例().添加监听事件("更新广告播放次数", 监听键{this, "计数"}, std::function<void()>([this] { ++更新; }));
  }
  void TearDown() override {
    事件::单例().移除监听事件<>("更新广告播放次数", 监听键{this, "计数"});
    游戏测试::TearDown();
  }
  static plat::ScriptedAdService& 替身() {
    return dynamic_cast<plat::ScriptedAdService&>(plat::AdService::instance());
  }
  static int 次数() { return plat::Settings::getInt("广告播放次数", 0); }
  int 更新 = 0;
};

TEST_F(广告测试, 关掉广告时奖励当场发放且不计数) {
  plat::Settings::setInt(免广告设置键, 1);
  替身().setNext(plat::ScriptedAdService::Outcome::Unready);
  int 给了 = 0;
  Ads::PlayAd([&] { ++给了; });
  EXPECT_EQ(给了, 1) << "inside the call";
  驱动.frames(2);
  EXPECT_EQ(给了, 1);
  EXPECT_EQ(次数(), 0);
  EXPECT_EQ(更新, 0);
}

TEST_F(广告测试, 看完关闭后下一帧在主循环发放并计数) {
  ASSERT_TRUE(Ads::单例().IsReady());
  // PlayAd returns with one reward queued and none given. The next frame empties the queue, raises
  // the stored count and fires the counter event once.
  int 给了 = 0;
  Ads::PlayAd([&] { ++给了; });
  EXPECT_EQ(给了, 0) << "the reward waits for the main loop";
  EXPECT_EQ(Ads::单例().待发数量(), 1u);
  驱动.frames(1);
  EXPECT_EQ(给了, 1);
  EXPECT_EQ(次数(), 1);
  EXPECT_EQ(更新, 1);
  驱动.frames(2);
  EXPECT_EQ(给了, 1) << "once";
}

// A count a hand-edited settings file holds out of range: negative reads as none, and the
// largest one stays where it is instead of overflowing.
TEST_F(广告测试, 存着的次数越界时读作零_到顶不再加) {
  const struct {
    int 存的, 读作, 看完后;
  } 例[] = {{-5, 0, 1}, {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
  for (const auto& e : 例) {
    plat::Settings::setInt("广告播放次数", e.存的);
    EXPECT_EQ(已看广告次数(), e.读作) << e.存的;
    Ads::PlayAd([] {});
    驱动.frames(1);
    EXPECT_EQ(次数(), e.看完后) << e.存的;
  }
}

TEST_F(广告测试, 提前关闭或没有视频什么都不给) {
  for (auto o : {plat::ScriptedAdService::Outcome::CloseEarly, plat::ScriptedAdService::Outcome::Unready}) {
    替身().setNext(o);
    int 给了 = 0;
    Ads::PlayAd([&] { ++给了; });
    驱动.frames(2);
    EXPECT_EQ(给了, 0);
    EXPECT_EQ(次数(), 0);
    EXPECT_EQ(Ads::单例().待发数量(), 0u);
  }
  // An early close leaves nothing behind: the next full video gives only its own reward.
  替身().setNext(plat::ScriptedAdService::Outcome::Reward);
  std::vector<int> 给了;
  Ads::PlayAd([&] { 给了.push_back(2); });
  驱动.frames(1);
  EXPECT_EQ(给了, std::vector<int>{2});
}

TEST_F(广告测试, 一帧前到的两份奖励同一帧按次序发放) {
  std::vector<int> 给了;
  Ads::PlayAd([&] { 给了.push_back(1); });
  Ads::PlayAd([&] { 给了.push_back(2); });
  驱动.frames(1);
  EXPECT_EQ(给了, (std::vector<int>{1, 2}));
  EXPECT_EQ(次数(), 2);
}

TEST_F(广告测试, 抛错的奖励只停下这一帧_其余下一帧发) {
  std::vector<int> 给了;
  // DoCallback queues a reward without a video. The first frame stops at the throw and leaves the
  // second reward waiting; the next frame gives it, so the count is 1, not 2.
  Ads::单例().DoCallback([] { throw std::runtime_error("坏奖励"); });
  Ads::单例().DoCallback([&] { 给了.push_back(2); });
  驱动.frames(1);
  EXPECT_TRUE(给了.empty());
  驱动.frames(1);
  EXPECT_EQ(给了, std::vector<int>{2});
  EXPECT_EQ(次数(), 1) << "only rewards that were given count";
}

TEST_F(广告测试, 没有配置好的广告位永远没有视频) {
  auto& ads = Ads::单例();
  const auto 原 = ads.placement;
  ads.placement.clear();
  EXPECT_FALSE(ads.IsReady());
  int 给了 = 0;
  std::vector<std::string> 提示;
  事件::单例().添加监听事件<std::string>("弹条", 监听键{this, "弹条"}, [&](const std::string& s) { 提示.push_back(s); });
  Ads::PlayAd([&] { ++给了; });
  驱动.frames(1);
  EXPECT_EQ(给了, 0);
  EXPECT_EQ(提示, std::vector<std::string>{Ads::未就绪提示}) << "a press on an advert button is never silent";
  事件::单例().移除监听事件<std::string>("弹条", 监听键{this, "弹条"});
  ads.placement = 原;
  EXPECT_EQ(ads.appID.size(), 14u) << "the shipped configuration is well formed";
}

// The desktop stand-in on its own clock: a close button that works from the start, the
// reward only once the countdown is over.
TEST_F(广告测试, 桌面替身_倒计时到了才有奖励_关闭键一开始就能按) {
  plat::DesktopAdService sdk(30, 0.05f);
  // Atomic because the service reports from another thread: the waits below run no frames, yet
  // these counts go up.
  std::atomic<int> 奖励{0}, 关闭{0};
  plat::AdEvents e;
  e.rewarded = [&](const std::string&) { ++奖励; };
  e.closed = [&](const std::string&) { ++关闭; };
  sdk.setEvents(e);
  sdk.autoLoad("p");
  // Polls every 10 ms for at most 500 rounds, about 5 seconds, and returns the condition's final
  // value.
  auto 等到 = [](auto 条件) {
    for (int i = 0; i < 500 && !条件(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 条件();
  };

  sdk.show("p");
  驱动.frames(1);
  ASSERT_NE(驱动.tryFind("广告视频"), nullptr);
  驱动.screenshot(截图("advert_video.png"));
  ASSERT_TRUE(驱动.press("关闭"));  // early
  ASSERT_TRUE(等到([&] { return 关闭 == 1; }));
  EXPECT_EQ(奖励, 0);
  EXPECT_EQ(驱动.tryFind("广告视频"), nullptr);

  ASSERT_TRUE(等到([&] { return sdk.isReady("p"); })) << "the next video loads by itself";
  // A 0.05 s countdown ends well within the 5 seconds that the poll allows.
  sdk.setVideoSeconds(0.05f);
  sdk.show("p");
  ASSERT_TRUE(等到([&] { return 奖励 == 1; }));
  驱动.frames(1);
  EXPECT_EQ(驱动.text("广告视频/关闭/文字"), "领取奖励");
  ASSERT_TRUE(驱动.press("关闭"));
  ASSERT_TRUE(等到([&] { return 关闭 == 2; }));
  EXPECT_EQ(奖励, 1);
}

}  // namespace
