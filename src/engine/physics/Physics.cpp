/*
 * Forwards a ray query to the current engine's world; with no engine, it returns false and leaves
 * `hit` untouched.
 */
#include "engine/physics/Physics.h"

#include "engine/runtime/Engine.h"

namespace engine {

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  if (!Engine::exists()) return false;
  return Engine::current().physics().raycast(origin, direction, maxDistance, hit);
}

}  // namespace engine
