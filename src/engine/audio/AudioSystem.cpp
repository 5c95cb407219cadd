#include "engine/audio/AudioSystem.h"
namespace engine {
void AudioSystem::update(float) {}
}  // namespace engine
