#pragma once
// The desktop stand-in for the advert SDK: a full-screen "video" over everything with a
// countdown, a close button that works from the start, and the reward reached when the
// countdown ends. Its clock runs on a thread of its own, which sends the notifications; the
// overlay itself is made, drawn and closed on the main thread.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ads/ad_service.h"

namespace plat {

class DesktopAdService : public AdService {
 public:
  // What the overlay and the clock share.
  struct Video {
    float length = 5;                    // seconds to the reward
    std::atomic<float> remaining{5};
    std::atomic<bool> rewarded{false};
    std::atomic<bool> closeRequested{false};
  };

  explicit DesktopAdService(float videoSeconds = 5, float reloadSeconds = 0.5f);
  ~DesktopAdService() override;

  // The length of the videos shown from now on.
  void setVideoSeconds(float s) { videoSeconds_ = s; }

  void setDebugLog(bool on) override { debug_ = on; }
  void initialize(const std::string& appId, const std::string& appKey) override;
  void setEvents(AdEvents events) override;
  void autoLoad(const std::string& placement) override;
  bool isReady(const std::string& placement) const override;
  void show(const std::string& placement) override;
  void requestRegion(std::function<void(Region)> answer) override;
  void showConsentDialog() override;

  // The video on screen, or nullptr (tests).
  std::shared_ptr<Video> current() const;

 private:
  void run(std::shared_ptr<Video> v, std::string placement);
  void tick(std::shared_ptr<Video> v, std::string placement, std::chrono::steady_clock::time_point start, bool started);
  void reloadAfter(std::string placement, std::chrono::steady_clock::time_point when);
  // The steps both clocks share.
  void advance(Video& v, const std::string& placement, std::chrono::steady_clock::time_point start);
  void closed(const std::shared_ptr<Video>& v, const std::string& placement);
  void loaded(const std::string& placement);
  void joinClock();

  float videoSeconds_;
  float reloadSeconds_;
  mutable std::mutex mutex_;
  AdEvents events_;
  std::string placement_;
  std::atomic<bool> ready_{false};
  std::shared_ptr<Video> current_;
  std::thread clock_;
  bool debug_ = false;
};

}  // namespace plat
