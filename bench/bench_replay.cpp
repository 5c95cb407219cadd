// Replays: what recording costs a headless frame of the shipped gameplay scene with the
// autopilot driving (Frame/0 without the recorder, Frame/1 with it), and how big the file of a
// whole level's run at 1/60 s is (Level/N: one recorded autopilot run; counters bytes, frames).
//   build/release/bench/bench_replay [--benchmark_filter=Frame]
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "app/registry/Registry.h"
#include "drivers/Autopilot.h"
#include "drivers/Replay.h"
#include "drivers/ReplayRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr double kDt = 1.0 / 60;

void prepare(Engine& e, int level) {
  Log::setQuiet(true);
  app::registerAllTypes();
  std::string err;
  if (!installSceneFiles(e.scenes(), kAssets, err)) std::abort();
  Prefs::setInt("Level", level);
  Prefs::setInt("mode", progress::data::modeOfLevel(level));
  Prefs::setInt("tutorial", 1);
  Prefs::setInt("SelectedCArs", progress::data::trainsOfMode(progress::data::modeOfLevel(level))->first);
}

// As the headless runner does: the autopilot engaged once for each scene load.
void autopilotOnEachLoad(Engine& e) {
  e.setInputSource([&e, engagedAt = std::uint64_t(0)]() mutable {
    if (e.scenes().loadCount() == engagedAt) return;
    engagedAt = e.scenes().loadCount();
    drivers::Autopilot::engageAll();
  });
}

void Frame(benchmark::State& state) {
  Engine e;
  prepare(e, 1);
  std::optional<drivers::ReplayRecorder> recorder;
  if (state.range(0)) recorder.emplace(e, 2);
  std::string err;
  if (!e.scenes().loadStartSceneNow("GamePlay", err)) std::abort();
  autopilotOnEachLoad(e);
  for (int i = 0; i < 120; ++i) e.frame(kDt);  // past the start
  for (auto _ : state) e.frame(kDt);
  e.setInputSource(nullptr);
}
// 6000 frames: about the length of a level, so the run stays inside one.
BENCHMARK(Frame)->Arg(0)->Arg(1)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void Level(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Engine e;
    prepare(e, level);
    std::optional<drivers::Replay> run;
    drivers::ReplayRecorder recorder(e, 2);
    recorder.onFinished([&](drivers::Replay&& r) { run = std::move(r); });
    std::string err;
    if (!e.scenes().loadStartSceneNow("GamePlay", err)) std::abort();
    autopilotOnEachLoad(e);
    const double limit = 60.0 * progress::data::layoutFor(level)->timeLimitMinutes + 30.0;
    for (double t = 0; !run && t < limit; t += kDt) e.frame(kDt);
    recorder.finish();
    e.setInputSource(nullptr);
    if (!run) std::abort();
    state.counters["bytes"] = double(drivers::writeReplay(*run).size());
    state.counters["frames"] = double(run->frames.size());
    state.counters["seconds"] = run->seconds();
  }
}
BENCHMARK(Level)->DenseRange(1, 20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
