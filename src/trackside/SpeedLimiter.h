#pragma once
// Data of a track marker: the speed limit a car takes over when it touches the marker.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace trackside {

class SpeedLimiter : public engine::Component {
 public:
  float limit = 0.0f;  // displayed units (speed x 15)

  static void reflect(engine::TypeBuilder<SpeedLimiter>& t) {
    t.field("limit", &SpeedLimiter::limit, engine::rules::range(0));
  }
};

}  // namespace trackside
