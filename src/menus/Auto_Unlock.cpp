/*
 * Runs one delayed check that buys a single locked item if the balance allows, then swaps the
 * showroom for a dialog. The item's state and the balance change under one SaveAction, and the
 * screens change only after it commits.
 */
#include "menus/Auto_Unlock.h"

#include "flow/ScreenSupport.h"
#include "menus/Items_.h"
#include "progress/ProgressKeys.h"

namespace menus {

void Auto_Unlock::start() { startRoutine(delay()); }

engine::Routine Auto_Unlock::delay() {
  auto w = wait(kDelay);
  co_await w;
  if (!item_) {
    faults_.report(*this, "item_", "is missing");
    co_return;
  }
  const bool stored = progress::getItem(item_->recordName(), progress::kItemCash) == 1;
  // A balance equal to the price is enough: 500 coins buy an item costing 500 and leave 0.
  if (progress::get(progress::TotalCoins) >= item_->cost_ && !item_->Item_Status && !stored) {
    // The train and its price in one save: never a free train, never coins gone for nothing.
    progress::SaveAction purchase;
    item_->Auto_Unlock_();  // its save joins this one
    progress::set(progress::TotalCoins, progress::get(progress::TotalCoins) - item_->cost_);
    if (!purchase.commit()) {
      // Auto_Unlock_() has already run on the item, so its locks and status are put back by hand.
      item_->showLocks(true);
      item_->Item_Status = false;
      if (currency_text) currency_text->text = flow::screen::coins(progress::get(progress::TotalCoins));
      co_return;
    }
    if (currency_text) currency_text->text = flow::screen::coins(progress::get(progress::TotalCoins));
    else faults_.report(*this, "currency_text", "is missing");
    flow::screen::show(*this, faults_, AllItems, "AllItems", false);
    flow::screen::show(*this, faults_, Auto_Unlock_dialogue, "Auto_Unlock_dialogue", true);
  }
}

}  // namespace menus
