#pragma once
// The Controls section of the settings: one row per action with its keyboard and gamepad
// bindings. Choosing a row waits for the new key, pad button or axis (Escape, the pad's Back or
// a pointer press cancels); a press another action in the same group already uses opens the conflict
// box ("Already used by Horn") with Swap / Cancel. The dead-zone slider sets how far a lever
// moves before it counts. Everything is kept in the store at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/input/Bindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace menus {

class ControlsPanel : public engine::Component {
 public:
  std::vector<std::string> actions;       // action names ("Brake"), one per row
  std::vector<engine::Button*> rows;      // the row of each action
  std::vector<engine::Text*> keyTexts;    // its keyboard bindings
  std::vector<engine::Text*> padTexts;    // its gamepad bindings
  engine::GameObject* dialog = nullptr;   // the modal layer holding the prompt and the conflict box
  engine::GameObject* prompt = nullptr;   // "press the new key"
  engine::Text* promptText = nullptr;
  engine::GameObject* conflict = nullptr;  // "Already used by ..." with Swap / Cancel
  engine::Text* conflictText = nullptr;
  engine::Button* swapButton = nullptr;
  engine::Slider* deadZone = nullptr;      // [0, 0.9] of a lever's travel
  engine::Text* deadZoneText = nullptr;
  int rowsPerColumn = 8;  // rows run down the columns: left / right moves this many

  void onEnable() override;
  void onDisable() override;
  void update() override;

  void Rebind(std::string action);  // a row's click: wait for the new press
  void Swap();                      // the conflict box: take it, hand the old binding over
  void Cancel();                    // the conflict box: keep both as they were
  void SetDeadZone(float value);    // the slider's change
  void ResetBindings();             // every action back to its default
  void Refresh();                   // the rows and the slider show the bindings

  void check(const engine::FaultSink& fault) const;

  static void reflect(engine::TypeBuilder<ControlsPanel>& t) {
    t.field("actions", &ControlsPanel::actions, engine::rules::atLeast(1))
        .field("rows", &ControlsPanel::rows, engine::rules::atLeast(1))
        .field("keyTexts", &ControlsPanel::keyTexts, engine::rules::atLeast(1))
        .field("padTexts", &ControlsPanel::padTexts, engine::rules::atLeast(1))
        .field("dialog", &ControlsPanel::dialog, engine::rules::required())
        .field("prompt", &ControlsPanel::prompt, engine::rules::required())
        .field("promptText", &ControlsPanel::promptText, engine::rules::required())
        .field("conflict", &ControlsPanel::conflict, engine::rules::required())
        .field("conflictText", &ControlsPanel::conflictText, engine::rules::required())
        .field("swapButton", &ControlsPanel::swapButton)
        .field("deadZone", &ControlsPanel::deadZone)
        .field("deadZoneText", &ControlsPanel::deadZoneText)
        .field("rowsPerColumn", &ControlsPanel::rowsPerColumn, engine::rules::range(1, 64))
        .method("Rebind", &ControlsPanel::Rebind)
        .method("Swap", &ControlsPanel::Swap)
        .method("Cancel", &ControlsPanel::Cancel)
        .method("SetDeadZone", &ControlsPanel::SetDeadZone)
        .method("ResetBindings", &ControlsPanel::ResetBindings)
        .method("Refresh", &ControlsPanel::Refresh);
  }

 private:
  enum class State { Idle, Waiting, Conflict };
  State state_ = State::Idle;
  engine::Action action_ = engine::Action::Brake;  // being rebound
  engine::Action other_ = engine::Action::Count;   // already using the press
  engine::InputBinding candidate_;
  std::size_t row_ = 0;                             // of action_
  bool syncing_ = false;                            // Refresh moving the slider
  int lastRow_ = -1;                                // focused last frame, -1 none
  engine::FaultOnce faults_;

  void close();
  void apply(bool swap);
  int rowOf(const engine::Button* b) const;
  void keepInColumns();
};

}  // namespace menus
