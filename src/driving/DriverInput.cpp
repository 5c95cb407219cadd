/*
 * Turns keys and pad input into throttle steps and button clicks, once per update. driveThrottle
 * steps at once when the held direction changes, then repeats after a delay; heldDirection_ and
 * untilRepeat_ carry that state between frames. pressButtons reacts only to new presses.
 */
#include "driving/DriverInput.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace driving {

using engine::Input;
using engine::Key;
using engine::PadButton;

// Opposite inputs cancel out: Up with S gives 0.
int DriverInput::throttleDirection() const {
  const Input& in = Input::instance();
  const bool up = in.key(Key::Up) || in.key(Key::W) || in.pad(PadButton::DpadUp) ||
                  (in.padConnected() && in.rightTrigger() > triggerThreshold);
  const bool down = in.key(Key::Down) || in.key(Key::S) || in.pad(PadButton::DpadDown) ||
                    (in.padConnected() && in.leftTrigger() > triggerThreshold);
  return (up ? 1 : 0) - (down ? 1 : 0);
}

void DriverInput::stepThrottle(int direction) {
  if (!throttle || !throttle->isActiveAndEnabled() || !throttle->interactable) return;
  // Snap to whole steps so repeated steps land exactly on 0 and on the maximum.
  const float steps = std::round(throttle->value() / throttleStep) + static_cast<float>(direction);
  // With a step of 0.1, stepping up from 0.34 rounds to 3 steps, adds one and sets 0.4.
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
  // An interval of 0 would keep the loop below from ending.
  if (dir == 0 || repeatInterval <= 0.0f) return;
  // Unscaled: the throttle answers the same at any time scale.
  untilRepeat_ -= engine::Time::unscaledDeltaTime();
  // Catches up after a long frame: at -0.25 with an interval of 0.1 it steps three times and
  // leaves 0.05.
  while (untilRepeat_ <= 0.0f) {
    stepThrottle(dir);
    untilRepeat_ += repeatInterval;
  }
}

void DriverInput::pressButtons() {
  const Input& in = Input::instance();
  const auto click = [](engine::Button* b) { return b != nullptr && b->click(); };
  if (in.keyDown(Key::Space) || in.padDown(PadButton::B)) click(brakeButton);
  if (in.keyDown(Key::H) || in.padDown(PadButton::X)) click(hornButton);
  if (in.keyDown(Key::C) || in.padDown(PadButton::Y)) click(cameraButton);
  if (in.keyDown(Key::Escape) || in.padDown(PadButton::Start)) {
    // Pause is tried only if resume took no click, so one press cannot do both.
    if (!click(resumeButton)) click(pauseButton);
  }
}

void DriverInput::update() {
  driveThrottle();
  pressButtons();
}

}  // namespace driving
