#pragma once
// What the game needs of a rewarded-video advert SDK: initialise, keep a placement loaded, ask
// whether a video is ready, show it, and hear back. Notifications arrive on the service's own
// thread, never assumed to be the main loop's: a listener only records what happened.
//
// Two services ship: DesktopAdService (a full-screen stand-in "video" with a countdown, for
// windowed runs) and ScriptedAdService (the headless double that scripts and tests steer).

#include <functional>
#include <memory>
#include <string>

namespace plat {

struct AdEvents {
  std::function<void(const std::string& placement)> loaded;
  std::function<void(const std::string& placement, const std::string& why)> loadFailed;
  std::function<void(const std::string& placement)> videoStarted;
  std::function<void(const std::string& placement)> videoEnded;
  std::function<void(const std::string& placement, const std::string& why)> playFailed;
  std::function<void(const std::string& placement)> clicked;
  std::function<void(const std::string& placement)> rewarded;  // watched far enough to earn it
  std::function<void(const std::string& placement)> closed;
};

class AdService {
 public:
  // The user's region as the service reports it.
  enum class Region { Unknown, EuropeanUnion, Elsewhere };

  virtual ~AdService() = default;

  virtual void setDebugLog(bool on) = 0;
  virtual void initialize(const std::string& appId, const std::string& appKey) = 0;
  // Set before autoLoad; replaces the previous listeners.
  virtual void setEvents(AdEvents events) = 0;
  // Keeps a video of the placement loaded, reloading after each show.
  virtual void autoLoad(const std::string& placement) = 0;
  virtual bool isReady(const std::string& placement) const = 0;
  // Main thread. Without a ready video it reports playFailed and shows nothing.
  virtual void show(const std::string& placement) = 0;
  // Asks for the user's region; the answer comes on the service's thread.
  virtual void requestRegion(std::function<void(Region)> answer) = 0;
  virtual void showConsentDialog() = 0;

  // The process's one service: the scripted double until the app installs another.
  static AdService& instance();
  static void install(std::unique_ptr<AdService> service);
};

}  // namespace plat
