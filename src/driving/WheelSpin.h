#pragma once
// Turns a reference wheel about its local x axis as fast as its vehicle rolls: the path
// follower on the nearest object at or above it sets the pace (speed / radius). Other wheels
// copy it through RotationForWheel.
#include "driving/WayPath.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace driving {

class WheelSpin : public engine::Component {
 public:
  float radius = 0.45f;  // [world units]

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<WheelSpin>& t) {
    t.field("radius", &WheelSpin::radius, {.min = 0.01, .max = 100});
  }

 private:
  WayPath* follower_ = nullptr;
  float angle_ = 0.0f;  // [deg] about local x
};

}  // namespace driving
