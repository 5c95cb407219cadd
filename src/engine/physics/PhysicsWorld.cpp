#include "engine/physics/PhysicsWorld.h"
namespace engine {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
void PhysicsWorld::dispatchEvents() {}
}  // namespace engine
