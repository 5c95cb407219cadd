// Frame time of the GL renderer at 1280x720 offscreen: 2,000 meshes, 40 interface widgets and
// 200 text glyphs. Run with SDL_VIDEODRIVER=offscreen; for two cores add LP_NUM_THREADS=2 and
// taskset -c 0,1. Each iteration is one engine frame finished on the GPU (a 1-pixel read).
// NEXTSTOP_BENCH_SHOT=file.png writes the last frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "app/registry/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/WindowApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Anchors and pivot share one point, so pos is the offset from that point of the parent to the
// same point of the widget, and size is its full size. The new object is handed back through out,
// which must not be null.
RectTransform* widget(Scene& s, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, GameObject** out) {
  GameObject* o = s.createObject("W", parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  *out = o;
  return rt;
}

void buildScene(Scene& s) {
  s.skybox = "day";
  GameObject* cam = s.createObject("Main");
  cam->setPosition(Vec3(0, 12, -40));
  cam->setEulerAngles(Vec3(12, 0, 0));
  cam->addComponent<Camera>();
  s.createObject("Sun")->addComponent<Light>();
  const char* meshes[] = {"box", "cylinder", "sphere", "box"};
  const char* textures[] = {"", "grass", "", "checker"};
  for (int i = 0; i < 2000; ++i) {
    GameObject* o = s.createObject("M");
    // 50 columns by 40 rows, 2.5 apart: x runs from -60 to 62.5 and z from 0 to 97.5. For i = 123
    // that is column 23, row 2, so x = -2.5 and z = 5.
    o->setPosition(Vec3((i % 50) * 2.5f - 60, 0.5f, (i / 50) * 2.5f));
    auto* m = o->addComponent<MeshRenderer>();
    m->mesh = meshes[i % 4];
    m->texture = textures[i % 4];
    // The red and blue cycles of 7 and 5 give 35 colours; with the 4 mesh and texture pairs a
    // combination repeats after 140 objects.
    m->color = Color(0.3f + 0.7f * float(i % 7) / 7, 0.5f, 0.3f + 0.7f * float(i % 5) / 5, 1);
  }
  GameObject* cv = s.createObject("Canvas");
  cv->addComponent<Canvas>();
  GameObject* o = nullptr;
  for (int i = 0; i < 30; ++i) {  // 30 images and buttons
    // Ten to a row, going down from the top left: i = 23 lands at x = 380, y = -160.
    widget(s, cv, Vec2(0, 1), Vec2(20 + (i % 10) * 120.0f, -20 - (i / 10) * 70.0f), Vec2(100, 50), &o);
    o->addComponent<Image>()->color = Color(0.2f, 0.3f, 0.8f, 0.8f);
    if (i % 2) o->addComponent<Button>();
  }
  for (int i = 0; i < 5; ++i) {  // 5 sliders
    widget(s, cv, Vec2(1, 0), Vec2(-20, 20 + i * 50.0f), Vec2(300, 30), &o);
    o->addComponent<Slider>()->setValue(0.2f * i);
  }
  for (int i = 0; i < 5; ++i) {  // 5 labels of 40 letters: 200 glyphs
    widget(s, cv, Vec2(0, 0), Vec2(20, 20 + i * 40.0f), Vec2(900, 36), &o);
    auto* t = o->addComponent<Text>();
    t->text = "NextStopNextStopNextStopNextStopNextStop";
    t->fontSize = 28;
    t->alignment = 3;
  }
}

// The library may call this several times while it settles the iteration count; each call builds
// its own engine, window and scene, outside the timed loop.
void BM_RenderFrame(benchmark::State& state) {
  // The final 0 keeps a driver the caller has already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::setQuiet(true);
  app::registerAllTypes();
  Engine e;
  WindowConfig wc;
  wc.hidden = true;
  std::string err;
  auto app = WindowApp::open(e, wc, err);
  if (!app) {
    state.SkipWithError(("no OpenGL context: " + err).c_str());
    return;
  }
  e.scenes().registerScene("Bench", buildScene);
  if (!e.scenes().loadSceneNow("Bench", err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  unsigned char px[4];
  for (int i = 0; i < 3; ++i) app->frame(1.0 / 60);  // warm up: meshes, textures, atlas
  for (auto _ : state) {
    app->frame(1.0 / 60);
    // GL calls may return before anything is drawn; reading a pixel back waits for the result, so
    // the time covers the drawing and not just its submission.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    benchmark::DoNotOptimize(px[0]);
  }
  // Read once after the loop, so these counts are not averages over the iterations.
  const auto& st = app->renderer().stats();
  state.counters["draws"] = st.drawCalls;
  state.counters["meshes"] = st.instances;
  state.counters["glyphs"] = st.glyphs;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  if (const char* shot = std::getenv("NEXTSTOP_BENCH_SHOT")) app->renderer().writePng(shot);
}
// Wall time, because drawing done on other threads or the GPU would be absent from this thread's
// CPU time.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
