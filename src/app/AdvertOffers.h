#pragma once
// Which advert card the desktop interstitial may show now, and before which others: a card
// for a train only while the player has not bought it (the shipped cards name coin trains
// only, tests/content/AdvertCardsTest.cpp), the current mode's trains first, then the other
// mode's; the store card only for a real store page; nothing when nothing is left to offer.
#include <optional>

#include "ads/InterstitialCard.h"

namespace app {

// nullopt: not offered; otherwise the lower goes first.
std::optional<int> advertRank(const ads::Card& card);

}  // namespace app
