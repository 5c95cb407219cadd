#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Binding.h"

namespace engine {

void Slider::setValue(float v) {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (v == value_) return;
  value_ = v;
  // Scene data sets the start value while the scene is still being built: no event then.
  if (!attached() || !gameObject().activeInHierarchy()) return;
  const std::string source = gameObject().path();
  const auto bindings = onValueChanged;  // a binding may change the list
  for (const Binding& b : bindings) invokeBinding(b, source, MethodArg{value_});
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

}  // namespace engine
