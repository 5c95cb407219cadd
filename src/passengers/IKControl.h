#pragma once
// Makes a figure look at a target and put its hands on two targets, during the animator's IK
// pass. Switched off (ikActive false), it clears the three weights on every pass.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace passengers {

class IKControl : public engine::Component {
 protected:
  engine::Animator* animator = nullptr;  // own, found on the first frame

 public:
  bool ikActive = false;
  engine::GameObject* rightHandObj = nullptr;  // may be empty
  engine::GameObject* leftHandObj = nullptr;   // may be empty
  engine::GameObject* lookObj = nullptr;       // may be empty

  void start() override;
  void onAnimatorIK(int layer) override;

  static void reflect(engine::TypeBuilder<IKControl>& t) {
    t.field("ikActive", &IKControl::ikActive)
        .field("rightHandObj", &IKControl::rightHandObj)
        .field("leftHandObj", &IKControl::leftHandObj)
        .field("lookObj", &IKControl::lookObj);
  }
};

}  // namespace passengers
