#pragma once
// A player that drives the gameplay scene: it reads only what a player sees (the train, the
// track, the current station's marker, the speedometer and the limit, the buttons on screen)
// and acts only through the throttle slider and the buttons. Off until engaged by
// `nextstop --autopilot` or the P key / the pad's left shoulder (the autopilot action, as
// bound); its badge says so on screen while it drives.
//
// Driving: cruise just under the shown limit; everything ahead that asks for a lower speed is
// a Hazard ("at most this speed, this far ahead"), collected from the hazard providers of
// AutopilotHazards.h. With the throttle at 0 the train slows by a fixed 0.2 world units per [s]
// for every unit it runs, so the speed allowed now is the hazard's speed plus 0.2 x its
// distance. Inside a station zone the throttle goes to 0 and the autopilot waits for the
// hand-over; it opens the doors when the button shows and answers the level-start dialogs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"
#include "drivers/AutopilotView.h"

namespace driving {
class SliderController;
}
namespace level {
class LevelObjectivesManager;
}

namespace flow {
class GameController;
}

namespace drivers {


class Autopilot : public engine::Component {
 public:
  static constexpr float kBrakeRate = 0.2f;      // speed lost per unit run at throttle 0, per [s]
  static constexpr float kLimitMargin = 0.6f;    // shown units kept under the limit
  static constexpr float kCreepSpeed = 1.0f;     // world units per [s] when reaching a stop

  bool engaged = false;
  engine::GameObject* badge = nullptr;  // optional: shown while it drives ("AUTOPILOT")

  void engage(bool on) { engaged = on; }
  // Engages every autopilot of the running scene (the headless --autopilot flag, once per scene load).
  static void engageAll();
  // Engages each autopilot of the running scene the first time it is seen, so that the P key
  // can still take over (the windowed --autopilot flag, once per scene load).
  static void engageAllOnce();

  // What it decided in its last frame, for tests and the development view.
  float wantedSpeed() const { return wanted_; }  // world units per [s]
  float throttleSet() const { return throttle_; }

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<Autopilot>& t) {
    t.field("engaged", &Autopilot::engaged).field("badge", &Autopilot::badge).method("engage", &Autopilot::engage);
  }

 private:
  level::LevelObjectivesManager* levels_ = nullptr;
  driving::SliderController* throttle_controller_ = nullptr;
  flow::GameController* game_ = nullptr;
  TrackReader track_;
  int leadHint_ = -1;  // the lead car's last track segment
  bool offered_ = false;  // engageAllOnce has engaged this one
  float wanted_ = 0.0f;
  float throttle_ = 0.0f;

  bool answerDialogs();
  void openDoorsWhenOffered();
  bool see(AutopilotView& view);
  float throttleFor(const AutopilotView& view, const std::vector<Hazard>& hazards, bool& stopNow);
};

}  // namespace drivers
