// Audio costs: rendering each recipe (build time, in soundgen), and one frame of the engine
// with N sources playing through OpenAL, the mix rendered on the game's clock (the recorder:
// the same mixing a device's thread does, here on the calling thread so it is measured).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Recipes.h"
#include "app/registry/Registry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

namespace {

struct Typical {
  const char* recipe;
  float length;  // [s], as content/sounds.json renders it
};
const Typical kTypical[] = {{"engine_diesel", 4.0f}, {"engine_steam", 4.0f}, {"brake", 1.5f}, {"horn", 2.0f},
                            {"click", 0.1f},         {"crash", 2.5f},        {"bell", 2.0f},  {"hubbub", 8.0f},
                            {"music_drive", 20.0f}};

void BM_Render(benchmark::State& state) {
  const Typical& t = kTypical[state.range(0)];
  state.SetLabel(std::string(t.recipe) + " " + std::to_string(t.length).substr(0, 4) + " s");
  for (auto _ : state) benchmark::DoNotOptimize(soundgen::render(t.recipe, t.length));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(soundgen::frameCount(t.length)));
}
BENCHMARK(BM_Render)->DenseRange(0, std::size(kTypical) - 1)->Unit(benchmark::kMillisecond);

// One 60 Hz frame with N sources playing: half 3D engine loops spread along a line and
// pitched apart, the rest bells, hubbub and one streamed music track. `output` 0: none
// (the headless cost), 1: OpenAL mixing 735 frames of stereo per frame.
void BM_FrameWithSources(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool mixed = state.range(1) != 0;
  engine::Engine e;
  e.audio().loadSounds(std::string(NEXTSTOP_ASSETS_DIR) + "/sounds/index.json");
  engine::OpenALOutput* out = nullptr;
  if (mixed) {
    auto r = engine::OpenALOutput::openRecorder();
    out = r.get();
    e.audio().adoptOutput(std::move(r));
  }
  e.scenes().registerScene("Bench", [n](engine::Scene& s) {
    s.createObject("Listener")->addComponent<engine::Camera>();
    const char* sounds[] = {"engine_diesel", "engine_electric", "bell", "hubbub"};
    std::vector<engine::AudioClip*> clips;
    auto* holder = s.createObject("Clips");
    for (const char* name : sounds) {
      auto* c = holder->addComponent<engine::AudioClip>();
      c->sound = name;
      c->length = 2.0f;
      clips.push_back(c);
    }
    auto* music = holder->addComponent<engine::AudioClip>();
    music->sound = "music_drive";
    music->length = 137.14f;
    for (int i = 0; i < n; ++i) {
      auto* o = s.createObject("S" + std::to_string(i));
      o->setLocalPosition({static_cast<float>(i % 8) * 10.0f - 40.0f, 0.0f, static_cast<float>(i / 8) * 10.0f});
      auto* src = o->addComponent<engine::AudioSource>();
      src->clip = i == 0 ? music : clips[static_cast<std::size_t>(i) < static_cast<std::size_t>(n / 2) ? i % 2 : 2 + i % 2];
      src->loop = true;
      src->pitch = 0.8f + 0.02f * static_cast<float>(i);
      src->volume = 0.5f;
      src->playOnAwake = true;
    }
  });
  std::string err;
  e.scenes().loadSceneNow("Bench", err);
  e.frame(1.0 / 60);
  for (auto _ : state) {
    e.frame(1.0 / 60);
    if (out && out->recorded().samples.size() > 44100 * 20) out->clearRecording();
  }
  state.SetLabel(std::to_string(n) + " sources, " + (mixed ? "OpenAL mix" : "no output") +
                 (out ? ", " + std::to_string(out->voiceCount()) + " voices" : ""));
}
BENCHMARK(BM_FrameWithSources)->Args({32, 0})->Args({32, 1})->Args({8, 1})->Args({64, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  app::registerAllTypes();
  engine::Log::setQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
