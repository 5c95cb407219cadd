// The generated "GamePlay" scene on level 1 with train 0: reading and making it live, one
// headless frame at full throttle, and one offscreen frame at 1280x720 from the chase view.
// Run with SDL_VIDEODRIVER=offscreen; for two cores add LP_NUM_THREADS=2 and taskset -c 0,1.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "app/registry/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/WindowApp.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

void prepare() {
  Log::setQuiet(true);
  app::registerAllTypes();
}

void chooseLevelOne() {
  Prefs::setInt("Level", 1);
  Prefs::setInt("SelectedCArs", 0);
  Prefs::setInt("mode", 0);
  Prefs::setInt("tutorial", 1);
}

bool loadGamePlay(Engine& e, std::string& err) {
  chooseLevelOne();
  return installSceneFiles(e.scenes(), kAssets, err) && ::app::installLevelTable(kAssets, err) && e.scenes().loadSceneNow("GamePlay", err);
}

// Objective dismissed, throttle fully open.
void startDriving(Engine& e) {
  if (GameObject* ok = e.scenes().findByPath("#dlg_objective_ok")) ok->getComponent<Button>()->click();
  if (GameObject* t = e.scenes().findByPath("#ui_throttle")) t->getComponent<Slider>()->setValue(1.0f);
}

void BM_GamePlayReadFile(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    SceneLoadResult r = loadSceneFile(kAssets + "/scenes/GamePlay.json", "GamePlay", false);
    if (!r.scene) {
      state.SkipWithError(r.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(r.scene.get());
  }
}
BENCHMARK(BM_GamePlayReadFile)->Unit(benchmark::kMillisecond);

// loadSceneFile and making the scene live (awake, enable, level setup) on a fresh engine.
void BM_GamePlayLoadLive(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    Engine e;
    std::string err;
    if (!loadGamePlay(e, err)) {
      state.SkipWithError(err.c_str());
      return;
    }
  }
}
BENCHMARK(BM_GamePlayLoadLive)->Unit(benchmark::kMillisecond);

void BM_GamePlayHeadlessFrame(benchmark::State& state) {
  prepare();
  Engine e;
  std::string err;
  if (!loadGamePlay(e, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  e.frame(1.0 / 60);
  startDriving(e);
  for (auto _ : state) e.frame(1.0 / 60);
  GameObject* speed = e.scenes().findByPath("#ui_speed");
  if (!speed) state.SkipWithError("the level ended during the run");
  else state.SetLabel("speed " + speed->getComponent<Text>()->text);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// 100 s of play: well inside the level's countdown, after which "LevelEnd" would be measured.
BENCHMARK(BM_GamePlayHeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// Each iteration is one engine frame finished on the GPU (a 1-pixel read).
void BM_GamePlayWindowedFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  prepare();
  Engine e;
  WindowConfig wc;
  wc.width = 1280;
  wc.height = 720;
  wc.hidden = true;
  std::string err;
  auto app = WindowApp::open(e, wc, err);
  if (!app) {
    state.SkipWithError(("no OpenGL context: " + err).c_str());
    return;
  }
  if (!loadGamePlay(e, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  app->frame(1.0 / 60);
  startDriving(e);
  unsigned char px[4];
  for (int i = 0; i < 3; ++i) app->frame(1.0 / 60);  // warm up: meshes, textures, atlas
  std::vector<double> frames;  // [ms]
  const double cpu0 = processCpuMs();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    app->frame(1.0 / 60);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    benchmark::DoNotOptimize(px[0]);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // CPU of every thread (the game and the rasterizer's), steadier than the wall clock on a busy machine.
  if (!frames.empty()) state.counters["cpu_ms"] = (processCpuMs() - cpu0) / double(frames.size());
  if (!frames.empty()) {
    std::nth_element(frames.begin(), frames.begin() + long(frames.size() / 2), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
  }
  if (!e.scenes().findByPath("#ui_speed")) state.SkipWithError("the level ended during the run");
  const auto& st = app->renderer().stats();
  state.counters["draws"] = st.drawCalls;
  state.counters["meshes"] = st.instances;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePlayWindowedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
