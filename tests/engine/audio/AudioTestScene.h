#pragma once
// A small scene for the audio tests: a "Clips" object holding clips and a "Speaker" object with
// one AudioSource, built in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"

namespace audiotest {

constexpr double kDt = 1.0 / 60.0;  // [s] per frame

struct SpeakerSetup {
  std::string synth = "tone";
  float length = 1.0f;  // [s]
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1.0f;
};

inline engine::AudioClip* addClip(engine::GameObject& holder, const std::string& synth, float length) {
  auto* c = holder.addComponent<engine::AudioClip>();
  c->clipName = synth;
  c->synth = synth;
  c->length = length;
  return c;
}

// Registers and loads a scene named `name` with the speaker; returns its source.
inline engine::AudioSource* loadSpeakerScene(engine::Engine& e, const SpeakerSetup& setup,
                                             const std::string& name = "AudioTest") {
  e.scenes().registerScene(name, [setup](engine::Scene& s) {
    engine::GameObject* clips = s.createObject("Clips");
    auto* src = s.createObject("Speaker")->addComponent<engine::AudioSource>();
    src->clip = addClip(*clips, setup.synth, setup.length);
    src->loop = setup.loop;
    src->playOnAwake = setup.playOnAwake;
    src->volume = setup.volume;
  });
  std::string err;
  EXPECT_TRUE(e.scenes().loadSceneNow(name, err)) << err;
  return e.scenes().findObjectOfType<engine::AudioSource>();
}

inline void run(engine::Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.frame(kDt);
}

}  // namespace audiotest
