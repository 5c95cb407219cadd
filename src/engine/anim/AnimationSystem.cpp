#include "engine/anim/AnimationSystem.h"
namespace engine {
void AnimationSystem::update(float) {}
}  // namespace engine
