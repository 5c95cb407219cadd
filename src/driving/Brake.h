#pragma once
// Scene buttons may bind to these; the train is driven by the throttle alone, so they do nothing.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace driving {

class Brake : public engine::Component {
 public:
  void ApplyBrakeStart() {}
  void BrakeEnd() {}

  static void reflect(engine::TypeBuilder<Brake>& t) {
    t.method("ApplyBrakeStart", &Brake::ApplyBrakeStart).method("BrakeEnd", &Brake::BrakeEnd);
  }
};

}  // namespace driving
