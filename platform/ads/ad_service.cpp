/*
 * Keeps the one service in a function-local static made on first use; install ignores null and
 * destroys the old service, so keep no reference across it.
 */
#include "platform/ads/ad_service.h"

#include "platform/ads/scripted_ads.h"

namespace plat {

namespace {
std::unique_ptr<AdService>& slot() {
  static std::unique_ptr<AdService> s = std::make_unique<ScriptedAdService>();
  return s;
}
}  // namespace

AdService& AdService::instance() { return *slot(); }

void AdService::install(std::unique_ptr<AdService> service) {
  if (service) slot() = std::move(service);
}

}  // namespace plat
