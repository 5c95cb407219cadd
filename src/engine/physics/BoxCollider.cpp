/*
 * Scales a box's local size into world half extents: size 2 at scale 3 gives 3.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::worldShape(const Vec3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = glm::abs(size) * scale * 0.5f;
  return s;
}

}  // namespace engine
