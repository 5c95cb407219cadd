#pragma once
// Scene buttons may bind to these; the train is driven by the throttle alone, so they do nothing.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace driving {

class Steering : public engine::Component {
 public:
  void SteerStart_Left() {}
  void SteeEnd_Left() {}
  void SteerStart_Right() {}
  void SteeEnd_Right() {}

  static void reflect(engine::TypeBuilder<Steering>& t) {
    t.method("SteerStart_Left", &Steering::SteerStart_Left).method("SteeEnd_Left", &Steering::SteeEnd_Left).method("SteerStart_Right", &Steering::SteerStart_Right).method("SteeEnd_Right", &Steering::SteeEnd_Right);
  }
};

}  // namespace driving
