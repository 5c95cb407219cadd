/*
 * Looks parameters up with find(), so reading an unset one gives false or 0 and adds no entry;
 * enabling registers the animator for the IK pass.
 */
#include "engine/anim/Animator.h"

#include "engine/runtime/Engine.h"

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

void Animator::onEnable() { Engine::current().animation().add(this); }

void Animator::onDisable() {
  // The engine may already be gone when this runs.
  if (Engine::exists()) Engine::current().animation().remove(this);
}

}  // namespace engine
