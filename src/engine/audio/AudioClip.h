#pragma once
// A named sound. `sound` names an entry of the sound table (SoundTable.h: a file under
// assets/sounds); `synth` is the older name of the same field, still read from scenes that use
// it. Headless runs only use the length, which is the clip's timing in every run: a longer
// file is cut at it, a shorter one is followed by silence.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class AudioClip : public Component {
 public:
  std::string clipName;  // for logs and the inspector
  std::string sound;     // the sound table's name: "engine_diesel", "horn", "bell", "music_drive", ...
  std::string synth;     // older scenes' name for `sound`
  float length = 1.0f;   // [s]

  const std::string& soundName() const { return sound.empty() ? synth : sound; }

  static void reflect(TypeBuilder<AudioClip>& t) {
    t.field("clipName", &AudioClip::clipName)
        .field("sound", &AudioClip::sound)
        .field("synth", &AudioClip::synth)
        .field("length", &AudioClip::length);
  }
};

}  // namespace engine
