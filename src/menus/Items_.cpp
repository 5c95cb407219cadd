/*
 * Works out whether a shop record is locked and passes its button presses on to the shared
 * CurrentCash dialog. start() derives the lock overlays and Item_Status from Items_Value and the
 * stored purchase keys. Handlers that use the dialog first hand it this record through
 * HidingObject_Name(), then ask for a page, so the dialog knows which record the request is about.
 */
#include "menus/Items_.h"

#include "menus/CurrentCash.h"
#include "progress/ProgressKeys.h"

namespace menus {

// The range 0 to 2 for Items_Value matches the three cases that start() handles.
void Items_::reflect(engine::TypeBuilder<Items_>& t) {
  t.field("Items_Value", &Items_::Items_Value, engine::rules::range(0, 2))
      .field("cost_", &Items_::cost_, engine::rules::range(0))
      .field("Current_Cash_Instance", &Items_::Current_Cash_Instance, engine::rules::required())
      .field("LockingChild_Images", &Items_::LockingChild_Images)
      .field("Item_Status", &Items_::Item_Status)
      .field("Is_Get_Free_Coins_By_video", &Items_::Is_Get_Free_Coins_By_video)
      .field("Free_Coins_Amount", &Items_::Free_Coins_Amount, engine::rules::range(0))
      .method("Button_Click", &Items_::Button_Click)
      .method("changeStatus", &Items_::changeStatus)
      .method("Auto_Unlock_", &Items_::Auto_Unlock_)
      .method("GetFree_Coins_Video_", &Items_::GetFree_Coins_Video_)
      .method("GetFree_Coins_Video_simple", &Items_::GetFree_Coins_Video_simple);
}

void Items_::showLocks(bool on) {
  for (engine::GameObject* o : LockingChild_Images)
    if (o) o->setActive(on);
}

void Items_::start() {
  if (Items_* own = getComponent<Items_>()) item = own;
  switch (Items_Value) {
    case simple:
      showLocks(false);
      Item_Status = true;
      break;
    case coins: {
      // The stored key decides, so whatever Item_Status the scene carried is overwritten here.
      const bool bought = progress::getItem(recordName(), progress::kItemCash) == 1;
      showLocks(!bought);
      Item_Status = bought;
      break;
    }
    case rewarded:
      showLocks(progress::getItem(recordName(), progress::kItemVideo) != 1);
      break;
    // An unknown kind is reported, and its overlays and Item_Status stay as the scene set them.
    default:
      faults_.report(*this, "Items_Value", "is " + std::to_string(Items_Value) + ", not 0, 1 or 2");
      break;
  }
}

// A playable record skips the dialog and just clicks. For a locked one the record is registered
// before the page opens; a coin record also passes its price.
void Items_::Button_Click() {
  if (!Item_Status) {
    if (Items_Value == rewarded) {
      if (Current_Cash_Instance) {
        Current_Cash_Instance->HidingObject_Name(this);
        Current_Cash_Instance->Show_Rewarded_VideoAd();
      }
    } else if (Items_Value == coins) {
      if (Current_Cash_Instance) {
        Current_Cash_Instance->HidingObject_Name(this);
        Current_Cash_Instance->UnlockItem(cost_);
      }
    }
  }
  if (Current_Cash_Instance) Current_Cash_Instance->ClickSound();
  else faults_.report(*this, "Current_Cash_Instance", "is missing");
}

// Rereads the purchase key after a possible sale. It can open a coin record but never locks one
// again.
void Items_::changeStatus() {
  if (Items_Value == coins && progress::getItem(recordName(), progress::kItemCash) == 1) {
    showLocks(false);
    Item_Status = true;
  }
}

// Writes the same key that start() and changeStatus() read for coin records, so the unlock holds
// the next time the screen starts.
void Items_::Auto_Unlock_() {
  showLocks(false);
  progress::saveItem(recordName(), progress::kItemCash, 1);
  Item_Status = true;
}

// Asks for the video whatever Item_Status says, unlike Button_Click().
void Items_::GetFree_Coins_Video_() {
  if (!Current_Cash_Instance) return;
  Current_Cash_Instance->HidingObject_Name(this);
  Current_Cash_Instance->Show_Rewarded_VideoAd();
}

void Items_::GetFree_Coins_Video_simple() {
  if (!Current_Cash_Instance) return;
  Current_Cash_Instance->HidingObject_Name(this);
  Current_Cash_Instance->ClickSound();
}

}  // namespace menus
