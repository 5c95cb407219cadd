#include "menus/MissionSelection.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "flow/ScreenSupport.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace menus {

namespace {

const progress::IntKey* counterOf(int mode) {
  if (mode == 0) return &progress::unlocking_p_pref;
  if (mode == 1) return &progress::unlocking_c_pref;
  return nullptr;
}

}  // namespace

void MissionSelection::start() {
  if (const progress::IntKey* counter = counterOf(progress::get(progress::mode))) {
    if (progress::get(*counter) == 0) progress::set(*counter, 1);
    unlocking_no = progress::get(*counter);
  }
  unlockLevels(unlocking_no);
}

void MissionSelection::unlockLevels(int num) {
  // A counter beyond the buttons (bad stored data) opens what there is.
  if (num > static_cast<int>(Buttons.size())) {
    faults_.report(*this, "Buttons", "has " + std::to_string(Buttons.size()) + " buttons for " +
                                         std::to_string(num) + " open levels");
  }
  for (int i = 0; i < num && i < static_cast<int>(Buttons.size()); ++i) {
    engine::GameObject* button = Buttons[static_cast<std::size_t>(i)];
    engine::GameObject* lock = button ? button->child(0) : nullptr;
    if (lock) lock->setActive(false);
    else faults_.report(*this, "Buttons", "element " + std::to_string(i) + " is missing or has no lock overlay");
  }
}

void MissionSelection::myBtnUpFunctions(int btn) {
  const int mode = progress::get(progress::mode);
  if (progress::get(progress::unlocking_p_pref) >= btn && mode == 0) {
    progress::set(progress::Level, btn);
  } else if (progress::get(progress::unlocking_c_pref) >= btn && mode == 1) {
    progress::set(progress::Level, btn + progress::data::kLevelsPerMode);
  } else {
    return;  // locked
  }
  engine::Prefs::save();
  flow::screen::playOnMainCamera(*this, faults_, clickSound, "clickSound");
  flow::screen::show(*this, faults_, loadingImage, "loadingImage", true);
  engine::SceneManager::instance().loadScene("GamePlay");
  engine::Log::info("Button---Level_No." + std::to_string(btn));
}

void MissionSelection::BackButton_OnClickListener() {
  flow::screen::show(*this, faults_, loadingImage, "loadingImage", true);
  engine::SceneManager::instance().loadScene("TrainSelection");
}

}  // namespace menus
