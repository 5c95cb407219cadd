// The ads types: the advert timer and interstitials.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "ads/AdCacheTimer.h"
#include "ads/AdsShow.h"
#include "ads/InterstitialCard.h"

namespace app {

void registerAdsTypes(engine::Registry& r) {
  r.add<ads::AdCacheTimer>("AdCacheTimer");
  r.add<ads::AdsShow>("AdsShow");
  r.add<ads::InterstitialCard>("InterstitialCard");
}

}  // namespace app
