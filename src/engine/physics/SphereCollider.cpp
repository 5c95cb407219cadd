/*
 * Sizes the sphere for the world: radius -0.5 under scale (1, 2, 3) gives 0.5 * 3 = 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::worldShape(const Vec3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  return s;
}

}  // namespace engine
