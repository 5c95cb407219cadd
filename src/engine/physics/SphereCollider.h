#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Stays a sphere under non-uniform scale: the largest scale axis sets the radius.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // in local units

  ColliderShape worldShape(const Vec3& scale) const override;

  static void reflect(TypeBuilder<SphereCollider>& t) {
    reflectBase(t);
    t.field("radius", &SphereCollider::radius);
  }
};

}  // namespace engine
