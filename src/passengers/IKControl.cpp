/*
 * Feeds hand and gaze targets to the animator during its IK pass. The pass does nothing until
 * start() has found an animator. While active, it reads the target objects anew each time, so the
 * hands and the gaze follow targets that move.
 */
#include "passengers/IKControl.h"

#include "engine/core/GameObject.h"

namespace passengers {

using engine::AvatarIKGoal;

void IKControl::start() { animator = getComponent<engine::Animator>(); }

void IKControl::onAnimatorIK(int) {
  if (!animator) return;
  if (!ikActive) {
    // Zero weights give the hands and head back to the plain animation.
    animator->setIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
    animator->setIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
    animator->setIKPositionWeight(AvatarIKGoal::LeftHand, 0.0f);
    animator->setIKRotationWeight(AvatarIKGoal::LeftHand, 0.0f);
    animator->setLookAtWeight(0.0f);
    return;
  }
  if (lookObj) {
    animator->setLookAtWeight(1.0f);
    animator->setLookAtPosition(lookObj->position());
  }
  const std::pair<engine::GameObject*, AvatarIKGoal> hands[] = {{rightHandObj, AvatarIKGoal::RightHand},
                                                               {leftHandObj, AvatarIKGoal::LeftHand}};
  for (const auto& [obj, goal] : hands) {
    // The hands are independent: with only rightHandObj set, just the right goal is written.
    if (!obj) continue;
    animator->setIKPositionWeight(goal, 1.0f);
    animator->setIKRotationWeight(goal, 1.0f);
    animator->setIKPosition(goal, obj->position());
    animator->setIKRotation(goal, obj->rotation());
  }
}

}  // namespace passengers
