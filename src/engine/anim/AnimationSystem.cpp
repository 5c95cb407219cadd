/*
 * Moves clip playback on first, then handles the animators one by one. The IK hooks on an
 * animator's object run before its rig is posed, so goals set in a hook show in the same frame.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/GameObject.h"

namespace engine {

void AnimationSystem::add(Animation* a) {
  // A second entry would advance the same clip twice per frame.
  if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}
void AnimationSystem::remove(Animation* a) { std::erase(animations_, a); }
void AnimationSystem::add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
void AnimationSystem::remove(Animator* a) { std::erase(animators_, a); }

void AnimationSystem::update(float dt) {
  const auto animations = animations_;  // a hook may enable or disable others
  for (Animation* a : animations)
    if (std::find(animations_.begin(), animations_.end(), a) != animations_.end()) a->advance(dt);
  const auto animators = animators_;
  for (Animator* a : animators) {
    // The loop walks a copy, so an animator removed by an earlier hook is still in it; it is
    // looked up by address and skipped before being dereferenced.
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
    if (a->ikPass) {
      std::vector<Component*> targets;
      for (const auto& c : a->gameObject().components()) targets.push_back(c.get());
      for (Component* c : targets)
        if (c->isActiveAndEnabled()) c->onAnimatorIK(0);
    }
    if (HumanoidRig* r = a->rig(); r && r->isActiveAndEnabled()) r->pose(*a, dt);
  }
}

}  // namespace engine
