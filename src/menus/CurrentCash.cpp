/*
 * Runs the unlock dialog and keeps the coin label in step with the stored balance.
 * HidingObject_Name() has to name the record before UnlockItem() opens the offer and notes the
 * price; Unlock_Button() then pays with coins, while Rewarding_Player() gives coins or the train
 * for a video. Both commit to the store first and change the record and the pages only if that
 * worked. The pages are separate objects inside or beside one frame, so each method switches off
 * those it does not want.
 */
#include "menus/CurrentCash.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "flow/ScreenSupport.h"
#include "menus/Items_.h"
#include "progress/ProgressKeys.h"

namespace menus {

void CurrentCash::reflect(engine::TypeBuilder<CurrentCash>& t) {
  using C = CurrentCash;
  // FreeCoinsButton and videoSource carry no rule, as start() copes with either being null.
  t.field("Cash_Text", &C::Cash_Text, engine::rules::required())
      .field("Coins_dnor_Text", &C::Coins_dnor_Text, engine::rules::required())
      .field("Current_Cash", &C::Current_Cash, engine::rules::range(0))
      .field("UnlockDialogue", &C::UnlockDialogue, engine::rules::required())
      .field("Coin_Text_Dialogue", &C::Coin_Text_Dialogue, engine::rules::required())
      .field("Unlocked_", &C::Unlocked_, engine::rules::required())
      .field("NotEnoughCash_", &C::NotEnoughCash_, engine::rules::required())
      .field("Success_", &C::Success_, engine::rules::required())
      .field("WatchVideoDialogue", &C::WatchVideoDialogue, engine::rules::required())
      .field("FreeCoinsButton", &C::FreeCoinsButton)
      .field("videoSource", &C::videoSource)
      .field("NoVideoDialogue", &C::NoVideoDialogue, engine::rules::required())
      .method("UnlockItem", &C::UnlockItem)
      .method("Unlock_Button", &C::Unlock_Button)
      .method("Cancel", &C::Cancel)
      .method("Show_Rewarded_VideoAd", &C::Show_Rewarded_VideoAd)
      .method("WatchRewardedVideo_Ad", &C::WatchRewardedVideo_Ad)
      .method("Rewarding_Player", &C::Rewarding_Player)
      .method("ClickSound", &C::ClickSound)
      .method("Manage_coins_donor", &C::Manage_coins_donor)
      .method("Move_Down_Anim", &C::Move_Down_Anim)
      .method("updateCash", &C::updateCash)
      .method("HidingObject_Name", &C::HidingObject_Name);
}

// Passes the field's name along so that a missing page is reported under the name the scene uses.
void CurrentCash::show(engine::GameObject* o, const char* field, bool on) {
  flow::screen::show(*this, faults_, o, field, on);
}

void CurrentCash::start() {
  // Without a video source the button could lead nowhere, so it is hidden.
  if (FreeCoinsButton && !videoSource) FreeCoinsButton->setActive(false);
  // Current_Cash is only the opening balance. Once the flag reads 1, changing it in the scene no
  // longer affects the player's coins.
  if (progress::get(progress::First__Time_Cash) != 1) {
    progress::set(progress::TotalCoins, Current_Cash);
    progress::save(progress::First__Time_Cash, 1);
  }
  updateCash();
}

void CurrentCash::updateCash() {
  if (Cash_Text) Cash_Text->text = flow::screen::coins(progress::get(progress::TotalCoins));
  else faults_.report(*this, "Cash_Text", "is missing");
}

// Keeps the pointer for the offer, the purchase and the reward; passing null makes UnlockItem()
// and a successful Rewarding_Player() do nothing to the dialog.
void CurrentCash::HidingObject_Name(Items_* rec) { Current_Purchasing_Obj = rec; }

void CurrentCash::UnlockItem(float RecieveAmount) {
  // An offer for a train whose panel is hidden is ignored.
  if (!Current_Purchasing_Obj || !Current_Purchasing_Obj->gameObject().activeInHierarchy()) return;
  show(UnlockDialogue, "UnlockDialogue", true);
  show(Unlocked_, "Unlocked_", true);
  show(NotEnoughCash_, "NotEnoughCash_", false);
  show(WatchVideoDialogue, "WatchVideoDialogue", false);
  show(Success_, "Success_", false);
  show(NoVideoDialogue, "NoVideoDialogue", false);
  // Unlock_Button() takes no argument, so the price shown in the offer is kept here for it.
  RequiredAmount = RecieveAmount;
  if (Coin_Text_Dialogue) Coin_Text_Dialogue->text = flow::screen::coins(RecieveAmount);
  else faults_.report(*this, "Coin_Text_Dialogue", "is missing");
}

void CurrentCash::Unlock_Button() {
  // An exact match is enough: a price of 500 with 500 coins goes through and leaves 0.
  if (RequiredAmount <= progress::get(progress::TotalCoins)) {
    // The coins and both item keys in one save: never the coins gone and the train still locked.
    progress::SaveAction purchase;
    progress::set(progress::TotalCoins, progress::get(progress::TotalCoins) - RequiredAmount);
    Items_* rec = Current_Purchasing_Obj;
    if (rec) {
      progress::setItem(rec->recordName(), progress::kItemCash, 1);
      progress::setItem(rec->recordName(), progress::kItemStatus, 1);
    }
    const bool saved = purchase.commit();
    // Runs before the result is tested, so the label is right both after a purchase and after an
    // undone one.
    updateCash();
    if (!saved) {
      // Undone: the balance and the lock read as before, the offer stays open, the notice says why.
      ClickSound();
      return;
    }
    // Only now does the record open on screen; doing it before the commit would show a train as
    // unlocked that the store still has locked.
    if (rec) {
      rec->showLocks(false);
      rec->Item_Status = true;
    }
    // The frame stays open and only the page inside changes, from the offer to the success notice.
    show(UnlockDialogue, "UnlockDialogue", true);
    show(Unlocked_, "Unlocked_", false);
    show(NotEnoughCash_, "NotEnoughCash_", false);
    show(WatchVideoDialogue, "WatchVideoDialogue", false);
    show(NoVideoDialogue, "NoVideoDialogue", false);
    show(Success_, "Success_", true);
  } else {
    // Nothing is written here: the coins stay as they are and the offer page gives way to the
    // notice.
    show(Unlocked_, "Unlocked_", false);
    show(WatchVideoDialogue, "WatchVideoDialogue", false);
    show(NoVideoDialogue, "NoVideoDialogue", false);
    show(NotEnoughCash_, "NotEnoughCash_", true);
  }
  ClickSound();
}

// Puts the pages back to their starting state as well as closing the frame, and leaves the named
// record and the price in place.
void CurrentCash::Cancel() {
  show(UnlockDialogue, "UnlockDialogue", false);
  show(Unlocked_, "Unlocked_", true);  // the next opening starts on the offer page
  show(NotEnoughCash_, "NotEnoughCash_", false);
  show(Success_, "Success_", false);
  show(WatchVideoDialogue, "WatchVideoDialogue", false);
  show(NoVideoDialogue, "NoVideoDialogue", false);
  ClickSound();
}

// Clears four pages but leaves WatchVideoDialogue and the frame as they stand.
void CurrentCash::Show_Rewarded_VideoAd() {
  show(Unlocked_, "Unlocked_", false);
  show(NotEnoughCash_, "NotEnoughCash_", false);
  show(Success_, "Success_", false);
  show(NoVideoDialogue, "NoVideoDialogue", false);
  ClickSound();
}

void CurrentCash::WatchRewardedVideo_Ad() { ClickSound(); }

// NoVideoDialogue is left out on purpose of the callers: one shows it and the others hide it right
// after this call.
void CurrentCash::hidePagesAndFrame(bool frameToo) {
  show(Unlocked_, "Unlocked_", false);
  show(NotEnoughCash_, "NotEnoughCash_", false);
  show(Success_, "Success_", false);
  show(WatchVideoDialogue, "WatchVideoDialogue", false);
  if (frameToo) show(UnlockDialogue, "UnlockDialogue", false);
}

// Takes the outcome of a video: false shows the no-video page and writes nothing, true rewards the
// record named last.
void CurrentCash::Rewarding_Player(bool val) {
  if (!val) {
    hidePagesAndFrame(true);
    show(NoVideoDialogue, "NoVideoDialogue", true);
    engine::Log::debug("no video");
    engine::Log::debug("vall-----False");
    return;
  }
  Items_* rec = Current_Purchasing_Obj;
  if (!rec) {
    // Nothing to reward: the dialog has no record yet.
    faults_.report(*this, "Rewarding_Player", "came with no record in the dialog");
    return;
  }
  // The record decides the kind of reward: coins added to the balance, or the train itself.
  if (rec->Is_Get_Free_Coins_By_video) {
    // Opened before the balance is set, so that commit() covers the change. With 1200 coins and a
    // reward of 500, the store goes to 1700 or stays at 1200.
    progress::SaveAction reward;
    progress::set(progress::TotalCoins, progress::get(progress::TotalCoins) + rec->Free_Coins_Amount);
    if (!reward.commit()) {
      // After a failed save the label is read again, the dialog stays open and no coin animation
      // starts.
      updateCash();
      return;
    }
    updateCash();
    hidePagesAndFrame(true);
    show(NoVideoDialogue, "NoVideoDialogue", false);
    startRoutine(Manage_Coins_Donor_Anim(rec->Free_Coins_Amount));
  } else {
    progress::SaveAction unlock;
    // A video unlock has its own key, apart from the two keys a coin purchase sets.
    progress::setItem(rec->recordName(), progress::kItemVideo, 1);
    // A failed save leaves the lock, Item_Status and the open pages untouched.
    if (!unlock.commit()) return;
    rec->showLocks(false);
    rec->Item_Status = true;
    hidePagesAndFrame(true);
    show(NoVideoDialogue, "NoVideoDialogue", false);
  }
  engine::Log::debug("vallTrue");
}

void CurrentCash::ClickSound() {
  // The sound comes from this object's own AudioSource; if there is none, the call is reported and
  // the caller goes on.
  auto* source = getComponent<engine::AudioSource>();
  if (source) source->play();
  else faults_.report(*this, "ClickSound", "no AudioSource on the object");
}

// Returns at once; the text appears later, from the routine.
void CurrentCash::Manage_coins_donor(float amount) { startRoutine(Manage_Coins_Donor_Anim(amount)); }

engine::Routine CurrentCash::Manage_Coins_Donor_Anim(float amount) {
  auto w = wait(kDonorDelay);
  co_await w;
  // Tested after the wait, so it is the record named by then that counts. Without one the text
  // object still appears, but with the words it already had.
  if (Current_Purchasing_Obj) {
    if (Coins_dnor_Text) Coins_dnor_Text->text = flow::screen::coins(amount) + "+";
  }
  if (Coins_dnor_Text) Coins_dnor_Text->gameObject().setActive(true);
  else faults_.report(*this, "Coins_dnor_Text", "is missing");
  engine::Log::debug("amount------" + flow::screen::coins(amount));
}

void CurrentCash::Move_Down_Anim(engine::RectTransform* rect) {
  if (!rect) {
    faults_.report(*this, "Move_Down_Anim", "was given no rectangle");
    return;
  }
  // Stopped before the jump, since a running animation could move the rectangle again afterwards.
  if (auto* anim = rect->getComponent<engine::Animation>()) anim->stop();
  rect->anchoredPosition = engine::Vec2(0.0f, -500.0f);
}

}  // namespace menus
