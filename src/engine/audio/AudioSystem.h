#pragma once
// Advances every playing AudioSource (frame step 6) and owns the output device, if any.
namespace engine {
class AudioSystem {
 public:
  void update(float dt);  // unscaled seconds: sound plays on while the game is paused
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

 private:
  float listenerVolume_ = 1.0f;
};
}  // namespace engine
