/*
 * Keeps the playback clocks of a source's main clip and of its one-shots. Starting either records
 * the current frame and reports to the AudioSystem; advance then adds the deltas and ends what has
 * run its length. Only the main clip can loop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr float kEndTolerance = 1e-4f;  // [s]

bool reachedEnd(float time, float length) { return time >= length - kEndTolerance; }

// This frame's delta, unless the voice began during this very frame.
float elapsed(std::int64_t startedFrame, float dt) { return startedFrame == Time::frameCount() ? 0.0f : dt; }
}  // namespace

// Copies the settings alone; placeAt is left out too, so a copy sounds from its own object until
// code sets it.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), pitch(o.pitch), playOnAwake(o.playOnAwake) {}

void AudioSource::awake() {}

void AudioSource::onEnable() {
  AudioSystem::current()->add(this);
  if (playOnAwake && !playing_) play();
}

void AudioSource::onDisable() {
  // A disabled source falls silent, like the engine it imitates.
  playing_ = false;
  time_ = 0.0f;
  oneShots_.clear();
  if (AudioSystem* a = AudioSystem::current()) a->remove(this);
}

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0.0f;
  startedFrame_ = Time::frameCount();
  AudioSystem::current()->started(*this, clip, true);
}

void AudioSource::playOneShot(AudioClip* c) {
  if (!c || !isActiveAndEnabled()) return;
  // Pushed before started() is called, since an output finds the new one-shot at the back of the
  // list.
  oneShots_.push_back({c, 0.0f, nextVoiceId_++, Time::frameCount()});
  AudioSystem::current()->started(*this, c, false);
}

void AudioSource::stop() {
  playing_ = false;
  time_ = 0.0f;
  oneShots_.clear();
  if (AudioSystem* a = AudioSystem::current()) a->stopped(*this);
}

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::advance(float dt) {
  if (playing_) {
    time_ += elapsed(startedFrame_, dt);
    const float len = clip ? clip->length : 0.0f;
    if (reachedEnd(time_, len)) {
      if (loop && len > 0.0f) {
        time_ = std::fmod(time_, len);
        // The wrapped time can still lie within the tolerance: with length 1, time 0.99995 counts
        // as ended and fmod leaves it there. Resetting to 0 keeps the next frame from ending the
        // same round again.
        if (reachedEnd(time_, len)) time_ = 0.0f;
      } else {
        playing_ = false;
        time_ = 0.0f;
      }
    }
  }
  for (auto& v : oneShots_) v.time += elapsed(v.started, dt);
  std::erase_if(oneShots_, [](const Voice& v) { return !v.clip || reachedEnd(v.time, v.clip->length); });
}

}  // namespace engine
