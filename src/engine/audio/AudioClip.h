#pragma once
// A named sound. Clips are synthesised (`synth` names the recipe, see ClipSynth.h), so no
// sound file is needed; headless runs only use the length. The sound is rendered to fit it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class AudioClip : public Component {
 public:
  std::string clipName;  // for logs and the inspector
  std::string synth;     // recipe: "engine", "brake", "horn", "door", "click", "crash", "coins", "music", "bell", "whistle", "tone", "rise", "beep"
  float length = 1.0f;   // [s]

  static void reflect(TypeBuilder<AudioClip>& t) {
    t.field("clipName", &AudioClip::clipName).field("synth", &AudioClip::synth).field("length", &AudioClip::length);
  }
};

}  // namespace engine
