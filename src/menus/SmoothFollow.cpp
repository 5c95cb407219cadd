/*
 * Moves the object one damped step toward its target each frame, carrying the velocity over so
 * that motion stays continuous.
 */
#include "menus/SmoothFollow.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace menus {

engine::Vec3 SmoothFollow::smoothDamp(const engine::Vec3& current, const engine::Vec3& target, engine::Vec3& velocity,
                                      float smoothTime, float dt) {
  // The floor keeps omega finite when speed is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vec3 change = current - target;
  const engine::Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}

void SmoothFollow::lateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (!target || dt <= 0.0f) return;
  // Above the floor, x is 2 / speed: speed 10 gives 0.2 at any frame rate.
  gameObject().setPosition(smoothDamp(gameObject().position(), target->position(), velocity_, speed * dt, dt));
}

}  // namespace menus
