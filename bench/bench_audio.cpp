// Audio costs: rendering each recipe (done once per clip, when first used or when its source
// registers), and the per-frame advance of many headless sources.
#include <benchmark/benchmark.h>

#include <string>

#include "app/registry/Registry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace {

struct Typical {
  const char* recipe;
  float length;  // [s], as the scenes use it
};
const Typical kTypical[] = {{"engine", 2.0f}, {"brake", 1.5f}, {"horn", 2.0f},   {"door", 1.2f},
                            {"click", 0.1f},  {"crash", 2.5f}, {"coins", 0.8f},  {"music", 8.0f},
                            {"bell", 2.0f},   {"whistle", 1.0f}, {"tone", 1.0f}};

void BM_Render(benchmark::State& state) {
  const Typical& t = kTypical[state.range(0)];
  state.SetLabel(std::string(t.recipe) + " " + std::to_string(t.length).substr(0, 3) + " s");
  for (auto _ : state) benchmark::DoNotOptimize(engine::ClipSynth::render(t.recipe, t.length));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(engine::ClipSynth::sampleCount(t.length)));
}
BENCHMARK(BM_Render)->DenseRange(0, std::size(kTypical) - 1)->Unit(benchmark::kMillisecond);

// One frame of the engine with N sources playing (and looping), no output attached.
void BM_FrameWithSources(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  e.scenes().registerScene("Bench", [n](engine::Scene& s) {
    auto* clip = s.createObject("Clips")->addComponent<engine::AudioClip>();
    clip->synth = "engine";
    clip->length = 1.0f;
    for (int i = 0; i < n; ++i) {
      auto* src = s.createObject("S" + std::to_string(i))->addComponent<engine::AudioSource>();
      src->clip = clip;
      src->loop = true;
      src->playOnAwake = true;
    }
  });
  std::string err;
  e.scenes().loadSceneNow("Bench", err);
  for (auto _ : state) e.frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithSources)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  app::registerAllTypes();
  engine::Log::setQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
