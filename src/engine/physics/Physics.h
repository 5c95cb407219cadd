#pragma once
// Queries on the current engine's physics world, for game code.
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
 public:
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);
};

}  // namespace engine
