// Windowed frames of the generated "GamePlay" scene at 1280x720 beyond the chase view at
// level 1: every level's start and its busiest stretch, the whole map from the overview
// camera, and a paused frame under the pause dialog. Each iteration is one engine frame
// finished on the GPU (a 1-pixel read).
// The busiest stretch is found once per level: the autopilot drives the level through, a frame
// is drawn every few seconds, and the one with the most meshes in view wins; the measured run
// drives the same number of frames (the game is deterministic at a fixed step) and measures there.
// Run with SDL_VIDEODRIVER=offscreen; for two cores add LP_NUM_THREADS=2 and taskset -c 0,1.
// NEXTSTOP_RENDER_SCALE (0.25..1) draws the 3D at that fraction of the window;
// NEXTSTOP_BENCH_SIZE=WxH opens the window at that size instead (1920x1080 for the 4-core figures);
// NEXTSTOP_BENCH_SHOT=DIR writes a picture of each measured view into DIR.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "app/registry/Registry.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/WindowApp.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "drivers/Autopilot.h"
#include "flow/Terrian.h"

using namespace engine;

namespace {

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

double sinceMs(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Times the renderer's own work on the game thread (culling, uploads, draw calls and the
// vertex work software GL does inside them), apart from the game logic around it.
struct TimedRenderer : FrameRenderer {
  FrameRenderer* inner = nullptr;
  double lastMs = 0;  // [ms]
  void render() override {
    const auto t0 = std::chrono::steady_clock::now();
    inner->render();
    lastMs = sinceMs(t0);
  }
};

struct Game {
  TimedRenderer timed;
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
    if (const char* s = std::getenv("NEXTSTOP_BENCH_SIZE")) {
      int w = 0, h = 0;
      if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 240) wc.width = w, wc.height = h;
    }
    wc.hidden = true;
    app = WindowApp::open(*engine, wc, error);
    if (!app) {
      error = "no OpenGL context: " + error;
      return;
    }
    timed.inner = &app->renderer();
    engine->setRenderer(&timed);
    if (const char* s = std::getenv("NEXTSTOP_RENDER_SCALE")) {
      GlRenderer::Settings st = app->renderer().settings();
      st.renderScale = float(std::atof(s));
      app->renderer().setSettings(st);
    }
    Prefs::setInt("Level", level);
    Prefs::setInt("SelectedCArs", 0);
    Prefs::setInt("mode", level > 10 ? 1 : 0);
    Prefs::setInt("tutorial", 1);
    if (!(installSceneFiles(engine->scenes(), kAssets, error) && ::app::installLevelTable(kAssets, error)) || !engine->scenes().loadSceneNow("GamePlay", error)) return;
    // The same sky every run (a level picks one at random), so pictures compare.
    engine->random().reseed(std::uint32_t(level));
    app->frame(1.0 / 60);
    click("#dlg_objective_ok");
    if (GameObject* t = find("#ui_throttle")) t->getComponent<Slider>()->setValue(1.0f);
  }
  GameObject* find(const std::string& path) { return engine->scenes().findByPath(path); }
  void click(const std::string& path) {
    if (GameObject* b = find(path)) b->getComponent<Button>()->click();
  }
  bool playing() { return find("#ui_speed") != nullptr; }
  // Game frames of 1/60 s without drawing (the renderer is unplugged meanwhile); stops early
  // when the level ends. Returns the frames run.
  long drive(long frames) {
    engine->setRenderer(nullptr);
    long n = 0;
    for (; n < frames && playing(); ++n) engine->frame(1.0 / 60);
    engine->setRenderer(&timed);
    return n;
  }
  void measure(benchmark::State& state, const std::string& label) {
    unsigned char px[4];
    // NEXTSTOP_BENCH_SHOT=DIR: a picture of what is measured, DIR/NAME.png.
    if (const char* dir = std::getenv("NEXTSTOP_BENCH_SHOT")) {
      app->renderer().requestScreenshot(std::string(dir) + "/" + label + ".png");
    }
    for (int i = 0; i < 3; ++i) app->frame(1.0 / 60);  // warm up: meshes, textures, atlas
    double reused = 0;
    std::vector<double> frames, draws;  // [ms]
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      app->frame(1.0 / 60);
      glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
      benchmark::DoNotOptimize(px[0]);
      frames.push_back(sinceMs(t0));
      draws.push_back(timed.lastMs);
      reused += app->renderer().stats().reused ? 1 : 0;
    }
    if (frames.empty()) return;
    // CPU of every thread (the game and the rasterizer's), steadier than the wall clock on a busy machine.
    state.counters["cpu_ms"] = (processCpuMs() - cpu0) / double(frames.size());
    state.counters["median_ms"] = median(frames);
    state.counters["submit_ms"] = median(draws);
    const auto& st = app->renderer().stats();
    state.counters["draws"] = st.drawCalls;
    state.counters["meshes"] = st.instances;
    state.counters["reused"] = benchmark::Counter(reused, benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  }
};

constexpr long kSampleFrames = 180;      // between two looks while searching, 3 s
constexpr long kLongestLevel = 60 * 900;  // [frames]; a level lasts less
constexpr long kEndMargin = 60 * 10;      // [frames] before the level's end not chosen: the
                                          // measurement must not run into the result screen

// Frames from the start to the busiest moment of the level under the autopilot; -1: the level
// could not be played.
long busiestFrame(int level) {
  static std::map<int, long> found;
  if (auto it = found.find(level); it != found.end()) return it->second;
  Game g(level);
  if (!g.error.empty()) return found[level] = -1;
  drivers::Autopilot::engageAll();
  std::vector<std::pair<long, int>> looks;  // frame, meshes drawn
  long frame = 0;
  while (frame < kLongestLevel && g.playing()) {
    g.app->frame(1.0 / 60);
    const int meshes = g.app->renderer().stats().instances;
    // A picture that stands still (a station scene waiting for the doors to be opened) is
    // shown again from the next frame on, not drawn: not a busy stretch.
    g.app->frame(1.0 / 60);
    if (!g.app->renderer().stats().reused) looks.emplace_back(frame, meshes);
    frame += 2;
    frame += g.drive(kSampleFrames);
  }
  long best = 0;
  int most = -1;
  for (const auto& [f, meshes] : looks)
    if (f + kEndMargin < frame && meshes > most) most = meshes, best = f;
  return found[level] = best;
}

// Arg 0: level (1..20); arg 1: 0 at the start (throttle open), 1 at its busiest moment with the
// autopilot driving (stations with passengers, crossings, traffic).
void BM_LevelFrame(benchmark::State& state) {
  const int level = int(state.range(0));
  const long at = state.range(1) == 1 ? busiestFrame(level) : 0;
  Game g(level);
  if (!g.error.empty() || at < 0) {
    state.SkipWithError(g.error.empty() ? "the level could not be played" : g.error.c_str());
    return;
  }
  if (state.range(1) == 1) {
    drivers::Autopilot::engageAll();
    if (g.drive(at) < at) {
      state.SkipWithError("the level ended before its busiest moment: the run is not repeatable");
      return;
    }
  }
  g.measure(state, "level" + std::to_string(level) + (state.range(1) == 1 ? "_busiest" : "_start"));
  state.counters["at_s"] = double(at) / 60.0;
  if (!g.playing()) state.SkipWithError("the level ended during the measurement");
}
// The default minimum time (0.5 s) unless --benchmark_min_time says otherwise.
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 20, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The overview camera alone: the whole map in view.
void BM_TopViewFrame(benchmark::State& state) {
  Game g(1);
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  for (Camera* c : g.engine->scenes().findObjectsOfType<Camera>())
    if (c->gameObject().tag() != "MainCamera") c->gameObject().setActive(false);
  g.measure(state, "top");
}
BENCHMARK(BM_TopViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The pause dialog over the chase view: the game stands still.
void BM_PausedDialogFrame(benchmark::State& state) {
  Game g(1);
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  g.drive(120);
  g.click("#ui_pause");
  if (!g.find("#dlg_pause") || !g.find("#dlg_pause")->activeInHierarchy()) {
    state.SkipWithError("the pause dialog did not open");
    return;
  }
  g.measure(state, "paused");
}
BENCHMARK(BM_PausedDialogFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A whole level in the window under the autopilot, every frame drawn and timed: the uneven
// frames a median hides. After the first second (loading, first uploads): the median, the
// 99th percentile, the worst frame and how many took longer than 33 ms. Arg: the level.
void BM_WholeLevelFrames(benchmark::State& state) {
  Game g(int(state.range(0)));
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  drivers::Autopilot::engageAll();
  unsigned char px[4];
  std::vector<double> frames;  // [ms]
  for (auto _ : state) {
    for (long n = 0; n < kLongestLevel && g.playing(); ++n) {
      const auto t0 = std::chrono::steady_clock::now();
      g.app->frame(1.0 / 60);
      glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
      benchmark::DoNotOptimize(px[0]);
      if (n >= 60) frames.push_back(sinceMs(t0));
    }
  }
  if (frames.empty()) return;
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  state.counters["frames"] = double(sorted.size());
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  state.counters["worst_ms"] = sorted.back();
  state.counters["over33"] = double(std::count_if(sorted.begin(), sorted.end(), [](double f) { return f > 33.0; }));
  state.counters["over16_7"] = double(std::count_if(sorted.begin(), sorted.end(), [](double f) { return f > 16.7; }));
}
BENCHMARK(BM_WholeLevelFrames)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
