/*
 * Looks parameters up without creating them: a name never set reads as false or 0, and the maps
 * stay unchanged. Enabling and disabling joins and leaves the animation system's list.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"

namespace engine {

bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

std::uint64_t Animator::lastRise(const std::string& name) const {
  auto it = rises_.find(name);
  return it == rises_.end() ? 0 : it->second;
}

float Animator::getFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::onEnable() { AnimationSystem::current()->add(this); }

void Animator::onDisable() {
  if (AnimationSystem* a = AnimationSystem::current()) a->remove(this);
}

}  // namespace engine
