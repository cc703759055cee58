/*
 * Turns a preset outcome straight into advert notifications, with no video and no waiting. next_
 * decides both whether isReady() can be true and what show() reports, and it stays in force until
 * changed; autoLoad() must have named the placement first.
 */
#include "platform/ads/scripted_ads.h"

#include "platform/base/log.h"
#include "platform/base/threads.h"

namespace plat {

// An unknown word leaves the outcome as it was.
bool ScriptedAdService::setNext(const std::string& word) {
  if (word == "reward") setNext(Outcome::Reward);
  else if (word == "close-early") setNext(Outcome::CloseEarly);
  else if (word == "unready") setNext(Outcome::Unready);
  else return false;
  return true;
}

void ScriptedAdService::initialize(const std::string& appId, const std::string&) {
  if (debug_) Log::info("adverts (scripted): initialised for " + appId);
}

void ScriptedAdService::autoLoad(const std::string& placement) {
  placement_ = placement;
  // While set to unready this stays silent and does not send loadFailed.
  if (next_ != Outcome::Unready && events_.loaded) events_.loaded(placement);
}

bool ScriptedAdService::isReady(const std::string& placement) const {
  return next_ != Outcome::Unready && placement == placement_;
}

void ScriptedAdService::show(const std::string& placement) {
  // Read once, so a listener that calls setNext() during the show affects only the next one.
  const Outcome o = next_;
  if (o == Outcome::Unready || placement != placement_) {
    if (events_.playFailed) events_.playFailed(placement, "no video loaded");
    return;
  }
  ++shows_;
  // The notifications come from another thread, as they would from the SDK.
  threads::runElsewhere([this, o, placement] {
    if (events_.videoStarted) events_.videoStarted(placement);
    // Closing early skips this pair, leaving videoStarted, closed, loaded.
    if (o == Outcome::Reward) {
      if (events_.videoEnded) events_.videoEnded(placement);
      if (events_.rewarded) events_.rewarded(placement);
    }
    if (events_.closed) events_.closed(placement);
    if (events_.loaded) events_.loaded(placement);
  });
}

void ScriptedAdService::requestRegion(std::function<void(Region)> answer) {
  threads::runElsewhere([&answer] {
    if (answer) answer(Region::Elsewhere);
  });
}

}  // namespace plat
