/*
 * Forwards ray casts to the current physics world; without one, nothing is hit and `hit` stays
 * untouched.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  if (!PhysicsWorld::current()) return false;
  return PhysicsWorld::current()->raycast(origin, direction, maxDistance, hit);
}

}  // namespace engine
