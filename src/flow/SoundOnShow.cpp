/*
 * Plays directly from onEnable() without a delay, otherwise once update() has counted it down.
 */
#include "flow/SoundOnShow.h"

#include "engine/core/Time.h"

namespace flow {

void SoundOnShow::playNow() {
  auto* s = source ? source : getComponent<engine::AudioSource>();
  if (s && clip) s->playOneShot(clip);
}

void SoundOnShow::onEnable() {
  // Clears a countdown left over from an earlier, interrupted showing.
  untilPlay_ = -1.0f;
  if (delay > 0.0f) untilPlay_ = delay;
  else playNow();
}

void SoundOnShow::update() {
  if (untilPlay_ < 0.0f) return;
  untilPlay_ -= engine::Time::deltaTime();
  if (untilPlay_ > 0.0f) return;
  untilPlay_ = -1.0f;
  playNow();
}

}  // namespace flow
