#pragma once
// A station zone: a trigger volume across the track with a visible marker. Zones chain through
// `NextTarget`; the level setup activates the group of the chosen level's first zone.
//
// Every physics step a car stays inside, the zone checks its kind's stop condition:
//   pickup  the car slower than kStopSpeed
//   Drop    the throttle at exactly 0 and the car slower than kStopSpeed
//   None    nothing (a plain checkpoint); the last one needs the throttle at exactly 0
// A qualifying step holds the train, hides the driving view, shows the passengers and starts
// one more hand-over routine (5 s): the first one due activates `NextTarget`, shows the
// driving view and the next-station message, and switches the zone's parent off, which ends
// the other copies and any pending failure. The last zone (`isLatTraget`) stores "xp" and
// "totalxp" and starts the completion routine on every qualifying step instead.
//
// A car leaving the zone fails the level 3 s later, unless the hand-over came first, whether
// or not the train stopped there.
//
// The hold lasts from the first qualifying step until the zone switches off (WayPath::hold:
// the cars stand whatever the throttle writes, wherever it stands in the update order).
// Holding also closes the throttle: the slider is hidden until the hand-over, and the last
// stop completes only with the throttle at exactly 0.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "level/LevelEvents.h"

namespace level {
class LevelObjectivesManager;
}

namespace stations {


class LevelObjectives : public engine::Component {
 public:
  enum class SelectAnimationsss : int { pickup = 0, Drop = 1, None = 2 };

  static constexpr float kStopSpeed = 1.15f;     // world units per [s]
  static constexpr float kStandstill = 0.001f;   // world units per [s]
  static constexpr float kHandOverDelay = 5.0f;  // [s]
  static constexpr float kMissedDelay = 3.0f;    // [s]
  static constexpr float kCompleteDelay = 1.0f;  // [s]

  engine::GameObject* NextTarget = nullptr;  // the next zone or its group; may be empty
  engine::GameObject* PickUpAnim = nullptr;  // passenger group shown during a stop
  bool isLatTraget = false;                  // the level's last stop
  engine::Slider* Slider_Refrence = nullptr;  // the throttle

 private:
  level::LevelEvents* Game_Controller = nullptr;  // the gameplay controller; may be absent
  bool pickupAnim = true;                           // a pickup shows its passengers once

 public:
  int Enum_Vlaue = 0;  // a SelectAnimationsss value; any other does nothing at a stop

 private:
  level::LevelObjectivesManager* levels_manager = nullptr;  // on the root of the zone's hierarchy

 public:
  void DelayForNextTarget_shift(float time);

  // Run-time state, read by tests and diagnostics.
  bool holding() const { return held_ != nullptr; }
  bool pickupPending() const { return pickupAnim; }
  level::LevelObjectivesManager* levelsManager() const { return levels_manager; }

  void start() override;
  void onDisable() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  static void reflect(engine::TypeBuilder<LevelObjectives>& t) {
    using Z = LevelObjectives;
    t.field("NextTarget", &Z::NextTarget)
        .field("PickUpAnim", &Z::PickUpAnim)
        .field("isLatTraget", &Z::isLatTraget)
        .field("Slider_Refrence", &Z::Slider_Refrence, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("Enum_Vlaue", &Z::Enum_Vlaue, {.required = false, .minCount = 0, .min = 0, .max = 2})
        .method("DelayForNextTarget_shift", &Z::DelayForNextTarget_shift);
  }

 private:
  engine::GameObject* held_ = nullptr;  // the train root held since a qualifying step
  engine::FaultOnce faults_;

  void noteFirstContact();
  void stopNone(engine::GameObject& car);
  void stopDrop(engine::GameObject& car, float throttle, float speed);
  void stopPickup(engine::GameObject& car, float speed);
  void holdTrain(engine::GameObject& car);
  void startPassengers();
  void hideDrivingView();
  void finishLevel(engine::GameObject& car);
  float throttle();
  engine::Routine DelayForNextTarget(float time);
  engine::Routine LevelCompleted_CoRoutine();
  engine::Routine Delay_LvelFAil();

 public:
  void setKind(SelectAnimationsss k) { Enum_Vlaue = static_cast<int>(k); }
};

}  // namespace stations
