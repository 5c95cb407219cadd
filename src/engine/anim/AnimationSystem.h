#pragma once
// Advances Animation and Animator components and runs the IK pass (frame step 6).
namespace engine {
class AnimationSystem {
 public:
  void update(float dt);  // scaled seconds
};
}  // namespace engine
