#pragma once
// Short names for the field rules the screens declare (see engine/core/Registry.h).
#include "engine/core/Registry.h"

namespace flow::rules {

inline engine::FieldRules required() {
  engine::FieldRules r;
  r.required = true;
  return r;
}
inline engine::FieldRules list(int minCount) {
  engine::FieldRules r;
  r.required = true;
  r.minCount = minCount;
  return r;
}
inline engine::FieldRules range(double min, double max) {
  engine::FieldRules r;
  r.min = min;
  r.max = max;
  return r;
}
inline engine::FieldRules atLeast(double min) {
  engine::FieldRules r;
  r.min = min;
  return r;
}

}  // namespace flow::rules
