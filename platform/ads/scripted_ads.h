#pragma once
// The advert double that headless runs use: the next video rewards, closes early or is not
// ready, as a script or test says. Each show reports from a thread of its own, as a real SDK
// would, and returns once that thread is done, so runs stay deterministic.

#include <atomic>
#include <string>

#include "platform/ads/ad_service.h"

namespace plat {

class ScriptedAdService : public AdService {
 public:
  enum class Outcome { Reward, CloseEarly, Unready };

  // What every following show does, until changed (default: Reward).
  void setNext(Outcome o) { next_ = o; }
  Outcome next() const { return next_; }
  // "reward", "close-early" or "unready"; false for any other text.
  bool setNext(const std::string& word);

  int shows() const { return shows_; }

  void setDebugLog(bool on) override { debug_ = on; }
  void initialize(const std::string& appId, const std::string& appKey) override;
  void setEvents(AdEvents events) override { events_ = std::move(events); }
  void autoLoad(const std::string& placement) override;
  bool isReady(const std::string& placement) const override;
  void show(const std::string& placement) override;
  void requestRegion(std::function<void(Region)> answer) override;
  void showConsentDialog() override {}

 private:
  std::atomic<Outcome> next_{Outcome::Reward};
  AdEvents events_;
  std::string placement_;
  int shows_ = 0;
  bool debug_ = false;
};

}  // namespace plat
