// The interface's own cost per frame, apart from the 3D: laying out every widget, shaping and
// placing the text, batching the quads (Batch), and the same drawn into the window (Draw), for
// the menu screens with the most text and the driving HUD at two window sizes.
// Run with SDL_VIDEODRIVER=offscreen (or under Xvfb).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "app/registry/Registry.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/UiRenderer.h"
#include "engine/runtime/WindowApp.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_SOURCE_DIR) + "/assets";
const char* const kScenes[] = {"Home", "LevelSelection", "Settings", "GamePlay"};
struct Size {
  int w, h;
};
const Size kSizes[] = {{1280, 720}, {2560, 1440}};

void run(benchmark::State& state, bool draw) {
  Log::setQuiet(true);
  app::registerAllTypes();
  const std::string scene = kScenes[state.range(0)];
  const Size size = kSizes[state.range(1)];
  Engine e;
  WindowConfig c;
  c.width = size.w;
  c.height = size.h;
  c.hidden = true;
  std::string err;
  std::unique_ptr<WindowApp> app = WindowApp::open(e, c, err);
  if (!app || !installSceneFiles(e.scenes(), kAssets, err) || !e.scenes().loadSceneNow(scene, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 3; ++i) app->frame(1.0 / 60);  // started, first layout settled
  UiRenderer ui;
  if (!ui.init()) {
    state.SkipWithError("the interface renderer did not start");
    return;
  }
  const Vec2 screen(float(size.w), float(size.h));
  const float scale = uiScaling(screen).scale;
  int glyphs = 0;
  for (auto _ : state) {
    ui.begin();
    ui.widgets(layoutInterface(e.scenes(), screen), scale);
    glyphs = ui.glyphsDrawn();
    if (draw) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      ui.flush(size.w, size.h);
      glFinish();
    }
  }
  state.SetLabel(scene + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
  state.counters["glyphs"] = glyphs;
}

void BM_InterfaceBatch(benchmark::State& state) { run(state, false); }
void BM_InterfaceDraw(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_InterfaceBatch)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(BM_InterfaceDraw)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
