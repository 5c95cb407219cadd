#pragma once
// Advances every enabled AudioSource (frame step 6) and, when an output is attached, tells it
// what starts and stops. Headless runs attach none: sources keep their state and timing only.
#include <vector>

namespace engine {

class AudioSource;
class AudioClip;

// A sound output (SDL_mixer in the windowed game). Optional.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void started(AudioSource& source, AudioClip& clip, bool main) = 0;  // main: the source's own clip
  virtual void stopped(AudioSource& source) = 0;
  virtual void update(const std::vector<AudioSource*>& sources, float listenerVolume) = 0;
};

class AudioSystem {
 public:
  void update(float dt);  // unscaled seconds: sound plays on while the game is paused
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  void setOutput(AudioOutput* out) { output_ = out; }
  AudioOutput* output() const { return output_; }

  // AudioSource side.
  void add(AudioSource* s);
  void remove(AudioSource* s);
  void started(AudioSource& s, AudioClip* clip, bool main);
  void stopped(AudioSource& s);
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  float listenerVolume_ = 1.0f;
  std::vector<AudioSource*> sources_;
  AudioOutput* output_ = nullptr;
};

}  // namespace engine
