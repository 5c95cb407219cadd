// Frame cost of the engine loop itself: N plain components updating, with a share of them
// waiting in routines, on objects in a shallow hierarchy.
#include <benchmark/benchmark.h>

#include "app/registry/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Whole engine frames are timed over a scene that mixes two kinds of load: components that do a
// little work in every update, and components whose routine sleeps between pulses. BM_Frame
// registers a callback that fills the scene, loads it, and runs one frame before timing starts, so
// first-frame work stays out of the figure.
struct Spinner : Component {
  float angle = 0.0f;  // [deg]
  void update() override { angle += 90.0f * Time::deltaTime(); }
};

struct Pulser : Component {
  int pulses = 0;
  Routine pulse() {
    for (;;) {
      auto w = wait(0.25f);
      co_await w;
      ++pulses;
    }
  }
  void start() override { startRoutine(pulse()); }
};

void BM_Frame(benchmark::State& state) {
  Log::setQuiet(true);
  const int components = static_cast<int>(state.range(0));
  Engine engine;
  engine.scenes().registerScene("Bench", [&](Scene& s) {
    GameObject* group = nullptr;
    for (int i = 0; i < components; ++i) {
      if (i % 100 == 0) group = s.createObject("Group" + std::to_string(i / 100));
      GameObject* o = s.createObject("O" + std::to_string(i), group);
      // One object in ten waits in a routine: 2000 components give 200 Pulsers and 1800 Spinners,
      // under 20 groups.
      if (i % 10 == 0) o->addComponent<Pulser>();
      else o->addComponent<Spinner>();
    }
  });
  std::string err;
  engine.scenes().loadSceneNow("Bench", err);
  engine.frame(1.0 / 60);
  for (auto _ : state) engine.frame(1.0 / 60);
  // Inverting the rate gives time per component per frame: 2000 components in a 100 us frame come
  // out as 50 ns.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(components), benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
