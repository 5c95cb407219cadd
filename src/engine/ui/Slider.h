#pragma once
// A slider. Setting `value` from anywhere (code, a drag, the script) counts as a move: it is
// clamped to [minValue, maxValue] and, when it changed, runs the onValueChanged bindings
// (a binding without an argument gets the new value).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Slider : public Component {
 public:
  enum Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool interactable = true;
  int direction = LeftToRight;
  std::vector<Binding> onValueChanged;

  float value() const { return value_; }
  void setValue(float v);
  // Fraction of the way from min to max, [0, 1].
  float normalizedValue() const;
  void setNormalizedValue(float f) { setValue(minValue + (maxValue - minValue) * f); }

  static void reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .property("value", &Slider::value, &Slider::setValue)
        .field("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .field("onValueChanged", &Slider::onValueChanged);
  }

 private:
  float value_ = 0.0f;
};

}  // namespace engine
