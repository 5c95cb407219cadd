#pragma once
// Named clips with lengths. play() runs the default clip, play(name) a named one; a clip that
// does not loop stops after its length, on scaled time (it freezes while the game is paused).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Animation : public Component {
 public:
  std::vector<AnimClip> clips;
  std::string clip;  // the default clip's name
  bool playAutomatically = false;
  bool loop = false;

  void play();                             // the default clip
  bool play(const std::string& name);      // false (and a log line) for an unknown name
  void playByName(std::string name) { play(name); }
  void stop();
  bool isPlaying() const { return !current_.empty(); }
  bool isPlaying(const std::string& name) const { return current_ == name; }
  const std::string& currentClip() const { return current_; }
  float time() const { return time_; }  // [s] into the current clip

  void onEnable() override;
  void onDisable() override;
  void advance(float dt);  // AnimationSystem side

  static void reflect(TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("loop", &Animation::loop)
        .method("play", static_cast<void (Animation::*)()>(&Animation::play))
        .method("playByName", &Animation::playByName)
        .method("stop", &Animation::stop);
  }

 private:
  std::string current_;
  float length_ = 0.0f;  // [s]
  float time_ = 0.0f;    // [s]
};

}  // namespace engine
