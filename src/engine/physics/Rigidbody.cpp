/*
 * Enters the current world on enable and leaves it on disable, destroy or destruction, whichever
 * comes first.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() { leaveWorld(); }

void Rigidbody::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::current(); !world_ && w) w->addRigidbody(*this);
}

void Rigidbody::onDisable() { leaveWorld(); }

void Rigidbody::onDestroy() { leaveWorld(); }

void Rigidbody::leaveWorld() {
  // removeRigidbody clears world_, so repeated calls do nothing.
  if (world_) world_->removeRigidbody(*this);
}

}  // namespace engine
