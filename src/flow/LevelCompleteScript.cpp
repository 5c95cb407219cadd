#include "flow/LevelCompleteScript.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "flow/ScreenSupport.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace flow {

namespace {

// Read again, then one more, or the ceiling (all the mode's levels open) when it is already
// there (no save then).
void advance(const progress::IntKey& counter, int mode) {
  const int ceiling = progress::data::levelsInMode(mode);
  const int now = progress::get(counter);
  if (now > ceiling - 1) {
    // Only a change is written: a counter already at the ceiling leaves the level end nothing to save.
    if (now != ceiling) progress::set(counter, ceiling);
  }
  else progress::save(counter, now + 1);
}

}  // namespace

int LevelCompleteScript::starsFor(int xp, int totalxp) {
  // The casts come before the division, since integers would cut 1 of 2 down to 0; as floats it
  // gives 50, hence two stars.
  const float ratio = static_cast<float>(xp) / static_cast<float>(totalxp) * 100.0f;
  if (ratio >= kThreeStars) return 3;
  if (ratio >= kTwoStars) return 2;
  return 1;  // NaN compares false both times
}

void LevelCompleteScript::click() { screen::playOnMainCamera(*this, faults_, clickSound, "clickSound"); }

void LevelCompleteScript::show(engine::GameObject* o, const char* field, bool on) {
  screen::show(*this, faults_, o, field, on);
}

void LevelCompleteScript::showBalance() {
  if (currencyText) currencyText->text = screen::coins(progress::get(progress::TotalCoins));
  else faults_.report(*this, "currencyText", "is missing");
}

void LevelCompleteScript::start() {
  screen::playOnMainCamera(*this, faults_, background, "background");
  Manage_Rate_Us();
  showBalance();
  progress::set(progress::signal, "");
  if (progress::get(progress::LevelEnd) == progress::kLevelEndGameOver) {
    show(overText, "overText", true);
    show(CompleteText, "CompleteText", false);
    show(NextButton, "NextButton", false);
    if (progress::get(progress::timeUp) == 1) show(TimesUptext, "TimesUptext", true);
    return;
  }
  const int grade = starsFor(progress::get(progress::xp), progress::get(progress::totalxp));
  showStars(grade);
  show(overText, "overText", false);
  show(TimesUptext, "TimesUptext", false);
  show(CompleteText, "CompleteText", true);
  show(NextButton, "NextButton", true);
  {
    // The best stars and the next level's unlock in one save: never the star without the level.
    progress::SaveAction levelEnd;
    progress::recordStars(progress::get(progress::Level), grade);  // the level card's stars
    unlockNextLevel();
    levelEnd.commit();  // a failure is on screen; the stars shown are this run's either way
  }
  showBalance();
  Update_Coin_Donor(kReward);
}

// A grade of 2 switches on elements 0 and 1. A short list ends the loop early, and an empty entry
// does not stop the later ones.
void LevelCompleteScript::showStars(int count) {
  if (stars.size() < 3) {
    faults_.report(*this, "stars", "has fewer than 3 elements");
  }
  // A star that is not earned keeps what the scene set (hidden).
  for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
    if (stars[static_cast<std::size_t>(i)]) stars[static_cast<std::size_t>(i)]->setActive(true);
    else faults_.report(*this, "stars", "element " + std::to_string(i) + " is missing");
  }
}

void LevelCompleteScript::unlockNextLevel() {
  const int mode = progress::get(progress::mode);
  const int level = progress::get(progress::Level);
  if (mode == 0 && progress::get(progress::unlocking_p_pref) == level) advance(progress::unlocking_p_pref, 0);
  // Wide: a stored "Level" of INT_MIN must not overflow the subtraction.
  else if (mode == 1 && progress::get(progress::unlocking_c_pref) ==
                            static_cast<long long>(level) - progress::data::firstLevelOfMode(1) + 1)
    advance(progress::unlocking_c_pref, 1);
}

// Returns at once; each call starts its own routine and so adds another reward.
void LevelCompleteScript::Update_Coin_Donor(float val) { startRoutine(payment(val)); }

engine::Routine LevelCompleteScript::payment(float val) {
  auto w = wait(kPayDelay);
  co_await w;
  auto* label = donorCoins ? donorCoins->getComponent<engine::Text>() : nullptr;
  if (label) label->text = screen::coins(val) + "+";
  else faults_.report(*this, "donorCoins", "is missing or has no Text");
  // The fixed reward, whatever val says, saved at once: coins on screen are coins kept.
  progress::SaveAction reward;
  progress::set(progress::TotalCoins, progress::get(progress::TotalCoins) + kReward);
  const bool paid = reward.commit();
  showBalance();
  if (!paid) co_return;
  progress::set(progress::signal, "");
  if (donorCoins) {
    donorCoins->setEnabled(true);
    donorCoins->gameObject().setActive(true);
  }
}

// The stored step runs 0, 1, 2 and back to 0, so the prompt opens on one call in three; any other
// value changes neither the objects nor the step.
void LevelCompleteScript::Manage_Rate_Us() {
  switch (progress::get(progress::Rate_us_bool_manager)) {
    case 0:
      show(RateDialog, "RateDialog", true);
      show(dialogue, "dialogue", false);
      progress::set(progress::Rate_us_bool_manager, 1);
      break;
    case 1:
      show(RateDialog, "RateDialog", false);
      show(dialogue, "dialogue", true);
      progress::set(progress::Rate_us_bool_manager, 2);
      break;
    case 2:
      progress::set(progress::Rate_us_bool_manager, 0);
      show(RateDialog, "RateDialog", false);
      show(dialogue, "dialogue", true);
      break;
    default:
      break;
  }
}

void LevelCompleteScript::leaveFor(const char* scene) {
  show(loading, "loading", true);
  engine::SceneManager::instance().loadScene(scene);
}

void LevelCompleteScript::homeButton_OnClickListener() {
  click();
  leaveFor("Home");
}

void LevelCompleteScript::RefreshButton_OnClickListener() {
  click();
  leaveFor("GamePlay");  // "Level" is unchanged: the same level again
}

void LevelCompleteScript::NextButton_OnClickListener() {
  click();
  leaveFor("ModeSelection");
}

void LevelCompleteScript::RateDialogYesButton_YesButton_OnClickListener() {
  click();
  progress::save(progress::rate, 1);
  show(RateDialog, "RateDialog", false);
  show(dialogue, "dialogue", true);
}

void LevelCompleteScript::RateDialogNoButton_NoButton_OnClickListener() {
  click();
  show(RateDialog, "RateDialog", false);
  show(dialogue, "dialogue", true);
}

void LevelCompleteScript::PopUpButton() { engine::Platform::openUrl(engine::Platform::webPages().store); }

}  // namespace flow
