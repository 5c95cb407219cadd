#pragma once
// Keyboard and gamepad driving, through the engine's action bindings. Every action goes through
// the same widgets a finger uses: the throttle moves by Slider::setValue, the other actions
// click their Button, so gameplay code cannot tell a key from a tap, and a hidden or disabled
// widget ignores its key as well. The default bindings:
//
//   Up / W, right trigger, d-pad up      throttle one step up (repeats while held)
//   Down / S, left trigger, d-pad down   throttle one step down (repeats while held)
//   Space, pad B                         brake button
//   H, pad X                             horn button
//   C, pad Y                             camera button
//   O, pad right shoulder                open-doors button (while it shows)
//   Escape, pad Start                    resume when the pause dialog shows, else pause
//
// A pad axis bound to the throttle lever sets the slider absolutely (half travel, half
// throttle) once it leaves the dead zone; the step keys work alongside it.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace drivers {

class DriverInput : public engine::Component {
 public:
  engine::Slider* throttle = nullptr;
  engine::Button* brakeButton = nullptr;
  engine::Button* hornButton = nullptr;
  engine::Button* cameraButton = nullptr;
  engine::Button* pauseButton = nullptr;
  engine::Button* resumeButton = nullptr;
  engine::Button* doorButton = nullptr;  // optional: the station's open-doors button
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
        .field("doorButton", &DriverInput::doorButton)
        .field("throttleStep", &DriverInput::throttleStep, {.min = 0, .max = 1})
        .field("repeatDelay", &DriverInput::repeatDelay, {.min = 0})
        .field("repeatInterval", &DriverInput::repeatInterval, {.min = 0.01})
        .field("triggerThreshold", &DriverInput::triggerThreshold, {.min = 0, .max = 1});
  }

 private:
  static constexpr float kLeverStill = 0.005f;  // lever moves smaller than this are noise, [0, 1]
  int heldDirection_ = 0;    // -1 down, 0 none, 1 up
  float untilRepeat_ = 0.0f;  // unscaled [s] to the next repeated step
  bool leverOut_ = false;     // the lever was outside its dead zone last frame
  float leverValue_ = 0.0f;   // what it last wrote, [0, 1] of the slider's range

  static bool usable(const engine::Slider* s);
  void driveLever();
  int throttleDirection() const;
  void driveThrottle();
  void stepThrottle(int direction);
  void pressButtons();
};

}  // namespace drivers
