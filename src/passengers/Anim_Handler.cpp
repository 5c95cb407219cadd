/*
 * Poses a passenger figure through three animator bools. The start flags, the named poses and the
 * walk call all end in setPose(), which writes all three bools each time, so the previous pose is
 * cleared along with setting the new one.
 */
#include "passengers/Anim_Handler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace passengers {

void Anim_Handler::start() {
  anim = getComponent<engine::Animator>();
  // The first flag set wins: with Is_Idle_start and Is_Sit_start both true, the figure idles. With
  // none set, the bools stay untouched.
  if (Is_Idle_start) setPose(true, false, false);
  else if (Is_Move_start) setPose(false, true, false);
  else if (Is_Sit_start) setPose(false, false, true);
}

void Anim_Handler::check(const engine::FaultSink& fault) const {
  if (Idle_Param_Name.empty()) fault("Idle_Param_Name", "is empty");
  if (Move_Param_Name.empty()) fault("Move_Param_Name", "is empty");
  if (Sit_Param_Name.empty()) fault("Sit_Param_Name", "is empty");
}

// A call bound to a scene event may come before the first frame: the animator is looked up
// then rather than missed.
void Anim_Handler::setPose(bool idle, bool move, bool sit) {
  if (!anim) anim = getComponent<engine::Animator>();
  if (!anim) return;
  anim->setBool(Idle_Param_Name, idle);
  anim->setBool(Move_Param_Name, move);
  anim->setBool(Sit_Param_Name, sit);
}

void Anim_Handler::Handle_Anim(std::string name) {
  if (name == "idle") {
    setPose(true, false, false);
    gameObject().setLocalEulerAngles(kRestRotation);
  } else if (name == "walk") {
    // No heading is written here, so a figure that gets up from "sit" keeps its present rotation.
    setPose(false, true, false);
  } else if (name == "sit") {
    setPose(false, false, true);
    gameObject().setLocalEulerAngles(kRestRotation);
  }
}

void Anim_Handler::Walk_Run() {
  setPose(false, true, false);
  engine::Log::debug("walkkk" + Move_Param_Name);
}

}  // namespace passengers
