/*
 * Builds the level cards for the stored mode, then answers presses on them. The first frame reads
 * the mode's unlock counter into unlocking_no, and the lock overlays, star rows and replay buttons
 * are all set from that number, so it has to be read before them. A press is checked against the
 * stored counter again: an open level is stored, saved and started, a locked one gets a sound, a
 * shake and a timed note that update() takes down. Cards count from 1 within a mode, while stars,
 * replays and the stored level use numbers that run on across modes.
 */
#include "menus/MissionSelection.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "flow/ScreenSupport.h"
#include "flow/Shake.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace menus {

namespace {

// Gives the key itself, not its value, so that start() can both read and seed it. A mode other
// than 0 and 1 has no counter, and unlocking_no then keeps the value set in the scene.
const progress::IntKey* counterOf(int mode) {
  if (mode == 0) return &progress::unlocking_p_pref;
  if (mode == 1) return &progress::unlocking_c_pref;
  return nullptr;
}

// Takes the level number that runs across modes, not the card number. The button's visibility and
// its playback both build the name here, so they ask for the same run.
std::string bestRunName(int level) { return "best-level-" + std::to_string(level); }

}  // namespace

void MissionSelection::start() {
  showModeCards(progress::get(progress::mode));
  if (const progress::IntKey* counter = counterOf(progress::get(progress::mode))) {
    // A counter of 0 means nothing is stored for this mode yet; writing 1 opens its first level,
    // and the value is read back after that.
    if (progress::get(*counter) == 0) progress::set(*counter, 1);
    unlocking_no = progress::get(*counter);
  }
  unlockLevels(unlocking_no);
  showStars(progress::get(progress::mode));
  showBestRuns(progress::get(progress::mode));
  if (lockedNote) lockedNote->setActive(false);
}

void MissionSelection::showBestRuns(int mode) {
  for (std::size_t i = 0; i < WatchButtons.size(); ++i) {
    if (!WatchButtons[i]) continue;
    const bool open = static_cast<int>(i) < unlocking_no;
    // Element 0 is the mode's first level. In mode 1, whose levels start at 11, element 2 is level
    // 13.
    const int level = static_cast<int>(i) + progress::data::firstLevelOfMode(mode);
    WatchButtons[i]->setActive(open && engine::Platform::hasReplay(bestRunName(level)));
  }
}

void MissionSelection::watchBestRun(int btn) {
  const int mode = progress::get(progress::mode);
  // Cards count from 1, so anything below 1 or above the open levels is dropped without a sound.
  if (btn < 1 || btn > unlocking_no) return;
  flow::screen::playOnMainCamera(*this, faults_, clickSound, "clickSound");
  engine::Platform::watchReplay(bestRunName(btn + progress::data::firstLevelOfMode(mode) - 1));
}

void MissionSelection::update() {
  if (noteLeft_ <= 0.0f) return;
  // Unscaled time keeps the note's countdown going at any time scale. Once it reaches 0 the early
  // return above holds, so the note is hidden once and not on every frame.
  noteLeft_ -= engine::Time::unscaledDeltaTime();
  if (noteLeft_ <= 0.0f && lockedNote) lockedNote->setActive(false);
}

// A locked level answers: the locked sound, a shake of its card and the level that opens it
// (the one before it; finishing the newest open level opens the next).
void MissionSelection::answerLocked(int btn) {
  if (lockedSound) flow::screen::playOnMainCamera(*this, faults_, lockedSound, "lockedSound");
  // A btn of 0 would wrap to a huge index here, which is why btn >= 1 is tested before the element
  // is read.
  const std::size_t i = static_cast<std::size_t>(btn - 1);
  if (btn >= 1 && i < Buttons.size() && Buttons[i])
    if (auto* shake = Buttons[i]->getComponent<flow::Shake>()) shake->play();
  // Level 1 has no level before it to name, so it gets no note.
  if (!lockedNote || btn < 2) return;
  auto* words = lockedNote->getComponentInChildren<engine::Text>(true);
  if (!words) {
    faults_.report(*this, "lockedNote", "has no Text");
    return;
  }
  words->text = "Finish level " + std::to_string(btn - 1) + " to unlock level " + std::to_string(btn) + ".";
  lockedNote->setActive(true);
  // Each press on a locked card starts the full time again, so the newest text stays up for all of
  // it.
  noteLeft_ = kNoteSeconds;
}

// The screen has a card for every level of the larger mode; the other mode's extra ones go.
void MissionSelection::showModeCards(int mode) {
  const int levels = progress::data::levelsInMode(mode);
  if (levels == 0) return;  // no level table, or no such mode: the scene's cards as they are
  // Element i is level i + 1, so the first card to hide is the one at index `levels`: with 8
  // levels, elements 8 and up go.
  for (std::size_t i = static_cast<std::size_t>(levels); i < Buttons.size(); ++i)
    if (Buttons[i]) Buttons[i]->setActive(false);
}

void MissionSelection::showStars(int mode) {
  for (std::size_t i = 0; i < StarRows.size(); ++i) {
    engine::GameObject* row = StarRows[i];
    if (!row) continue;
    const bool open = static_cast<int>(i) < unlocking_no;
    row->setActive(open);
    // A closed level counts as 0 stars, so its star objects are switched off along with the row.
    const int best = open ? progress::bestStars(static_cast<int>(i) + progress::data::firstLevelOfMode(mode)) : 0;
    for (int k = 0; k < 3; ++k) {
      engine::GameObject* slot = row->child(k);
      engine::GameObject* star = slot ? slot->child(0) : nullptr;
      // A best grade of 2 lights slots 0 and 1 and leaves slot 2 dark.
      if (star) star->setActive(k < best);
      else faults_.report(*this, "StarRows", "row " + std::to_string(i) + " lacks star slot " + std::to_string(k));
    }
  }
}

void MissionSelection::unlockLevels(int num) {
  // A counter beyond the buttons (bad stored data) opens what there is.
  if (num > static_cast<int>(Buttons.size())) {
    faults_.report(*this, "Buttons", "has " + std::to_string(Buttons.size()) + " buttons for " +
                                         std::to_string(num) + " open levels");
  }
  // Only overlays are removed here and none are put back, so the scene has to start with every
  // card locked.
  for (int i = 0; i < num && i < static_cast<int>(Buttons.size()); ++i) {
    engine::GameObject* button = Buttons[static_cast<std::size_t>(i)];
    engine::GameObject* lock = button ? button->child(0) : nullptr;
    if (lock) lock->setActive(false);
    else faults_.report(*this, "Buttons", "element " + std::to_string(i) + " is missing or has no lock overlay");
  }
}

void MissionSelection::myBtnUpFunctions(int btn) {
  const int mode = progress::get(progress::mode);
  // The stored counters decide here, not unlocking_no. A mode other than 0 and 1 fails both tests,
  // so each of its cards answers as locked.
  if (progress::get(progress::unlocking_p_pref) >= btn && mode == 0) {
    progress::set(progress::Level, btn);
  } else if (progress::get(progress::unlocking_c_pref) >= btn && mode == 1) {
    // Turns the card number into the number that runs across modes: card 3 of mode 1 gives 3 + 11
    // - 1 = 13.
    progress::set(progress::Level, btn + progress::data::firstLevelOfMode(1) - 1);
  } else {
    answerLocked(btn);
    return;
  }
  // Saved before the scene is asked for, so the chosen level is written out, along with a counter
  // that start() may have seeded.
  engine::Prefs::save();
  flow::screen::playOnMainCamera(*this, faults_, clickSound, "clickSound");
  flow::screen::show(*this, faults_, loadingImage, "loadingImage", true);
  engine::SceneManager::instance().loadScene("GamePlay");
  engine::Log::debug("Button---Level_No." + std::to_string(btn));
}

void MissionSelection::BackButton_OnClickListener() {
  flow::screen::show(*this, faults_, loadingImage, "loadingImage", true);
  engine::SceneManager::instance().loadScene("TrainSelection");
}

}  // namespace menus
