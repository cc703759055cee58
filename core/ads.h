#pragma once

#include <cstdint>
// Ads: the game's one door to the rewarded-video advert service. Every reward that costs an
// advert goes through PlayAd:
//
//   Ads::PlayAd([this] { 领取(2); });
//
// With adverts switched off (the setting 免广告设置键 = 1) the reward runs inside the call. Otherwise,
// when a video is ready, it is shown; the reward runs on a later frame of the main loop, once
// the video reached its reward and was closed, and the stored "广告播放次数" rises by one.
// Closing early, or no video ready, gives nothing (the screen stays as it was).

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "core/singleton.h"

namespace plat {
class AdService;
}

// The stored setting that, at 1, switches adverts off on this device (a gift code sets it).
inline constexpr const char* 免广告设置键 = "tvqexjd";
// How many adverts the player has watched (the setting "广告播放次数"); a stored value that is
// negative reads as 0, and the count stops short of overflowing.
int32_t 已看广告次数();

class Ads : public 继承单例<Ads> {
 public:
  using Action = std::function<void()>;

  // The build's identifiers at the advert service (resources/config.xml); empty when the
  // configuration lacks them or they are malformed, and then no video is ever ready.
  std::string appID, appKey, placement;

  // What a press says when no video is ready: nothing else happens.
  static constexpr const char* 未就绪提示 = "广告还没准备好，请稍后再试";

  // error, invalid and onClosed are never used by the game; they stay for the callers' sake.
  static void PlayAd(Action success, Action error = {}, Action invalid = {}, Action onClosed = {});

  bool IsReady() const;
  void showAutoAd(Action a);

  // The service's notifications; they may come on any thread and only record what happened.
  void onReward();
  void onAdVideoClosedEvent();
  void DoCallback(Action a);
  // The user's region: inside the EU with consent still unknown, the consent dialog would be
  // asked for. The stand-ins have no consent to ask, so this only logs.
  void didGetUserLocation(int region);

  // Reward actions queued and not yet run (tests).
  std::size_t 待发数量() const;

  void onCreate() override;
  void onUpdate(float dt) override;

 private:
  void InitializeAds();
  void addAutoLoadAdPlacementID();
  void 读取配置();
  plat::AdService& 服务() const;

  mutable std::mutex 锁_;
  bool canReward_ = false;
  Action callBack_;
  std::deque<Action> callbacks_;
};
