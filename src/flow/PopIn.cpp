/*
 * Drives a widget's size from its age since it was last enabled, holding it at zero until the
 * delay has passed.
 */
#include "flow/PopIn.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace flow {

void PopIn::onEnable() {
  auto* rt = getComponent<engine::RectTransform>();
  // Measured once only: apply() overwrites sizeDelta, so a later reading could catch a half-grown
  // size.
  if (rt && !measured_) {
    full_ = rt->sizeDelta;
    measured_ = true;
  }
  age_ = 0.0f;
  apply();
}

void PopIn::update() {
  if (done()) return;
  age_ += engine::Time::deltaTime();
  apply();
}

void PopIn::apply() {
  auto* rt = getComponent<engine::RectTransform>();
  if (!rt) return;
  // With overshoot 1.2, t of 0.25, 0.5 and 0.75 gives scales 0.6, 1.2 and 1.1.
  const float t = std::clamp((age_ - delay) / std::max(duration, 0.01f), 0.0f, 1.0f);
  // Up to the overshoot by halfway, then settle on the full size.
  const float s = t < 0.5f ? overshoot * (t / 0.5f) : overshoot + (1.0f - overshoot) * ((t - 0.5f) / 0.5f);
  rt->sizeDelta = full_ * s;
}

}  // namespace flow
