#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnAwake(o.playOnAwake) {}

void AudioSource::awake() {}

void AudioSource::onEnable() {
  Engine::current().audio().add(this);
  if (playOnAwake && !playing_) play();
}

void AudioSource::onDisable() {
  // A disabled source falls silent, like the engine it imitates.
  playing_ = false;
  time_ = 0.0f;
  oneShots_.clear();
  if (Engine::exists()) Engine::current().audio().remove(this);
}

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0.0f;
  Engine::current().audio().started(*this, clip, true);
}

void AudioSource::playOneShot(AudioClip* c) {
  if (!c || !isActiveAndEnabled()) return;
  oneShots_.push_back({c, 0.0f});
  Engine::current().audio().started(*this, c, false);
}

void AudioSource::stop() {
  playing_ = false;
  time_ = 0.0f;
  oneShots_.clear();
  if (Engine::exists()) Engine::current().audio().stopped(*this);
}

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::advance(float dt) {
  if (playing_) {
    time_ += dt;
    const float len = clip ? clip->length : 0.0f;
    if (time_ >= len) {
      if (loop && len > 0.0f) time_ = std::fmod(time_, len);
      else {
        playing_ = false;
        time_ = 0.0f;
      }
    }
  }
  for (auto& v : oneShots_) v.time += dt;
  std::erase_if(oneShots_, [](const Voice& v) { return !v.clip || v.time >= v.clip->length; });
}

}  // namespace engine
