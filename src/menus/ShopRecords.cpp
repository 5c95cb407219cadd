/*
 * Writes level unlock counters and train ownership straight into the stored progress, leaving the
 * save to the caller.
 */
#include "menus/ShopRecords.h"

#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace menus::shop {

std::string trainRecordName(int n) { return "Subway Train" + std::to_string(n); }

void openAllLevels() {
  progress::set(progress::unlocking_p_pref, progress::data::levelsInMode(0));
  progress::set(progress::unlocking_c_pref, progress::data::levelsInMode(1));
}

void grantAllTrains() {
  // Both bounds are included, so the last pass writes the record "Subway Train12".
  for (int n = kGrantFirst; n <= kGrantLast; ++n) {
    progress::setItem(trainRecordName(n), progress::kItemCash, 1);
    progress::setItem(trainRecordName(n), progress::kItemStatus, 1);
  }
}

}  // namespace menus::shop
