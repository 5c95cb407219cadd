// Windowed frames of the generated "GamePlay" scene at 1280x720 beyond the chase view at
// level 1: every level's start and its busiest stretch, the whole map from the overview
// camera, and a paused frame under the pause dialog. Each iteration is one engine frame
// finished on the GPU (a 1-pixel read).
// Run with SDL_VIDEODRIVER=offscreen; for two cores add LP_NUM_THREADS=2 and taskset -c 0,1.
// NEXTSTOP_RENDER_SCALE (0.25..1) draws the 3D at that fraction of the window.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/WindowApp.h"
#include "engine/runtime/Engine.h"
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

const std::string kAssets = std::string(NEXTSTOP_SOURCE_DIR) + "/assets";

struct Game {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowApp> app;
  std::string error;

  explicit Game(int level) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::setQuiet(true);
    app::registerAllTypes();
    engine = std::make_unique<Engine>();
    WindowConfig wc;
    wc.width = 1280;
    wc.height = 720;
    wc.hidden = true;
    app = WindowApp::open(*engine, wc, error);
    if (!app) {
      error = "no OpenGL context: " + error;
      return;
    }
    if (const char* s = std::getenv("NEXTSTOP_RENDER_SCALE")) {
      GlRenderer::Settings st = app->renderer().settings();
      st.renderScale = float(std::atof(s));
      app->renderer().setSettings(st);
    }
    Prefs::setInt("Level", level);
    Prefs::setInt("SelectedCArs", 0);
    Prefs::setInt("mode", level > 10 ? 1 : 0);
    Prefs::setInt("tutorial", 1);
    if (!installSceneFiles(engine->scenes(), kAssets, error) || !engine->scenes().loadSceneNow("GamePlay", error)) return;
    app->frame(1.0 / 60);
    click("#dlg_objective_ok");
    if (GameObject* t = find("#ui_throttle")) t->getComponent<Slider>()->setValue(1.0f);
  }
  GameObject* find(const std::string& path) { return engine->scenes().findByPath(path); }
  void click(const std::string& path) {
    if (GameObject* b = find(path)) b->getComponent<Button>()->click();
  }
  // Game time without drawing: the renderer is unplugged meanwhile.
  void drive(double seconds) {
    engine->setRenderer(nullptr);
    for (double t = 0; t < seconds; t += 1.0 / 60) engine->frame(1.0 / 60);
    engine->setRenderer(&app->renderer());
  }
  void measure(benchmark::State& state) {
    unsigned char px[4];
    for (int i = 0; i < 3; ++i) app->frame(1.0 / 60);  // warm up: meshes, textures, atlas
    double reused = 0;
    std::vector<double> frames;  // [ms]
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      app->frame(1.0 / 60);
      glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
      benchmark::DoNotOptimize(px[0]);
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      reused += app->renderer().stats().reused ? 1 : 0;
    }
    // CPU of every thread (the game and the rasterizer's), steadier than the wall clock on a busy machine.
    if (!frames.empty()) state.counters["cpu_ms"] = (processCpuMs() - cpu0) / double(frames.size());
    if (!frames.empty()) {
      std::nth_element(frames.begin(), frames.begin() + long(frames.size() / 2), frames.end());
      state.counters["median_ms"] = frames[frames.size() / 2];
    }
    const auto& st = app->renderer().stats();
    state.counters["draws"] = st.drawCalls;
    state.counters["meshes"] = st.instances;
    state.counters["reused"] = benchmark::Counter(reused, benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  }
};

// Arg 0: level (1..20); arg 1: 0 at the start, 1 after 40 s at full throttle (past the
// first stations, crossings and traffic).
void BM_LevelFrame(benchmark::State& state) {
  Game g(int(state.range(0)));
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  if (state.range(1) == 1) g.drive(40.0);
  g.measure(state);
  if (!g.find("#ui_speed")) state.SkipWithError("the level ended before the measurement");
}
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 20, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// The overview camera alone: the whole map in view.
void BM_TopViewFrame(benchmark::State& state) {
  Game g(1);
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  for (Camera* c : g.engine->scenes().findObjectsOfType<Camera>())
    if (c->gameObject().tag() != "MainCamera") c->gameObject().setActive(false);
  g.measure(state);
}
BENCHMARK(BM_TopViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The pause dialog over the chase view: the game stands still.
void BM_PausedDialogFrame(benchmark::State& state) {
  Game g(1);
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  g.drive(2.0);
  g.click("#ui_pause");
  if (!g.find("#dlg_pause") || !g.find("#dlg_pause")->activeInHierarchy()) {
    state.SkipWithError("the pause dialog did not open");
    return;
  }
  g.measure(state);
}
BENCHMARK(BM_PausedDialogFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
