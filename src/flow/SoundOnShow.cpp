#include "flow/SoundOnShow.h"

namespace flow {

void SoundOnShow::playNow() {
  auto* s = source ? source : getComponent<engine::AudioSource>();
  if (s && clip) s->playOneShot(clip);
}

engine::Routine SoundOnShow::later() {
  auto w = wait(delay);
  co_await w;
  playNow();
}

void SoundOnShow::onEnable() {
  if (delay > 0.0f) startRoutine(later());
  else playNow();
}

}  // namespace flow
