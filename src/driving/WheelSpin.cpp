/*
 * Finds the nearest follower once at start, then adds up the wheel angle from its speed each
 * frame.
 */
#include "driving/WheelSpin.h"

#include <cmath>

#include "engine/core/SceneFault.h"
#include "engine/core/Time.h"

namespace driving {

void WheelSpin::start() {
  for (engine::GameObject* o = &gameObject(); o && !follower_; o = o->parent()) follower_ = o->getComponent<WayPath>();
  if (!follower_) engine::reportSceneFault(*this, "radius", "no path follower on this object or above it");
}

void WheelSpin::update() {
  if (!follower_ || radius <= 0.0f) return;
  constexpr float kDegPerRad = 57.29578f;
  // Speed 4.5 on radius 0.45 is 10 radians, about 573 degrees, per second; fmod keeps the sum
  // small enough for float precision.
  angle_ = std::fmod(angle_ + follower_->speed / radius * kDegPerRad * engine::Time::deltaTime(), 360.0f);
  gameObject().setLocalEulerAngles(engine::Vec3(angle_, 0.0f, 0.0f));
}

}  // namespace driving
