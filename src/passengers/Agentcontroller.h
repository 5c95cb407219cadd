#pragma once
// Passengers on the nav mesh. A boarding passenger (Agentcontroller) walks to the active
// train's boarding point, the last active entry of the level's Destinations_Trains; an
// alighting one (Agentcontroller_Drop) to its own Destination. Both start walking on their
// first frame at 0.6 units per s. Idle() only changes the animation: the agent walks on.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/nav/NavMeshAgent.h"

namespace level {
class LevelObjectivesManager;
}

namespace passengers {


inline constexpr float kPassengerWalkSpeed = 0.6f;  // [units per s]
inline constexpr float kPassengerForward = 0.5f;    // the animator's "Forward" while walking

class Agentcontroller : public engine::Component {
 private:
  engine::NavMeshAgent* Agent_ = nullptr;
  engine::Animator* Anim = nullptr;
  engine::GameObject* Current_Destination = nullptr;  // chosen on the first frame
  level::LevelObjectivesManager* level_objectives_manager = nullptr;  // found when loaded

 public:
  void Run();
  void Idle();

  engine::GameObject* currentDestination() const { return Current_Destination; }
  void awake() override;
  void start() override;

  static void reflect(engine::TypeBuilder<Agentcontroller>& t) {
    t.method("Run", &Agentcontroller::Run).method("Idle", &Agentcontroller::Idle);
  }

 private:
  engine::FaultOnce faults_;
};

class Agentcontroller_Drop : public engine::Component {
 private:
  engine::NavMeshAgent* Agent_ = nullptr;
  engine::Animator* Anim = nullptr;

 public:
  engine::GameObject* Destination = nullptr;  // where the passenger walks to

  void Run();
  void Idle();

  void start() override;

  static void reflect(engine::TypeBuilder<Agentcontroller_Drop>& t) {
    t.field("Destination", &Agentcontroller_Drop::Destination, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .method("Run", &Agentcontroller_Drop::Run)
        .method("Idle", &Agentcontroller_Drop::Idle);
  }

 private:
  engine::FaultOnce faults_;
};

}  // namespace passengers
