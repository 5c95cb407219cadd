/*
 * Turns the throttle slider into train speed. Each frame update() lets SliderValue trail the
 * slider, scales it by the speed of the train that start() picked, and then reads the lead car for
 * the brake sound and the labels. Distance_() is separate: it runs a timed counter whose pace
 * depends on the slider.
 */
#include "driving/SliderController.h"

#include <algorithm>
#include <string>

#include "driving/Train.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "progress/GameData.h"

namespace driving {

namespace {
constexpr float kSmoothing = 0.2f;       // fraction of the gap closed per [s]
constexpr float kRearmSpeed = 3.0f;      // world units per [s]
constexpr float kDistanceMargin = 0.1f;  // slider units
constexpr float kDistanceWait = 6.0f;    // [s] per slider unit of the margin
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void SliderController::start() {
  // The last active entry wins.
  for (Camera_Views* t : AllTrain) {
    if (t && t->gameObject().activeInHierarchy()) {
      CurrentActiveTrain = &t->gameObject();
      Current_Speed = t->TrainSpeed;
    }
  }
  // `active` means that the brake sound is armed.
  active = true;
}

WayPath* SliderController::leadCar() { return train::lead(CurrentActiveTrain); }

void SliderController::ActiveTrain() { train::setSpeed(CurrentActiveTrain, SliderValue * Current_Speed); }

// A missing reference is the scene's fault, reported by its field rule when it loads.
void SliderController::update() {
  if (!SliderObject) return;
  const float v = SliderObject->value();
  // A frame of 0.02 s closes 0.004 of the gap. The clamp keeps a frame longer than 5 s from
  // overshooting the slider.
  const float t = std::clamp(kSmoothing * engine::Time::deltaTime(), 0.0f, 1.0f);
  SliderValue += (v - SliderValue) * t;

  if (!CurrentActiveTrain) {
    faults_.report(*this, "AllTrain", "has no active train; there is nothing to drive");
    return;
  }
  ActiveTrain();
  WayPath* lead = leadCar();
  if (!lead) {
    faults_.report(*this, "AllTrain", "the lead car of " + CurrentActiveTrain->path() + " has no WayPath");
    return;
  }
  // The slider is at zero but the smoothed value still trails behind it. playBrake() disarms the
  // sound, so it plays once per stop; the next line arms it again only when the lead car is faster
  // than kRearmSpeed with the slider off zero.
  if (v == 0.0f && SliderValue != 0.0f && active) playBrake(*lead);
  if (lead->speed > kRearmSpeed && v != 0.0f) active = true;
  showLabels(*lead);
}

void SliderController::playBrake(WayPath& lead) {
  auto* source = lead.gameObject().getComponent<engine::AudioSource>();
  if (source) source->playOneShot(brake);
  else faults_.report(*this, "brake", "the lead car " + lead.gameObject().path() + " has no AudioSource");
  // Cleared even without an AudioSource, so the attempt is not repeated every frame.
  active = false;
}

void SliderController::showLabels(const WayPath& lead) {
  // Multiply in float: 0.3 x 15 must stay the half 4.5 that rounds to even.
  const float shownSpeed = lead.speed * progress::data::kDisplayFactor;
  const int displayed = engine::roundHalfEven(shownSpeed);
  const int limit = engine::roundHalfEven(lead.speedLimit);
  if (speed) {
    speed->text = std::to_string(displayed);
    // Compares the rounded numbers, so the colour agrees with what the labels show: 60.4 against a
    // limit of 60 reads 60 and stays white.
    speed->color = displayed > limit ? kRed : kWhite;
  }
  if (limitspeed) limitspeed->text = std::to_string(limit);
  if (xp) xp->text = std::to_string(lead.xp);
}

void SliderController::Distance_() {
  if (!SliderObject) return;
  const float v = SliderObject->value();
  // A higher throttle means a shorter wait: with a maximum of 1, a slider at 0.6 leaves 0.5 and
  // waits 3 s, while full throttle leaves 0.1 and waits 0.6 s.
  value_in_hand = SliderObject->maxValue + kDistanceMargin - v;
  if (distance_bool && v > kDistanceMargin) {
    startRoutine(distance_check(value_in_hand * kDistanceWait));
    // Blocks further calls until distance_check() sets it again, so one wait runs at a time.
    distance_bool = false;
  }
}

// The wait is fixed when the routine starts; moving the slider meanwhile does not change it.
engine::Routine SliderController::distance_check(float time) {
  auto w = wait(time);
  co_await w;
  ++distance_travelled;
  if (Distance_traveled_text) Distance_traveled_text->text = std::to_string(distance_travelled);
  distance_bool = true;
}

}  // namespace driving
