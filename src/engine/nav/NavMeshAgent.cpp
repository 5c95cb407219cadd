/*
 * Ties an agent to the nav system: enabling adds it, disabling or destroying removes it, and
 * setting a destination only records a request.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/runtime/Engine.h"

namespace engine {

NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o), speed(o.speed), acceleration(o.acceleration), angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance), radius(o.radius), height(o.height) {}

NavMeshAgent::~NavMeshAgent() {
  // At shutdown the engine may be gone before its components.
  if (registered_ && Engine::exists()) Engine::current().nav().removeAgent(this);
}

void NavMeshAgent::setDestination(const Vec3& p) {
  destination_ = p;
  state_ = State::Requested;
}

void NavMeshAgent::onEnable() { Engine::current().nav().addAgent(this); }

void NavMeshAgent::onDisable() {
  if (Engine::exists()) Engine::current().nav().removeAgent(this);
}

}  // namespace engine
