#pragma once
// Shows the loaded interstitial, if there is one; bound to interface buttons between levels.
// It never asks for an advert: requests come only from AdCacheTimer.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace ads {

class AdsShow : public engine::Component {
 public:
  void ShowAd();

  static void reflect(engine::TypeBuilder<AdsShow>& t) { t.method("ShowAd", &AdsShow::ShowAd); }
};

}  // namespace ads
