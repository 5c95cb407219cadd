#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// `height` is the full length including both caps; a height below two radii gives a sphere.
// Under scale the axis scale stretches the height and the larger of the other two sets the
// radius.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // in local units
  float height = 2.0f;  // end to end, in local units
  int direction = 1;    // axis of the length: 0 = X, 1 = Y, 2 = Z

  ColliderShape worldShape(const Vec3& scale) const override;

  static void reflect(TypeBuilder<CapsuleCollider>& t) {
    reflectBase(t);
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
  }

 private:
  mutable int reportedDirection_ = 1;  // the last bad value logged, so each is logged once
  int axis() const;
};

}  // namespace engine
