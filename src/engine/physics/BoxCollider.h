#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};  // edge lengths in local units

  ColliderShape worldShape(const Vec3& scale) const override;

  static void reflect(TypeBuilder<BoxCollider>& t) { reflectBase(t); t.field("size", &BoxCollider::size); }
};

}  // namespace engine
