#include "core/ads.h"

#include "core/events.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"

void Ads::PlayAd(Action success, Action, Action, Action) {
  if (plat::Settings::getInt("tvqexjd", 0) == 1) {
    if (success) success();
    return;
  }
  auto& ads = 单例();
  if (!ads.IsReady()) {
    plat::Log::info("Ads: no video ready");
    return;
  }
  ads.showAutoAd(std::move(success));
}

void Ads::onCreate() { InitializeAds(); }

void Ads::InitializeAds() {}

bool Ads::IsReady() const { return false; }

void Ads::showAutoAd(Action a) {
  std::lock_guard lock(锁_);
  callBack_ = std::move(a);
}

void Ads::onReward() {
  std::lock_guard lock(锁_);
  canReward_ = true;
}

void Ads::onAdVideoClosedEvent() {
  Action a;
  {
    std::lock_guard lock(锁_);
    if (!canReward_) return;
    canReward_ = false;
    a = callBack_;
  }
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
      std::lock_guard lock(锁_);
      if (callbacks_.empty()) return;
      a = std::move(callbacks_.front());
      callbacks_.pop_front();
    }
    if (a) a();
    plat::Settings::setInt("广告播放次数", plat::Settings::getInt("广告播放次数", 0) + 1);
    事件::单例().触发事件("更新广告播放次数");
  }
}
