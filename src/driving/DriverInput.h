#pragma once
// Keyboard and gamepad driving. Every action goes through the same widgets a finger uses: the
// throttle moves by Slider::setValue, the other actions click their Button, so gameplay code
// cannot tell a key from a tap, and a hidden or disabled widget ignores its key as well.
//
//   Up / W, right trigger, d-pad up      throttle one step up (repeats while held)
//   Down / S, left trigger, d-pad down   throttle one step down (repeats while held)
//   Space, pad B                         brake button
//   H, pad X                             horn button
//   C, pad Y                             camera button
//   Escape, pad Start                    resume when the pause dialog shows, else pause
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace driving {

class DriverInput : public engine::Component {
 public:
  engine::Slider* throttle = nullptr;
  engine::Button* brakeButton = nullptr;
  engine::Button* hornButton = nullptr;
  engine::Button* cameraButton = nullptr;
  engine::Button* pauseButton = nullptr;
  engine::Button* resumeButton = nullptr;
  float throttleStep = 0.1f;      // slider units per step
  float repeatDelay = 0.35f;      // held this long before steps repeat, unscaled [s]
  float repeatInterval = 0.1f;    // between repeated steps, unscaled [s]
  float triggerThreshold = 0.5f;  // a trigger pulled past this counts as held, [0, 1]

  void update() override;

  static void reflect(engine::TypeBuilder<DriverInput>& t) {
    t.field("throttle", &DriverInput::throttle, {.required = true})
        .field("brakeButton", &DriverInput::brakeButton, {.required = true})
        .field("hornButton", &DriverInput::hornButton, {.required = true})
        .field("cameraButton", &DriverInput::cameraButton, {.required = true})
        .field("pauseButton", &DriverInput::pauseButton, {.required = true})
        .field("resumeButton", &DriverInput::resumeButton, {.required = true})
        .field("throttleStep", &DriverInput::throttleStep, {.min = 0, .max = 1})
        .field("repeatDelay", &DriverInput::repeatDelay, {.min = 0})
        .field("repeatInterval", &DriverInput::repeatInterval, {.min = 0.01})
        .field("triggerThreshold", &DriverInput::triggerThreshold, {.min = 0, .max = 1});
  }

 private:
  int heldDirection_ = 0;    // -1 down, 0 none, 1 up
  float untilRepeat_ = 0.0f;  // unscaled [s] to the next repeated step

  int throttleDirection() const;
  void driveThrottle();
  void stepThrottle(int direction);
  void pressButtons();
};

}  // namespace driving
