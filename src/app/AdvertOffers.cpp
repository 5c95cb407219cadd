/*
 * Turns a card into a rank from 0 to 2, or none, using the saved purchases and the current mode.
 */
#include "app/AdvertOffers.h"

#include "flow/ResultReport.h"
#include "menus/ShopRecords.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace app {

std::optional<int> advertRank(const ads::Card& card) {
  if (!card.url.empty()) return flow::ResultReport::realPage(card.url) ? std::optional<int>(2) : std::nullopt;
  if (card.train < 0) return 2;
  if (!progress::data::validTrain(card.train)) return std::nullopt;
  if (progress::getItem(menus::shop::trainRecordName(card.train), progress::kItemCash) == 1) return std::nullopt;
  // The second mode's first train index is the border between the two modes' trains.
  const int mode = card.train < progress::data::kModeTrains[1].first ? 0 : 1;
  return mode == progress::get(progress::mode) ? 0 : 1;
}

}  // namespace app
