#pragma once
// The level screen: the ten levels of the chosen mode, each level above the mode's unlock
// counter under its lock overlay (the button's first child). A press on an open level stores
// "Level" (the button's number, plus 10 in mode 1) and starts "GamePlay"; a press on a locked
// one plays the locked sound, shakes the card (its Shake, when it has one) and says for a few
// seconds which level opens it. Each open level's card shows the best grade it was finished
// with, and "WATCH BEST RUN" when the best run of that level is kept.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace menus {

class MissionSelection : public engine::Component {
 public:
  engine::GameObject* loadingImage = nullptr;
  engine::AudioClip* clickSound = nullptr;
  engine::AudioClip* lockedSound = nullptr;  // a locked level pressed; may be empty
  std::vector<engine::GameObject*> Buttons;  // element i is level button i + 1
  int unlocking_no = 0;                      // open levels of the mode, as read on the first frame
  engine::GameObject* BackButton = nullptr;
  // Optional: element i is level button i + 1's row of three star slots, each slot's first
  // child the earned star (hidden). An open level shows its row with its best grade; a locked
  // one hides it.
  std::vector<engine::GameObject*> StarRows;
  // Optional: element i is level button i + 1's "WATCH BEST RUN" button, shown on an open level
  // whose best run is kept.
  std::vector<engine::GameObject*> WatchButtons;
  // Optional: a panel whose Text (itself or a child) says what opens a locked level; hidden
  // until a locked card is pressed.
  engine::GameObject* lockedNote = nullptr;

  static constexpr float kNoteSeconds = 3.0f;  // [s] the note stays up after a press

  void start() override;
  void update() override;
  void myBtnUpFunctions(int btn);
  void BackButton_OnClickListener();
  void watchBestRun(int btn);  // plays level button btn's kept best run

  static void reflect(engine::TypeBuilder<MissionSelection>& t) {
    using M = MissionSelection;
    t.field("loadingImage", &M::loadingImage, engine::rules::required())
        .field("clickSound", &M::clickSound, engine::rules::required())
        .field("lockedSound", &M::lockedSound)
        .field("Buttons", &M::Buttons, engine::rules::atLeast(1))
        .field("unlocking_no", &M::unlocking_no, engine::rules::range(0))
        .field("BackButton", &M::BackButton, engine::rules::required())
        .field("StarRows", &M::StarRows)
        .field("WatchButtons", &M::WatchButtons)
        .field("lockedNote", &M::lockedNote)
        .method("myBtnUpFunctions", &M::myBtnUpFunctions)
        .method("BackButton_OnClickListener", &M::BackButton_OnClickListener)
        .method("watchBestRun", &M::watchBestRun);
  }

 private:
  engine::FaultOnce faults_;
  void unlockLevels(int num);
  void showModeCards(int mode);
  void showStars(int mode);
  void showBestRuns(int mode);
  void answerLocked(int btn);
  float noteLeft_ = 0.0f;  // [s] unscaled, until the locked note goes
};

}  // namespace menus
