#pragma once
// A named sound. Clips are synthesised at start-up (`synth` names the recipe, see audio/),
// so no sound file is needed; headless runs only use the length.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class AudioClip : public Component {
 public:
  std::string clipName;  // for logs and the inspector
  std::string synth;     // recipe: "engine", "brake", "horn", "door", "click", "crash", "coins", "music", ...
  float length = 1.0f;   // [s]

  static void reflect(TypeBuilder<AudioClip>& t) {
    t.field("clipName", &AudioClip::clipName).field("synth", &AudioClip::synth).field("length", &AudioClip::length);
  }
};

}  // namespace engine
