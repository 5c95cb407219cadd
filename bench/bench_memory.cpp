// Peak resident memory of the windowed game in GamePlay at 1280x720, as /usr/bin/time -v reports
// it ("Maximum resident set size"): the game binary runs as a child for a few seconds on the
// offscreen video driver with two software-GL threads and the dummy sound device, from a fresh
// store (so the first start's render-scale choice is in it), at the first level and at the
// largest. The figure is the counter peak_rss_kb, in the unit /usr/bin/time prints; the time is
// only the run's length.
// A player comes to GamePlay through the menus, so the second case starts at the home screen
// and presses Play, the first mode, Play under the train and the first level: the menus' share
// is still held while GamePlay loads, which makes that load the peak of such a run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The child's peak RSS in kB, or -1 when it did not run to a normal end. With a `script` it
// starts at the home screen and follows the script for 9 s, else it starts in GamePlay.
long runGame(int level, const std::string& prefs, const std::string& script = "") {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("LP_NUM_THREADS", "2", 1);
    const std::string lv = "Level=" + std::to_string(level);
    if (!script.empty())
      execl(NEXTSTOP_GAME_BINARY, NEXTSTOP_GAME_BINARY, "--seconds", "9", "--size", "1280x720", "--prefs",
            prefs.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    else
      execl(NEXTSTOP_GAME_BINARY, NEXTSTOP_GAME_BINARY, "--scene", "GamePlay", "--seconds", "5", "--size",
            "1280x720", "--prefs", prefs.c_str(), "--set-int", lv.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return use.ru_maxrss;
}

void BM_GamePlayPeakMemory(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  char dir[] = "/tmp/nextstop-bench-memory-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string prefs = std::string(dir) + "/prefs.db";
  long peak = 0;
  for (auto _ : state) {
    std::remove(prefs.c_str());
    const long kb = runGame(level, prefs);
    if (kb < 0) {
      state.SkipWithError("the game did not run to its end");
      break;
    }
    peak = std::max(peak, kb);
  }
  for (const std::string& f : {prefs, prefs + ".lock", prefs + ".last-good"}) std::remove(f.c_str());
  rmdir(dir);
  state.counters["peak_rss_kb"] = static_cast<double>(peak);
}

void BM_ThroughTheMenusPeakMemory(benchmark::State& state) {
  char dir[] = "/tmp/nextstop-bench-memory-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string prefs = std::string(dir) + "/prefs.db", script = std::string(dir) + "/menus.json";
  if (std::FILE* f = std::fopen(script.c_str(), "w")) {
    std::fputs("[{\"at\": 1.0, \"click\": \"#play\"}, {\"at\": 2.5, \"click\": \"#mode0\"},"
               " {\"at\": 4.0, \"click\": \"#playtrain\"}, {\"at\": 5.5, \"click\": \"#level1\"}]",
               f);
    std::fclose(f);
  }
  long peak = 0;
  for (auto _ : state) {
    std::remove(prefs.c_str());
    const long kb = runGame(1, prefs, script);
    if (kb < 0) {
      state.SkipWithError("the game did not run to its end");
      break;
    }
    peak = std::max(peak, kb);
  }
  for (const std::string& f : {prefs, prefs + ".lock", prefs + ".last-good", script}) std::remove(f.c_str());
  rmdir(dir);
  state.counters["peak_rss_kb"] = static_cast<double>(peak);
}

}  // namespace

BENCHMARK(BM_ThroughTheMenusPeakMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_GamePlayPeakMemory)->Arg(1)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
