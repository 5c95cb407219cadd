/*
 * Ties an agent to the current NavSystem while it is enabled, and stores destination requests for
 * that system to pick up.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavSystem.h"

namespace engine {

// Copies the tuning values only; destination, state and crowd index keep their defaults.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o), speed(o.speed), acceleration(o.acceleration), angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance), radius(o.radius), height(o.height) {}

NavMeshAgent::~NavMeshAgent() {
  if (NavSystem* n = NavSystem::current(); registered_ && n) n->removeAgent(this);
}

void NavMeshAgent::setDestination(const Vec3& p) {
  destination_ = p;
  state_ = State::Requested;
}

void NavMeshAgent::onEnable() { NavSystem::current()->addAgent(this); }

void NavMeshAgent::onDisable() {
  if (NavSystem* n = NavSystem::current()) n->removeAgent(this);
}

}  // namespace engine
