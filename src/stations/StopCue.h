#pragma once
// Driving cues that need no eyes, each switched in the Sound settings:
//   a rising tone, looped, while the lead car is inside the current station's zone and slow
//   enough for the stop to take it (moving, below LevelObjectives::kStopSpeed);
//   a warning beep every `beepInterval` while the displayed speed is above the limit.
// Both fall quiet while the game is paused. The zone is the station object's box, as the
// stopping-point bar measures it (StationHud).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace level {
class LevelObjectivesManager;
}

namespace stations {


class StopCue : public engine::Component {
 public:
  level::LevelObjectivesManager* levels_manager = nullptr;
  engine::AudioSource* toneSource = nullptr;  // plays `tone` looped
  engine::AudioSource* beepSource = nullptr;  // plays `beep` as one-shots
  engine::AudioClip* tone = nullptr;
  engine::AudioClip* beep = nullptr;
  float beepInterval = 0.6f;  // [s] of unscaled time between beeps

  void update() override;
  void onDisable() override;

  bool toneOn() const { return toneOn_; }
  int beeps() const { return beeps_; }  // since the level began

  static void reflect(engine::TypeBuilder<StopCue>& t) {
    t.field("levels_manager", &StopCue::levels_manager, engine::rules::required())
        .field("toneSource", &StopCue::toneSource, engine::rules::required())
        .field("beepSource", &StopCue::beepSource, engine::rules::required())
        .field("tone", &StopCue::tone, engine::rules::required())
        .field("beep", &StopCue::beep, engine::rules::required())
        .field("beepInterval", &StopCue::beepInterval, engine::rules::range(0.1, 5));
  }

 private:
  bool toneOn_ = false;
  int beeps_ = 0;
  float untilBeep_ = 0.0f;  // [s]

  void setTone(bool on);
};

}  // namespace stations
