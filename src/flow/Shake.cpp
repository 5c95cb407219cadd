/*
 * Adds a fading sine offset to the widget's saved anchored position; finishing and disabling both
 * restore it through stop().
 */
#include "flow/Shake.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace flow {

void Shake::play() {
  auto* rt = getComponent<engine::RectTransform>();
  if (!rt) return;
  // Saved only when idle: mid-shake the position includes the swing, and the widget would drift.
  if (!shaking_) rest_ = rt->anchoredPosition;
  shaking_ = true;
  age_ = 0.0f;
}

void Shake::update() {
  if (!shaking_) return;
  age_ += engine::Time::unscaledDeltaTime();
  auto* rt = getComponent<engine::RectTransform>();
  if (!rt || age_ >= duration) {
    stop();
    return;
  }
  // Squared below, so halfway through the swing is at most a quarter of amplitude.
  const float left = 1.0f - age_ / duration;
  const float swing = std::sin(age_ * frequency * 6.2831853f) * amplitude * left * left;
  rt->anchoredPosition = rest_ + engine::Vec2(swing, 0.0f);
}

void Shake::onDisable() { stop(); }

void Shake::stop() {
  if (!shaking_) return;
  shaking_ = false;
  if (auto* rt = getComponent<engine::RectTransform>()) rt->anchoredPosition = rest_;
}

}  // namespace flow
