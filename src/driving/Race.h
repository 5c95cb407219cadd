#pragma once
// Scene buttons may bind to these; the train is driven by the throttle alone, so they do nothing.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace driving {

class Race : public engine::Component {
 public:
  void RaceStart() {}
  void RaceEnd() {}

  static void reflect(engine::TypeBuilder<Race>& t) {
    t.method("RaceStart", &Race::RaceStart).method("RaceEnd", &Race::RaceEnd);
  }
};

}  // namespace driving
