/*
 * Ties the body's membership in the physics world to its enabled state. A non-null `world_` marks
 * membership and removal clears it, so disable, destroy and destructor can follow each other
 * harmlessly.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/runtime/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() { leaveWorld(); }

void Rigidbody::onEnable() {
  if (!world_ && Engine::exists()) Engine::current().physics().addRigidbody(*this);
}

void Rigidbody::onDisable() { leaveWorld(); }

void Rigidbody::onDestroy() { leaveWorld(); }

void Rigidbody::leaveWorld() {
  if (world_) world_->removeRigidbody(*this);
}

}  // namespace engine
