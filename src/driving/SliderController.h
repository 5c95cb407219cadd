#pragma once
// The throttle: smooths the slider value, writes the speed of every car of the active train,
// plays the brake sound once when the throttle is pulled back to 0 while the train still
// rolls, and keeps the speed, speed-limit and experience labels up to date from the lead car
// (child 0 of the train root).
//
// Brake sound: armed on the first frame; spent when it plays; armed again once the lead car
// is faster than 3 with the throttle open.
#include <vector>

#include "driving/Camera_Views.h"
#include "engine/core/SceneFault.h"
#include "driving/WayPath.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace driving {

class SliderController : public engine::Component {
 public:
  float SliderValue = 0.0f;  // smoothed throttle, slider units
  engine::Slider* SliderObject = nullptr;
  std::vector<Camera_Views*> AllTrain;  // every selectable train root

 private:
  engine::GameObject* CurrentActiveTrain = nullptr;
  float Current_Speed = 0.0f;  // world units per [s] at throttle 1
  int distance_travelled = 0;  // counter steps
  float value_in_hand = 0.0f;  // last wait factor of Distance_, slider units
  bool distance_bool = true;   // no distance wait running

 public:
  engine::Text* Distance_traveled_text = nullptr;
  engine::AudioClip* brake = nullptr;

 private:
  bool active = false;  // brake sound armed

 public:
  engine::Text* speed = nullptr;       // displayed speed
  engine::Text* limitspeed = nullptr;  // displayed speed limit
  engine::Text* xp = nullptr;          // lead car's experience

  // Sets every car's speed to SliderValue x the train's speed at throttle 1.
  void ActiveTrain();
  // One step of the distance counter: at most one wait runs at a time.
  void Distance_();

  // Run-time state, read by tests and diagnostics.
  engine::GameObject* currentActiveTrain() const { return CurrentActiveTrain; }
  int distanceTravelled() const { return distance_travelled; }
  bool brakeArmed() const { return active; }
  bool distanceIdle() const { return distance_bool; }

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<SliderController>& t) {
    t.field("SliderValue", &SliderController::SliderValue)
        .field("SliderObject", &SliderController::SliderObject, {.required = true})
        .field("AllTrain", &SliderController::AllTrain, {.required = true, .minCount = 1})
        .field("Distance_traveled_text", &SliderController::Distance_traveled_text)
        .field("brake", &SliderController::brake, {.required = true})
        .field("speed", &SliderController::speed, {.required = true})
        .field("limitspeed", &SliderController::limitspeed, {.required = true})
        .field("xp", &SliderController::xp, {.required = true})
        .method("ActiveTrain", &SliderController::ActiveTrain)
        .method("Distance_", &SliderController::Distance_);
  }

 private:
  engine::FaultOnce faults_;
  engine::Routine distance_check(float time);
  WayPath* leadCar();
  void playBrake(WayPath& lead);
  void showLabels(const WayPath& lead);
};

}  // namespace driving
