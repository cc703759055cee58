/*
 * Runs a reward action at once when adverts are switched off, and otherwise holds it until a video
 * has earned its reward and been closed. The service's handlers arrive on its own thread, so they
 * only log, set a flag or move the action into a queue, with one mutex over flag, action and
 * queue. The per-frame update empties that queue on the main loop and counts the views. Setup
 * reads the identifiers first, since an empty placement keeps IsReady false.
 */
#include "core/ads.h"

#include <algorithm>
#include <limits>
#include <regex>

#include "core/config.h"
#include "core/events.h"
#include "platform/ads/ad_service.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"

namespace {

std::string 标识(const char* 键, const std::regex& 形式, const char* 说明) {
  auto v = 配置::读取(键);
  if (!v) {
    plat::Log::warn(std::string("Ads: config.xml has no <") + 键 + ">; adverts stay unavailable");
    return {};
  }
  // The whole value has to match, so for 编号 a 13-character text or one with an uppercase letter is
  // treated like a missing entry.
  if (!std::regex_match(*v, 形式)) {
    plat::Log::warn(std::string("Ads: <") + 键 + "> in config.xml should be " + 说明 + "; adverts stay unavailable");
    return {};
  }
  return *v;
}

}  // namespace

void Ads::PlayAd(Action success, Action, Action, Action) {
  // This path leaves the watched count alone.
  if (plat::Settings::getInt(免广告设置键, 0) == 1) {
    if (success) success();
    return;
  }
  auto& ads = 单例();
  if (!ads.IsReady()) {
    plat::Log::info("Ads: no video ready");
    // Nothing is granted and nothing changes; the player is told and may try again.
    事件::单例().触发事件("弹条", std::string(Ads::未就绪提示));
    return;
  }
  ads.showAutoAd(std::move(success));
}

plat::AdService& Ads::服务() const { return plat::AdService::instance(); }

void Ads::onCreate() { InitializeAds(); }

void Ads::读取配置() {
  static const std::regex 编号("[a-z][0-9a-f]{13}");
  static const std::regex 密钥("[0-9a-f]{32}");
  appID = 标识("广告应用ID", 编号, "a lowercase letter and 13 lowercase hex digits");
  appKey = 标识("广告应用密钥", 密钥, "32 lowercase hex digits");
  placement = 标识("广告位ID", 编号, "a lowercase letter and 13 lowercase hex digits");
}

void Ads::InitializeAds() {
  读取配置();
  auto& sdk = 服务();
  sdk.setDebugLog(true);
  sdk.requestRegion([this](plat::AdService::Region r) { didGetUserLocation(static_cast<int>(r)); });
  // Unless all three identifiers are present the service is not initialised here and no handlers
  // are set; the region request above has already gone out.
  if (appID.empty() || appKey.empty() || placement.empty()) return;
  sdk.initialize(appID, appKey);
  addAutoLoadAdPlacementID();
}

void Ads::didGetUserLocation(int region) {
  if (region == static_cast<int>(plat::AdService::Region::EuropeanUnion))
    plat::Log::info("Ads: user in the EU; consent is the service's to ask");
}

void Ads::addAutoLoadAdPlacementID() {
  // The handlers run on the service's thread: they log, or record and queue, nothing more.
  plat::AdEvents e;
  e.loaded = [](const std::string& p) { plat::Log::info("Ads: video loaded for " + p); };
  e.loadFailed = [](const std::string& p, const std::string& why) {
    plat::Log::info("Ads: video failed to load for " + p + ": " + why);
  };
  e.videoStarted = [](const std::string& p) { plat::Log::info("Ads: video started for " + p); };
  e.videoEnded = [](const std::string& p) { plat::Log::info("Ads: video ended for " + p); };
  e.playFailed = [](const std::string& p, const std::string& why) {
    plat::Log::info("Ads: video failed to play for " + p + ": " + why);
  };
  e.clicked = [](const std::string& p) { plat::Log::info("Ads: video clicked for " + p); };
  e.rewarded = [this](const std::string&) { onReward(); };
  e.closed = [this](const std::string&) { onAdVideoClosedEvent(); };
  服务().setEvents(std::move(e));
  服务().autoLoad(placement);
}

bool Ads::IsReady() const { return !placement.empty() && 服务().isReady(placement); }

void Ads::showAutoAd(Action a) {
  {
    // Stored before the video is shown, since the handlers may run on another thread once it
    // starts. Clearing the flag keeps a reward left from an earlier video from paying for this
    // one.
    std::lock_guard lock(锁_);
    callBack_ = std::move(a);
    canReward_ = false;
  }
  服务().show(placement);
}

void Ads::onReward() {
  std::lock_guard lock(锁_);
  canReward_ = true;
}

void Ads::onAdVideoClosedEvent() {
  Action a;
  {
    std::lock_guard lock(锁_);
    // Closed without a reward: the action stays unqueued in callBack_, and the next showing
    // overwrites it.
    if (!canReward_) return;
    canReward_ = false;
    a = std::move(callBack_);
    callBack_ = nullptr;
  }
  // Called after the lock is released, because DoCallback takes the same non-recursive mutex.
  DoCallback(std::move(a));
}

void Ads::DoCallback(Action a) {
  std::lock_guard lock(锁_);
  callbacks_.push_back(std::move(a));
}

std::size_t Ads::待发数量() const {
  std::lock_guard lock(锁_);
  return callbacks_.size();
}

void Ads::onUpdate(float) {
  for (;;) {
    Action a;
    {
      // The action is taken out under the lock but run outside it, so it may itself call PlayAd,
      // which can lock again.
      std::lock_guard lock(锁_);
      if (callbacks_.empty()) return;
      a = std::move(callbacks_.front());
      callbacks_.pop_front();
    }
    try {
      if (a) a();
    } catch (const std::exception& e) {
      // Logged, not fatal: the rest of the queue runs on the next frames.
      plat::Log::exception(e, "Ads: reward action");
      // The failed action is already off the queue, so it is not retried and its view is not
      // counted.
      return;
    }
    const int32_t 次数 = 已看广告次数();
    plat::Settings::setInt("广告播放次数", 次数 < std::numeric_limits<int32_t>::max() ? 次数 + 1 : 次数);
    事件::单例().触发事件("更新广告播放次数");
  }
}

int32_t 已看广告次数() { return std::max<int32_t>(0, plat::Settings::getInt("广告播放次数", 0)); }
