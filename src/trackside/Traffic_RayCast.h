#pragma once
// Looks 10 units ahead of a road vehicle every frame and logs "Close to enemy" while an
// object tagged `tag` is the first thing in the way.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace trackside {

class Traffic_RayCast : public engine::Component {
 public:
  std::string tag;  // the tag looked out for (not this object's own tag)

  static constexpr float kReach = 10.0f;  // [world units]

  bool CheckForHit();
  void update() override { CheckForHit(); }

  static void reflect(engine::TypeBuilder<Traffic_RayCast>& t) {
    t.field("tag", &Traffic_RayCast::tag).method("CheckForHit", &Traffic_RayCast::CheckForHit);
  }
};

}  // namespace trackside
