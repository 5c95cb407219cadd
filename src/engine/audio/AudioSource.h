#pragma once
// Plays clips. Playback time runs on unscaled time, so a clip ends after its length even while
// the game is paused; isPlaying() goes false then (unless it loops). The AudioSystem advances
// every source and, when a device is open, mixes them at volume x listener volume.
//
// This state is the truth: an output (a sound device) follows it and never feeds back, so
// headless and windowed runs time sounds alike. A clip started during a frame is first
// advanced by the next frame's delta (the current one had elapsed before it started), and a
// clip of length L started at time T has ended once T + L is reached (to 0.1 ms, so that sums
// of a fixed delta land on the expected frame).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  bool loop = false;
  float volume = 1.0f;  // [0, 1]
  float pitch = 1.0f;   // playback rate, held to the sound's pitch range; timing is not affected
  bool playOnAwake = false;
  // Where its 3D sounds are heard from; empty: its own object. Not scene data: set by code (the
  // horn, played by the gameplay controller, sounds from the lead car).
  GameObject* placeAt = nullptr;

  AudioSource() = default;
  AudioSource(const AudioSource& o);  // a copy plays nothing yet

  void play();                       // (re)starts `clip` from its beginning
  void playOneShot(AudioClip* clip);  // overlays a clip without touching `clip`
  void stop();                       // stops `clip` and every one-shot
  bool isPlaying() const;            // `clip` is playing (one-shots do not count)
  float time() const { return time_; }  // [s] into `clip`
  int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  // AudioSystem side.
  void advance(float dt);
  struct Voice {
    AudioClip* clip;
    float time;            // [s]
    std::uint32_t id;      // unique within the source, for outputs to follow one-shots
    std::int64_t started;  // Time::frameCount() when it began
  };
  const std::vector<Voice>& oneShots() const { return oneShots_; }

  static void reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("play", &AudioSource::play)
        .method("playOneShot", &AudioSource::playOneShot)
        .method("stop", &AudioSource::stop);
  }

 private:
  bool playing_ = false;
  float time_ = 0.0f;            // [s]
  std::int64_t startedFrame_ = -1;  // Time::frameCount() when `clip` began
  std::uint32_t nextVoiceId_ = 1;
  std::vector<Voice> oneShots_;
};

}  // namespace engine
