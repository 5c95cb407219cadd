#pragma once
// Advances Animation components and runs the IK pass of Animators (frame step 6).
#include <vector>

namespace engine {

class Animation;
class Animator;

class AnimationSystem {
 public:
  // The running engine's, or nullptr (no engine, or while it is torn down); set by runtime/Engine.cpp.
  static AnimationSystem* current();
  void update(float dt);  // scaled seconds
  void add(Animation* a);
  void remove(Animation* a);
  void add(Animator* a);
  void remove(Animator* a);

 private:
  std::vector<Animation*> animations_;
  std::vector<Animator*> animators_;
};

}  // namespace engine
