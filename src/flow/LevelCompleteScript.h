#pragma once
// The result screen ("LevelEnd"): reads the outcome the level left in the store, shows the
// failure or the success view, grades the run with one to three stars, opens the next level
// of the mode when the newest one was finished, and pays the 500 coins a second later with a
// floating "500+". Also runs the rate-us prompt rotation and the screen's six buttons.
//
// Leaving within the first second of a success leaves before the pay: the routine ends with
// the scene and the coins are not paid later.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/ui/Text.h"
#include "trackside/AnimateText.h"

namespace flow {

class LevelCompleteScript : public engine::Component {
 public:
  static constexpr float kReward = 500.0f;     // coins for a finished level
  static constexpr float kTwoStars = 30.0f;    // [%] of the experience
  static constexpr float kThreeStars = 65.0f;  // [%]
  static constexpr float kPayDelay = 1.0f;     // [s]

  engine::AudioClip* clickSound = nullptr;
  engine::AudioClip* background = nullptr;
  engine::GameObject* homeButton = nullptr;
  engine::GameObject* RefreshButton = nullptr;
  engine::GameObject* NextButton = nullptr;
  engine::GameObject* RateDialog = nullptr;
  engine::GameObject* RateDialogYesButton = nullptr;
  engine::GameObject* RateDialogNoButton = nullptr;
  engine::GameObject* overText = nullptr;
  engine::GameObject* CompleteText = nullptr;
  engine::GameObject* dialogue = nullptr;
  engine::GameObject* TimesUptext = nullptr;
  engine::GameObject* loading = nullptr;
  engine::Text* currencyText = nullptr;
  trackside::AnimateText* donorCoins = nullptr;  // rises and fades by itself once shown
  std::vector<engine::GameObject*> stars;

  void start() override;

  void homeButton_OnClickListener();
  void RefreshButton_OnClickListener();
  void NextButton_OnClickListener();
  void RateDialogYesButton_YesButton_OnClickListener();
  void RateDialogNoButton_NoButton_OnClickListener();
  void PopUpButton();
  void Manage_Rate_Us();
  void Update_Coin_Donor(float val);

  // How many stars a run earns: xp / totalxp in single-precision floats (0 of 0 is not a
  // number and earns one, x of 0 is infinite and earns three).
  static int starsFor(int xp, int totalxp);

  static void reflect(engine::TypeBuilder<LevelCompleteScript>& t) {
    using L = LevelCompleteScript;
    t.field("clickSound", &L::clickSound, engine::rules::required())
        .field("background", &L::background, engine::rules::required())
        .field("homeButton", &L::homeButton, engine::rules::required())
        .field("RefreshButton", &L::RefreshButton, engine::rules::required())
        .field("NextButton", &L::NextButton, engine::rules::required())
        .field("RateDialog", &L::RateDialog, engine::rules::required())
        .field("RateDialogYesButton", &L::RateDialogYesButton, engine::rules::required())
        .field("RateDialogNoButton", &L::RateDialogNoButton, engine::rules::required())
        .field("overText", &L::overText, engine::rules::required())
        .field("CompleteText", &L::CompleteText, engine::rules::required())
        .field("dialogue", &L::dialogue, engine::rules::required())
        .field("TimesUptext", &L::TimesUptext, engine::rules::required())
        .field("loading", &L::loading, engine::rules::required())
        .field("currencyText", &L::currencyText, engine::rules::required())
        .field("donorCoins", &L::donorCoins, engine::rules::required())
        .field("stars", &L::stars, engine::rules::atLeast(3))
        .method("homeButton_OnClickListener", &L::homeButton_OnClickListener)
        .method("RefreshButton_OnClickListener", &L::RefreshButton_OnClickListener)
        .method("NextButton_OnClickListener", &L::NextButton_OnClickListener)
        .method("RateDialogYesButton_YesButton_OnClickListener", &L::RateDialogYesButton_YesButton_OnClickListener)
        .method("RateDialogNoButton_NoButton_OnClickListener", &L::RateDialogNoButton_NoButton_OnClickListener)
        .method("PopUpButton", &L::PopUpButton)
        .method("Manage_Rate_Us", &L::Manage_Rate_Us)
        .method("Update_Coin_Donor", &L::Update_Coin_Donor);
  }

 private:
  engine::FaultOnce faults_;
  engine::Routine payment(float val);
  void click();
  void show(engine::GameObject* o, const char* field, bool on);
  void showBalance();
  void leaveFor(const char* scene);
  void showStars(int count);
  void unlockNextLevel();
};

}  // namespace flow
