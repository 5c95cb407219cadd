/*
 * Tests only the single hit the ray returns: no hit, a hit without an object or another tag gives
 * false, unlogged.
 */
#include "trackside/Traffic_RayCast.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace trackside {

bool Traffic_RayCast::CheckForHit() {
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(gameObject().position(), gameObject().forward(), kReach, hit)) return false;
  if (!hit.gameObject || hit.gameObject->tag() != tag) return false;
  engine::Log::debug("Close to enemy");
  return true;
}

}  // namespace trackside
