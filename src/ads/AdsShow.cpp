/*
 * Looks up the installed bridge at each call and shows only what it reports as loaded.
 */
#include "ads/AdsShow.h"

#include "ads/AdBridge.h"

namespace ads {

void AdsShow::ShowAd() {
  AdBridge& sdk = Advertising::bridge();
  if (sdk.isLoaded()) sdk.show();
}

}  // namespace ads
