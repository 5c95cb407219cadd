/*
 * Picks the advertising bridge for the run from the command line and the build settings.
 */
#include "app/Adverts.h"

#include "ads/AdBridge.h"
#include "ads/DesktopInterstitial.h"
#include "app/AdvertOffers.h"
#include "engine/core/Log.h"

namespace app {

void installAdverts(const Options& options, const engine::BuildSettings& settings) {
  // Set even with adverts off, because AdCacheTimer compares its object's tag with this one in
  // start().
  if (!settings.advertManagerTag.empty()) ads::Advertising::setManagerTag(settings.advertManagerTag);
  if (options.headless || options.noAds || !settings.adverts) {
    ads::Advertising::install(nullptr);
    if (!options.headless) engine::Log::info("adverts: off");
    return;
  }
  ads::Advertising::install(
      std::make_unique<ads::DesktopInterstitial>(options.assetsDir, settings.storeUrl, 1.5, advertRank));
}

}  // namespace app
