/*
 * Ties a collider's stay in the physics world to its enabled state and lifetime, with world_
 * telling whether there is one to leave.
 */
#include "engine/physics/Collider.h"

#include "engine/runtime/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() { leaveWorld(); }

void Collider::onEnable() {
  if (!world_ && Engine::exists()) Engine::current().physics().addCollider(*this);
}

void Collider::onDisable() { leaveWorld(); }

void Collider::onDestroy() { leaveWorld(); }

void Collider::leaveWorld() {
  if (world_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (world_) return world_->attachedRigidbody(*this);
  // Outside a world the current engine's physics answers instead; without an engine the result is
  // null.
  return Engine::exists() ? Engine::current().physics().attachedRigidbody(*this) : nullptr;
}

}  // namespace engine
