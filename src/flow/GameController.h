#pragma once
// The gameplay controller, on the object named "GameController": level-start dialogs, pause
// and resume, leaving or restarting, the coin display, the next-station message, the horn,
// and both ends of a level. An outcome hides the driving interface, waits, writes "LevelEnd"
// and loads "LevelEnd". Every call starts its own wait, but only one outcome is recorded: the
// one due first on the game clock (of two due at the same moment, the earlier call), also when
// both come due in the same frame or were called while paused, and never one after the
// countdown recorded a time-out.
//
// Other components call it directly or send it the named messages "LevelCompleted",
// "LevelFailed" and "NextObjective_Message_Display".
#include <vector>

#include "driving/Camera_Views.h"
#include "engine/core/SceneFault.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/LevelEvents.h"

namespace flow {

class GameController : public engine::Component, public level::LevelEvents {
 public:
  engine::GameObject* MainCanves = nullptr;
  engine::GameObject* PauseDialogue = nullptr;
  engine::GameObject* ObjectiveDialouge = nullptr;  // child 0 -> child 1: message label; child 1 hidden by the message
  engine::GameObject* FailDialouge = nullptr;       // child 0 -> child 2: cause label
  engine::GameObject* Toturial = nullptr;
  engine::GameObject* Timeee = nullptr;  // carries the Timer
  engine::GameObject* camraswitcher = nullptr;

 private:
  driving::Camera_Views* Current_Bus = nullptr;

 public:
  std::vector<engine::GameObject*> Cams_view;
  engine::AudioSource* GameSound = nullptr;  // background sound, stopped while paused
  engine::AudioClip* ClickSound = nullptr;
  engine::AudioClip* music = nullptr;
  // Played once, on the first outcome, over the music fading out (scene data; may be empty).
  engine::AudioClip* completeSting = nullptr;
  engine::AudioClip* failedSting = nullptr;
  engine::GameObject* Help_Dialogue_ = nullptr;
  engine::GameObject* GeneralCanvas = nullptr;
  engine::GameObject* Ui_canvas = nullptr;  // driving controls
  std::vector<engine::GameObject*> Ui_canvas_items;  // entries may be empty

 private:
  engine::GameObject* Engine = nullptr;                // first object tagged "car": its source is the engine sound
  engine::AudioSource* self_audiosource = nullptr;     // clicks and the horn
  bool horn_sound_bool = true;                         // the horn may sound
  bool stingPlayed_ = false;                           // the outcome's sting has sounded
  void playSting(engine::AudioClip* sting);

 public:
  engine::Text* currencyText = nullptr;

 private:
  bool firsttime = false;

 public:
  engine::Slider* slider = nullptr;  // the throttle

  void updateCurrency();
  void TutorialCancel_Button_Click();
  void ObjectiveDialogueOk_Button_Click();
  void Help_Dialogue() override {}
  void Help_Ok_Button_Click() {}
  void PauseBtn();
  void ResumeBtn();
  void HomeBtn();
  void RestartBtn();
  void NextObjective_Message_Display() override;
  void LevelCompleted() override;  // 4 s, then "complete"
  void LevelCompleted_OilTrain(); // "complete" at once
  void LevelFailed() override;     // 2 s, then "GameOver"
  void LevelFailed_Accident();    // accident text, 2 s, then "GameOver"
  void PlayMusic();  // on the AudioSource of the first active object tagged "MainCamera"
  void Play_horn_sound(engine::AudioClip* audio);
  void Manage_Ui_Canvas_Items(bool val) override;
  void showDrivingCanvas() override { show(Ui_canvas, true); }
  void brakeButtonClick();
  // The cause of the next LevelFailed() (a progress::kCause word): road vehicles and the water
  // name theirs by this message first; without one a failure is a missed station.
  void FailureCause(std::string cause);
  // The level's report for the result screen (progress::LevelEndCause and the rest): written
  // as the level ends, by the outcome here or by the countdown's time-out.
  void writeLevelReport();

  // Run-time state, read by tests and diagnostics.
  engine::GameObject* engineCar() const { return Engine; }
  engine::AudioSource* selfAudioSource() const { return self_audiosource; }
  bool hornReady() const { return horn_sound_bool; }
  bool firstTime() const { return firsttime; }

  void start() override;
  // Pauses the level when the player leaves: the window lost the focus or was minimised, or
  // the pad in use went away (the PauseWhenAway setting, on by default).
  void update() override;

  static void reflect(engine::TypeBuilder<GameController>& t) {
    using G = GameController;
    t.field("MainCanves", &G::MainCanves, {.required = true})
        .field("PauseDialogue", &G::PauseDialogue, {.required = true})
        .field("ObjectiveDialouge", &G::ObjectiveDialouge, {.required = true})
        .field("FailDialouge", &G::FailDialouge, {.required = true})
        .field("Toturial", &G::Toturial, {.required = true})
        .field("Timeee", &G::Timeee, {.required = true})
        .field("camraswitcher", &G::camraswitcher)
        .field("Cams_view", &G::Cams_view)
        .field("GameSound", &G::GameSound, {.required = true})
        .field("ClickSound", &G::ClickSound, {.required = true})
        .field("music", &G::music, {.required = true})
        .field("completeSting", &G::completeSting)
        .field("failedSting", &G::failedSting)
        .field("Help_Dialogue_", &G::Help_Dialogue_)
        .field("GeneralCanvas", &G::GeneralCanvas, {.required = true})
        .field("Ui_canvas", &G::Ui_canvas, {.required = true})
        .field("Ui_canvas_items", &G::Ui_canvas_items, {.required = true})
        .field("currencyText", &G::currencyText, {.required = true})
        .field("slider", &G::slider, {.required = true})
        .method("updateCurrency", &G::updateCurrency)
        .method("TutorialCancel_Button_Click", &G::TutorialCancel_Button_Click)
        .method("ObjectiveDialogueOk_Button_Click", &G::ObjectiveDialogueOk_Button_Click)
        .method("Help_Dialogue", &G::Help_Dialogue)
        .method("Help_Ok_Button_Click", &G::Help_Ok_Button_Click)
        .method("PauseBtn", &G::PauseBtn)
        .method("ResumeBtn", &G::ResumeBtn)
        .method("HomeBtn", &G::HomeBtn)
        .method("RestartBtn", &G::RestartBtn)
        .method("NextObjective_Message_Display", &G::NextObjective_Message_Display)
        .method("LevelCompleted", &G::LevelCompleted)
        .method("LevelCompleted_OilTrain", &G::LevelCompleted_OilTrain)
        .method("LevelFailed", &G::LevelFailed)
        .method("LevelFailed_Accident", &G::LevelFailed_Accident)
        .method("PlayMusic", &G::PlayMusic)
        .method("Play_horn_sound", &G::Play_horn_sound)
        .method("Manage_Ui_Canvas_Items", &G::Manage_Ui_Canvas_Items)
        .method("brakeButtonClick", &G::brakeButtonClick)
        .method("FailureCause", &G::FailureCause);
  }

 private:
  engine::FaultOnce faults_;
  // The outcome due first so far: its due time on the scaled clock and its call number.
  struct Claim {
    double due = 0;  // [s]
    int call = 0;
    std::string cause;  // a progress::kCause word, "" for a completion
  };
  std::string pendingCause_;  // FailureCause() before the next LevelFailed()
  float coinsAtStart_ = 0.0f;
  Claim first_{};
  int calls_ = 0;       // outcome calls so far, numbering them from 1
  bool finished_ = false;
  int claim(double delay, const std::string& cause = "");  // the call's number
  void settle(int call, const char* levelEnd);

  engine::Routine Delay_for_Message();
  engine::Routine Delay(int call);
  engine::Routine LevelCompleteDelay(int call);
  engine::Routine delay_for_hor_sound(float time);
  void click();
  void show(engine::GameObject* o, bool on);  // nothing for a missing object
  void hideDrivingInterface();
  void finish(const char* levelEnd);
  void setEngineSound(bool on);
  void setTimer(bool on);
  engine::Text* labelAt(engine::GameObject* dialog, const char* field, int grandchild);
};

}  // namespace flow
