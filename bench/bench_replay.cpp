// Replays: what recording costs a headless frame of the shipped gameplay scene with the
// autopilot driving (Frame/0 without the recorder, Frame/1 with it), and how big the file of a
// whole level's run is (Level/N/0: one recorded autopilot run at 1/60 s; Level/N/1 with the
// frame times of a window, 1/60 s give or take a fifth; counters bytes, frames).
//   build/release/bench/bench_replay [--benchmark_filter=Frame]
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <random>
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

// The build's level table, installed once (the game does it at start-up).
bool installLevelTable() {
  static const bool ok = [] {
    progress::data::LevelTable table;
    std::string error;
    if (!progress::data::readLevelsFile(kAssets, table, error)) return false;
    progress::data::installLevels(std::move(table));
    return true;
  }();
  return ok;
}

void prepare(Engine& e, int level) {
  Log::setQuiet(true);
  app::registerAllTypes();
  std::string err;
  if (!installLevelTable() || !installSceneFiles(e.scenes(), kAssets, err)) std::abort();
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
  const bool windowed = state.range(1) != 0;
  std::mt19937 rng(static_cast<std::uint32_t>(level));
  std::uniform_real_distribution<double> jitter(0.8 * kDt, 1.2 * kDt);
  for (auto _ : state) {
    Engine e;
    prepare(e, level);
    std::optional<drivers::Replay> run;
    drivers::ReplayRecorder recorder(e, 2);
    recorder.onFinished([&](drivers::Replay&& r) { run = std::move(r); });
    std::string err;
    if (!e.scenes().loadStartSceneNow("GamePlay", err)) std::abort();
    autopilotOnEachLoad(e);
    const std::optional<progress::data::Layout> layout = progress::data::layoutFor(level);
    if (!layout) {
      state.SkipWithError("no such level in the build");
      continue;
    }
    const double limit = 60.0 * layout->timeLimitMinutes + 30.0;
    for (double t = 0; !run && t < limit;) {
      const double dt = windowed ? std::round(jitter(rng) * 1e6) / 1e6 : kDt;  // as the window gives them
      e.frame(dt);
      t += dt;
    }
    recorder.finish();
    e.setInputSource(nullptr);
    if (!run) {
      GameObject* lead = e.scenes().findWithTag("car");
      state.SkipWithError(("no run recorded; the scene is " + e.scenes().activeScene()->name() + " timescale " +
                           std::to_string(e.time().scale) + " car z " + std::to_string(lead ? lead->position().z : -1) + " x " + std::to_string(lead ? lead->position().x : -1) + " LevelEnd '" + Prefs::getString("LevelEnd") + "'").c_str());
      return;
    }
    state.counters["bytes"] = double(drivers::writeReplay(*run).size());
    state.counters["frames"] = double(run->frames.size());
    state.counters["seconds"] = run->seconds();
  }
}
BENCHMARK(Level)->ArgsProduct({benchmark::CreateDenseRange(1, 20, 1), {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
