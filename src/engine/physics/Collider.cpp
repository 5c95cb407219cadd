/*
 * Keeps a collider's membership of a PhysicsWorld in step with its enabled state and lifetime.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() { leaveWorld(); }

void Collider::onEnable() {
  // A collider already in a world is not added again.
  if (PhysicsWorld* w = PhysicsWorld::current(); !world_ && w) w->addCollider(*this);
}

void Collider::onDisable() { leaveWorld(); }

void Collider::onDestroy() { leaveWorld(); }

void Collider::leaveWorld() {
  if (world_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Its own world answers first; outside one, the current world is asked.
  if (world_) return world_->attachedRigidbody(*this);
  return PhysicsWorld::current() ? PhysicsWorld::current()->attachedRigidbody(*this) : nullptr;
}

}  // namespace engine
