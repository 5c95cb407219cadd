// The menus: from nothing to the first drawn frame of "Home" (the window, the start-up scene
// and its load of the home screen, as a start of the game does; must stay under 400 ms), and
// making the biggest menu scene, the showroom, live.
// Run with SDL_VIDEODRIVER=offscreen (or under Xvfb).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "app/Startup.h"
#include "app/registry/Registry.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/WindowApp.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

void prepare() {
  Log::setQuiet(true);
  app::registerAllTypes();
}

std::string activeName(Engine& e) { return e.scenes().activeScene() ? e.scenes().activeScene()->name() : ""; }

void BM_StartToFirstHomeFrame(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    Engine e;
    WindowConfig c;
    c.width = 1280;
    c.height = 720;
    c.hidden = true;
    std::string err;
    std::unique_ptr<WindowApp> app = WindowApp::open(e, c, err);
    if (!app || !(installSceneFiles(e.scenes(), kAssets, err) && ::app::installLevelTable(kAssets, err)) || !e.scenes().loadSceneNow("Startup", err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    int frames = 0;
    while (activeName(e) != "Home" && frames < 10) {
      app->frame(1.0 / 60);
      ++frames;
    }
    app->frame(1.0 / 60);  // the first frame of "Home"
    glFinish();
    state.counters["frames"] = frames + 1;
  }
}
BENCHMARK(BM_StartToFirstHomeFrame)->Unit(benchmark::kMillisecond);

void BM_TrainSelectionLoadLive(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    Engine e;
    std::string err;
    Prefs::setInt("mode", 0);
    if (!(installSceneFiles(e.scenes(), kAssets, err) && ::app::installLevelTable(kAssets, err)) || !e.scenes().loadSceneNow("TrainSelection", err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    e.frame(1.0 / 60);
  }
}
BENCHMARK(BM_TrainSelectionLoadLive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
