// Every level driven through by the autopilot, headless at 1/60 s, the way
// `nextstop --headless --autopilot --until-scene LevelEnd` runs it: scene load and every frame
// up to the level's end. The figure is the speed-up, simulated seconds over CPU seconds of
// this process (the target is 1,000x on one core). "frames_speedup" leaves out the start-up:
// the CPU time of the same run stopped after its first frame (scene load, one frame, the final
// save) is taken off. Run pinned to one core:
//   taskset -c 3 build/release/bench/bench_levels
// and the same command line through an older nextstop for a before figure:
//   /usr/bin/time -f %U+%S nextstop --headless --autopilot --scene GamePlay --set-int Level=N
//     --set-int mode=M --set-int SelectedCArs=T --set-int tutorial=1 --until-scene LevelEnd --seconds 900
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/registry/Registry.h"
#include "engine/core/Log.h"
#include "progress/GameData.h"

namespace {

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<std::string> levelArgs(int level, const std::string& prefs, const std::string& seconds) {
  const int mode = progress::data::modeOfLevel(level);
  const int train = progress::data::trainsOfMode(mode)->first;
  return {"--headless", "--assets", NEXTSTOP_ASSETS_DIR, "--prefs", prefs, "--scene", "GamePlay",
          "--set-int", "Level=" + std::to_string(level), "--set-int", "mode=" + std::to_string(mode),
          "--set-int", "SelectedCArs=" + std::to_string(train), "--set-int", "tutorial=1", "--autopilot",
          "--until-scene", "LevelEnd", "--seconds", seconds};
}

struct Run {
  double cpu = 0.0;        // [s] of this process
  double simulated = 0.0;  // [s]
  std::string error;       // set when the run failed
  std::string endScene;
};

// The store and the files it keeps beside itself.
void removeStore(const std::string& prefs) {
  for (const char* suffix : {"", ".last-good", ".lock"}) std::filesystem::remove(prefs + suffix);
}

Run runLevel(int level, const std::string& prefs, const std::string& seconds) {
  Run r;
  removeStore(prefs);
  app::ParseResult parsed = app::parseCommandLine(levelArgs(level, prefs, seconds), std::nullopt);
  if (!parsed.ok()) {
    r.error = parsed.error;
    return r;
  }
  std::ostringstream out, err;
  app::HeadlessRunner runner(parsed.options, out, err);
  const double begin = processCpuSeconds();
  const int code = runner.run();
  r.cpu = processCpuSeconds() - begin;
  r.simulated = runner.report().seconds;
  if (code != 0) r.error = "the run failed: " + err.str();
  r.endScene = runner.report().endScene;
  return r;
}

void BM_LevelUnderAutopilot(benchmark::State& state) {
  engine::Log::setQuiet(true);
  app::registerAllTypes();
  const int level = static_cast<int>(state.range(0));
  const std::string prefs =
      (std::filesystem::temp_directory_path() / ("bench_levels_" + std::to_string(level) + ".db")).string();
  double simulated = 0.0, cpu = 0.0, startUp = 0.0;
  for (auto _ : state) {
    const Run whole = runLevel(level, prefs, "900");
    if (whole.error.empty() && whole.endScene != "LevelEnd") {
      state.SkipWithError("the level did not end");
      return;
    }
    const Run first = runLevel(level, prefs, "0.01");  // the load and one frame
    const std::string& error = whole.error.empty() ? first.error : whole.error;
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    cpu += whole.cpu;
    startUp += first.cpu;
    simulated += whole.simulated;
  }
  removeStore(prefs);
  state.counters["simulated_s"] = simulated / double(state.iterations());
  state.counters["speedup"] = cpu > 0 ? simulated / cpu : 0.0;
  state.counters["frames_speedup"] = cpu > startUp ? simulated / (cpu - startUp) : 0.0;
}

// The build's levels, counted before the runs. The table is installed here too: each run's
// command line takes the level's mode from it, and without it the first level of a process
// was driven in the other mode with another train.
int levelCount() {
  progress::data::LevelTable table;
  std::string error;
  progress::data::readLevelsFile(NEXTSTOP_ASSETS_DIR, table, error);
  const int count = table.levelCount();
  progress::data::installLevels(std::move(table));
  return count;
}

BENCHMARK(BM_LevelUnderAutopilot)->DenseRange(1, levelCount())->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
