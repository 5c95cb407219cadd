#pragma once
// The three poses of a passenger figure (idle, walk, sit), set as three animator bools whose
// names are scene data, always written in the order idle, move, sit. Idle and sit also turn
// the figure to the fixed local heading the platforms are built for.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace passengers {

class Anim_Handler : public engine::Component {
 private:
  engine::Animator* anim = nullptr;  // own, found on the first frame

 public:
  std::string Idle_Param_Name;
  std::string Move_Param_Name;
  std::string Sit_Param_Name;
  bool Is_Idle_start = false;
  bool Is_Move_start = false;
  bool Is_Sit_start = false;

  static constexpr engine::Vec3 kRestRotation{0.0f, 127.0f, 0.0f};  // [deg] local, idle and sit

  void Handle_Anim(std::string name);  // "idle", "walk" or "sit"; any other name does nothing
  void Walk_Run();                     // the walk pose, and a log line

  engine::Animator* animator() const { return anim; }
  void start() override;
  void check(const engine::FaultSink& fault) const;

  static void reflect(engine::TypeBuilder<Anim_Handler>& t) {
    using A = Anim_Handler;
    t.field("Idle_Param_Name", &A::Idle_Param_Name)
        .field("Move_Param_Name", &A::Move_Param_Name)
        .field("Sit_Param_Name", &A::Sit_Param_Name)
        .field("Is_Idle_start", &A::Is_Idle_start)
        .field("Is_Move_start", &A::Is_Move_start)
        .field("Is_Sit_start", &A::Is_Sit_start)
        .method("Handle_Anim", &A::Handle_Anim)
        .method("Walk_Run", &A::Walk_Run);
  }

 private:
  void setPose(bool idle, bool move, bool sit);
};

}  // namespace passengers
