#pragma once
// Holds its object at a fixed height: `yValue` plus 4, keeping its own x and z.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace driving {

class WayPointSetter : public engine::Component {
 public:
  float yValue = 0.0f;  // [world units], before the fixed offset

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<WayPointSetter>& t) { t.field("yValue", &WayPointSetter::yValue); }
};

}  // namespace driving
