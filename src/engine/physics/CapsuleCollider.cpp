/*
 * Turns a capsule's local sizes into its world shape, replacing the end-to-end height with the
 * distance between cap centres.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

int CapsuleCollider::axis() const {
  if (direction >= 0 && direction <= 2) return direction;
  if (reportedDirection_ != direction) {
    reportedDirection_ = direction;
    const GameObject& o = gameObject();
    Log::warn((o.scene() ? o.scene()->name() : std::string("?")) + ": " + o.path() +
              ": CapsuleCollider.direction: " + std::to_string(direction) +
              " is not 0, 1 or 2; using 1 (Y)");
  }
  return 1;
}

ColliderShape CapsuleCollider::worldShape(const Vec3& scale) const {
  const int a = axis();
  // The two axes across the length: for Y (1) they are Z (2) and X (0).
  const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.axis = a;
  s.radius = std::abs(radius) * across;
  // Radius 0.5 and height 2 at scale 1 leave 1; height 0.8 would give -0.2 and becomes 0.
  s.height = std::max(0.0f, std::abs(height) * scale[a] - 2.0f * s.radius);
  return s;
}

}  // namespace engine
