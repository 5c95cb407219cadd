#pragma once
// Plays clips. Playback time runs on unscaled time, so a clip ends after its length even while
// the game is paused; isPlaying() goes false then (unless it loops). The AudioSystem advances
// every source and, when a device is open, mixes them at volume x listener volume.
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
  bool playOnAwake = false;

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
    float time;  // [s]
  };
  const std::vector<Voice>& oneShots() const { return oneShots_; }

  static void reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("play", &AudioSource::play)
        .method("playOneShot", &AudioSource::playOneShot)
        .method("stop", &AudioSource::stop);
  }

 private:
  bool playing_ = false;
  float time_ = 0.0f;  // [s]
  std::vector<Voice> oneShots_;
};

}  // namespace engine
