#pragma once
// Plays `clip` once on `source` each time its object comes into view (becomes active in the
// scene), `delay` seconds later: a star popping in, the coins counting up, a page of the shop.
// Nothing plays when the object goes again before the delay is up.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace flow {

class SoundOnShow : public engine::Component {
 public:
  engine::AudioClip* clip = nullptr;
  engine::AudioSource* source = nullptr;  // empty: the audio source on this object
  float delay = 0.0f;                     // [s] of game time

  void onEnable() override;
  void update() override;

  static void reflect(engine::TypeBuilder<SoundOnShow>& t) {
    t.field("clip", &SoundOnShow::clip, engine::rules::required())
        .field("source", &SoundOnShow::source)
        .field("delay", &SoundOnShow::delay, {.min = 0, .max = 10});
  }

 private:
  void playNow();
  float untilPlay_ = -1.0f;  // [s]; below 0: nothing due
};

}  // namespace flow
