#pragma once
// The showroom camera's follower: every frame its position is smoothed toward the target's
// with a critically damped spring (its own velocity state) whose smoothing time is speed x
// the frame's delta time. The rotation stays as the scene set it.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace menus {

class SmoothFollow : public engine::Component {
 public:
  engine::GameObject* target = nullptr;
  float speed = 10.0f;  // smoothing time in frames' worth of delta time

  void lateUpdate() override;

  static void reflect(engine::TypeBuilder<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target).field("speed", &SmoothFollow::speed, engine::rules::range(0));
  }

  // One smooth-damp step toward `target` (velocity updated in place).
  static engine::Vec3 smoothDamp(const engine::Vec3& current, const engine::Vec3& target, engine::Vec3& velocity,
                                 float smoothTime, float dt);

 private:
  engine::Vec3 velocity_{0.0f};  // world units per [s]
};

}  // namespace menus
