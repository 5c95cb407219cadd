/*
 * Waits out a short delay, then compares the balance with the record's price. If neither memory
 * nor store has the train as bought, it is unlocked, the price is taken, and the showroom gives
 * way to the dialog.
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
  if (progress::get(progress::TotalCoins) >= item_->cost_ && !item_->Item_Status && !stored) {
    item_->Auto_Unlock_();
    // A balance equal to the price is enough: 500 coins against a cost of 500 leave 0.
    progress::save(progress::TotalCoins, progress::get(progress::TotalCoins) - item_->cost_);
    if (currency_text) currency_text->text = flow::screen::coins(progress::get(progress::TotalCoins));
    else faults_.report(*this, "currency_text", "is missing");
    flow::screen::show(*this, faults_, AllItems, "AllItems", false);
    flow::screen::show(*this, faults_, Auto_Unlock_dialogue, "Auto_Unlock_dialogue", true);
  }
}

}  // namespace menus
