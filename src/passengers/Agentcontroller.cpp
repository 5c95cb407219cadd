/*
 * Sends passenger figures walking over the nav mesh. Both components look up their own agent and
 * animator in start() and pass them, with a destination, to the shared walk(). For the boarding
 * passenger awake() has to come first, because start() reads the manager it found. Run() repeats
 * walk() with the stored pointers, which also brings back the walking animation after Idle().
 */
#include "passengers/Agentcontroller.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "level/LevelObjectivesManager.h"

namespace passengers {
namespace {

// Forward 0.5 and, when there is somewhere to go, that place (read now) at walking speed.
void walk(engine::Component& self, engine::NavMeshAgent* agent, engine::Animator* anim, engine::GameObject* to,
          engine::FaultOnce& faults) {
  // Set before the agent is checked, so the walking animation does not depend on an agent or a
  // destination.
  if (anim) anim->setFloat("Forward", kPassengerForward);
  else faults.report(self, "Anim", "no Animator on the passenger");
  if (!agent) {
    faults.report(self, "Agent_", "no NavMeshAgent on the passenger; it stands");
    return;
  }
  if (!to) return;
  agent->setDestination(to->position());
  agent->speed = kPassengerWalkSpeed;
}

}  // namespace

void Agentcontroller::awake() {
  level_objectives_manager = engine::SceneManager::instance().findObjectOfType<level::LevelObjectivesManager>();
}

void Agentcontroller::start() {
  Current_Destination = nullptr;
  if (level_objectives_manager) {
    // The loop does not stop at a match, so a later active entry replaces an earlier one: with
    // entries 0 and 2 active, the passenger heads for entry 2.
    for (engine::GameObject* d : level_objectives_manager->Destinations_Trains)
      if (d && d->activeInHierarchy()) Current_Destination = d;
  } else {
    faults_.report(*this, "level_objectives_manager", "no active LevelObjectivesManager; no boarding point");
  }
  Agent_ = getComponent<engine::NavMeshAgent>();
  Anim = getComponent<engine::Animator>();
  walk(*this, Agent_, Anim, Current_Destination, faults_);
}

void Agentcontroller::Run() { walk(*this, Agent_, Anim, Current_Destination, faults_); }

void Agentcontroller::Idle() {
  if (Anim) Anim->setFloat("Forward", 0.0f);
}

void Agentcontroller_Drop::start() {
  Agent_ = getComponent<engine::NavMeshAgent>();
  Anim = getComponent<engine::Animator>();
  walk(*this, Agent_, Anim, Destination, faults_);
}

void Agentcontroller_Drop::Run() { walk(*this, Agent_, Anim, Destination, faults_); }

void Agentcontroller_Drop::Idle() {
  if (Anim) Anim->setFloat("Forward", 0.0f);
}

}  // namespace passengers
