/*
 * Restores position and opacity on enable, then moves and fades the text each frame until it
 * switches its own object off.
 */
#include "flow/RisingText.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace flow {

void RisingText::onEnable() {
  auto* rt = getComponent<engine::RectTransform>();
  auto* text = getComponent<engine::Text>();
  // Captured on the first enable only, because update() changes both values and a later reading
  // would start from a faded, risen text.
  if (!placed_) {
    if (rt) home_ = rt->anchoredPosition;
    if (text) alpha_ = text->color.a;
    placed_ = true;
  }
  if (rt) rt->anchoredPosition = home_;
  if (text) text->color.a = alpha_;
  age_ = 0.0f;
}

void RisingText::update() {
  const float dt = engine::Time::deltaTime();
  age_ += dt;
  if (auto* rt = getComponent<engine::RectTransform>()) rt->anchoredPosition.y += riseSpeed * dt;
  // At age 0.75 of a 1.5 s lifetime, half the original opacity is left.
  const float left = 1.0f - std::clamp(age_ / std::max(lifetime, 0.05f), 0.0f, 1.0f);
  if (auto* text = getComponent<engine::Text>()) text->color.a = alpha_ * left;
  if (left <= 0.0f) gameObject().setActive(false);
}

}  // namespace flow
