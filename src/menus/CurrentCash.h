#pragma once
// The shop's balance label and its unlock dialog, a set of pages switched on and off: the
// offer with its price, success, not enough coins, watch video and no video. The first visit
// of a fresh store gives the starting balance.
//
// No rewarded-video source exists: Show_Rewarded_VideoAd() only clears the pages, and
// Rewarding_Player(outcome) is there for a video source (or a script) to call.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace menus {

class Items_;

class CurrentCash : public engine::Component {
 public:
  static constexpr float kDonorDelay = 0.3f;  // [s] before the coins just received show

  engine::Text* Cash_Text = nullptr;
  engine::Text* Coins_dnor_Text = nullptr;
  float Current_Cash = 0.0f;  // starting balance, [coins]
  engine::GameObject* UnlockDialogue = nullptr;
  engine::Text* Coin_Text_Dialogue = nullptr;
  engine::GameObject* Unlocked_ = nullptr;
  engine::GameObject* NotEnoughCash_ = nullptr;
  engine::GameObject* Success_ = nullptr;
  engine::GameObject* WatchVideoDialogue = nullptr;
  engine::GameObject* NoVideoDialogue = nullptr;
  // The "+ FREE COINS" button, hidden on its first frame unless `videoSource` says the build
  // has a rewarded-video source (the desktop has none: the button could only end on "no video").
  engine::GameObject* FreeCoinsButton = nullptr;
  bool videoSource = false;

  void start() override;
  void HidingObject_Name(Items_* rec);
  void UnlockItem(float RecieveAmount);
  void Unlock_Button();
  void Cancel();
  void Show_Rewarded_VideoAd();
  void WatchRewardedVideo_Ad();
  void Rewarding_Player(bool val);
  void ClickSound();
  void Manage_coins_donor(float amount);
  void Move_Down_Anim(engine::RectTransform* rect);
  void updateCash();

  Items_* purchasing() const { return Current_Purchasing_Obj; }
  float requiredAmount() const { return RequiredAmount; }

  // Defined with the record and the dialog both complete (they point at each other).
  static void reflect(engine::TypeBuilder<CurrentCash>& t);

 private:
  Items_* Current_Purchasing_Obj = nullptr;
  float RequiredAmount = 0.0f;  // [coins]
  engine::FaultOnce faults_;
  engine::Routine Manage_Coins_Donor_Anim(float amount);
  void show(engine::GameObject* o, const char* field, bool on);
  void hidePagesAndFrame(bool frameToo);
};

}  // namespace menus
