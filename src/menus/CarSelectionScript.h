#pragma once
// The train screen: a showroom of the current mode's trains (the first seven in mode 0, the
// last five in mode 1). The camera glides from train to train as the player browses, a panel
// under each shows its shop state, and Play goes on to the level screen with the shown train,
// or opens the shop's unlock dialog when it is locked.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/Items_.h"
#include "menus/SmoothFollow.h"

namespace menus {

class CarSelectionScript : public engine::Component {
 public:
  static constexpr float kFollowSpeed = 10.0f;
  static constexpr float kButtonBlock = 0.5f;  // [s] a browse button stays blocked
  static constexpr float kLoadDelay = 0.4f;    // [s] from Play to the level screen

  std::vector<engine::GameObject*> All_Items;  // the twelve trains; the mode's slice after the first frame
  engine::GameObject* Loading_image = nullptr;
  std::vector<Items_*> Item_Buttons;  // shop records, parallel to All_Items
  engine::GameObject* UnlockDialogue = nullptr;
  engine::GameObject* WatchVideo_Dialogue = nullptr;
  engine::GameObject* NoVideo_Dialogue = nullptr;
  engine::AudioClip* ClickSound = nullptr;
  engine::Button* Forward_Btn = nullptr;
  engine::Button* Reverse_Btn = nullptr;
  SmoothFollow* smooth_follow = nullptr;
  engine::Text* store_Cash_Text = nullptr;
  engine::GameObject* Temp_view = nullptr;

  void start() override;
  void SelectNext();
  void SelectPrev();
  void PlayBtn();
  void Back_Btn();
  void Goes_Free_Mode();
  void Goes_Career_Mode();
  void Goes_Butten();
  void Click_Sound();
  void updateCash();
  void buyCash(int cash);
  void unlockAllTrains();
  void unlockAllLevels();
  void unlockAllTrainsAndLevels();
  void Set_rect_trnasform(engine::RectTransform* rect);
  void Reset_rect(engine::RectTransform* rect);

  int currentIndex() const { return Current_Item_Index; }

  static void reflect(engine::TypeBuilder<CarSelectionScript>& t) {
    using C = CarSelectionScript;
    t.field("All_Items", &C::All_Items, engine::rules::atLeast(12))
        .field("Loading_image", &C::Loading_image, engine::rules::required())
        .field("Item_Buttons", &C::Item_Buttons, engine::rules::atLeast(12))
        .field("UnlockDialogue", &C::UnlockDialogue, engine::rules::required())
        .field("WatchVideo_Dialogue", &C::WatchVideo_Dialogue, engine::rules::required())
        .field("NoVideo_Dialogue", &C::NoVideo_Dialogue, engine::rules::required())
        .field("ClickSound", &C::ClickSound, engine::rules::required())
        .field("Forward_Btn", &C::Forward_Btn, engine::rules::required())
        .field("Reverse_Btn", &C::Reverse_Btn, engine::rules::required())
        .field("smooth_follow", &C::smooth_follow, engine::rules::required())
        .field("store_Cash_Text", &C::store_Cash_Text, engine::rules::required())
        .field("Temp_view", &C::Temp_view)
        .method("SelectNext", &C::SelectNext)
        .method("SelectPrev", &C::SelectPrev)
        .method("PlayBtn", &C::PlayBtn)
        .method("Back_Btn", &C::Back_Btn)
        .method("Goes_Free_Mode", &C::Goes_Free_Mode)
        .method("Goes_Career_Mode", &C::Goes_Career_Mode)
        .method("Goes_Butten", &C::Goes_Butten)
        .method("Click_Sound", &C::Click_Sound)
        .method("updateCash", &C::updateCash)
        .method("buyCash", &C::buyCash)
        .method("unlockAllTrains", &C::unlockAllTrains)
        .method("unlockAllLevels", &C::unlockAllLevels)
        .method("unlockAllTrainsAndLevels", &C::unlockAllTrainsAndLevels)
        .method("Set_rect_trnasform", &C::Set_rect_trnasform)
        .method("Reset_rect", &C::Reset_rect);
  }

 private:
  int Current_Item_Index = 0;
  engine::Vec3 rect_old_pos{0.0f};  // [px]
  int mode_ = 0;                    // the mode read on the first frame
  engine::FaultOnce faults_;

  engine::Routine delay(engine::Button* obj);
  engine::Routine delayLoadLEvel();
  void showTrain(int index);
  void openOnLastTrain(int first);
  void setPanel(int index, bool on);
  void hideDialogs();
  void showButton(engine::Button* b, const char* field, bool on);
  void grantTrains();
  engine::GameObject* trainAt(int index);
  Items_* recordAt(int index);
};

}  // namespace menus
