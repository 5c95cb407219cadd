#include "drivers/DriverInput.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace drivers {

using engine::Action;
using engine::Input;

namespace {
const engine::ActionMap& actions() { return engine::Engine::current().bindings(); }
}  // namespace

int DriverInput::throttleDirection() const {
  const Input& in = Input::instance();
  const bool up = actions().held(Action::ThrottleUp, in, triggerThreshold);
  const bool down = actions().held(Action::ThrottleDown, in, triggerThreshold);
  return (up ? 1 : 0) - (down ? 1 : 0);
}

bool DriverInput::usable(const engine::Slider* s) { return s && s->isActiveAndEnabled() && s->interactable; }

void DriverInput::driveLever() {
  float v = 0.0f;
  if (!actions().lever(Action::Throttle, Input::instance(), v)) {
    leverOut_ = false;
    return;
  }
  // Absolute: the lever's travel is the slider's. At rest in the dead zone it writes nothing, so
  // the step keys keep working; coming back into it is the lever pulled back to zero.
  const bool out = v > actions().deadZone();
  if (!out) {
    if (leverOut_ && usable(throttle)) throttle->setValue(throttle->minValue);
    leverOut_ = false;
    return;
  }
  if (leverOut_ && std::fabs(v - leverValue_) < kLeverStill) return;  // held still: a key may step it
  leverOut_ = true;
  leverValue_ = v;
  if (usable(throttle)) throttle->setValue(throttle->minValue + v * (throttle->maxValue - throttle->minValue));
}

void DriverInput::stepThrottle(int direction) {
  if (!usable(throttle)) return;
  // Snap to whole steps so repeated steps land exactly on 0 and on the maximum.
  const float steps = std::round(throttle->value() / throttleStep) + static_cast<float>(direction);
  throttle->setValue(steps * throttleStep);
}

void DriverInput::driveThrottle() {
  // A throttle the player focused with the arrows is stepped by the event system already.
  const int dir = engine::Engine::current().events().focusedSlider() == throttle && throttle ? 0 : throttleDirection();
  if (dir != heldDirection_) {
    heldDirection_ = dir;
    untilRepeat_ = repeatDelay;
    if (dir != 0) stepThrottle(dir);
    return;
  }
  if (dir == 0 || repeatInterval <= 0.0f) return;
  // Unscaled: the throttle answers the same at any time scale.
  untilRepeat_ -= engine::Time::unscaledDeltaTime();
  while (untilRepeat_ <= 0.0f) {
    stepThrottle(dir);
    untilRepeat_ += repeatInterval;
  }
}

void DriverInput::pressButtons() {
  const Input& in = Input::instance();
  const auto click = [](engine::Button* b) { return b != nullptr && b->click(); };
  if (actions().down(Action::Brake, in)) click(brakeButton);
  if (actions().down(Action::Horn, in)) click(hornButton);
  if (actions().down(Action::Camera, in)) click(cameraButton);
  if (actions().down(Action::OpenDoors, in)) click(doorButton);
  if (actions().down(Action::Pause, in)) {
    if (!click(resumeButton)) click(pauseButton);
  }
}

void DriverInput::update() {
  driveLever();
  driveThrottle();
  pressButtons();
}

}  // namespace drivers
