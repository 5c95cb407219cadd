/*
 * Moves the train by working out its offset from the elapsed time on every frame, rather than
 * adding up steps.
 */
#include "menus/PassingTrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace menus {

void PassingTrain::start() {
  home_ = gameObject().localPosition();
  clock_ = 0.0;
  gameObject().setLocalPosition(home_ + engine::Vec3(0, 0, offsetAt(0.0)));
}

float PassingTrain::offsetAt(double t) const {
  // The period is never shorter than a pass, so a run is not cut off halfway.
  const double every = std::max(double(everySeconds), double(passSeconds));
  const double since = t - double(firstAfter);
  if (since < 0.0) return from;
  // With the defaults, t = 30 gives since = 28 and phase = 3, a third of the pass: -300 + 600 / 3
  // = -100.
  const double phase = std::fmod(since, every);
  if (phase >= passSeconds) return from;
  return from + (to - from) * float(phase / passSeconds);
}

void PassingTrain::update() {
  clock_ += engine::Time::unscaledDeltaTime();
  gameObject().setLocalPosition(home_ + engine::Vec3(0, 0, offsetAt(clock_)));
}

}  // namespace menus
