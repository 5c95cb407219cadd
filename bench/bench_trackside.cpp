// The busiest track side: level 6 of the generated "GamePlay" scene (two crossings, one of
// them the group of four vehicles, limit signs, warnings, checkpoints, the standing wagons),
// with both crossings' traffic on the move. One physics step (placing every collider, the
// detection pass, the trigger and collision events), and one headless frame of logic.
// Run on one core: taskset -c 0 ./build/release/bench/bench_trackside
#include <benchmark/benchmark.h>

#include <string>

#include "app/Startup.h"
#include "app/registry/Registry.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "trackside/TrafficManager.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

// Level 6 under way, with the traffic of both of its crossings moving.
bool busiestLevel(Engine& e, std::string& err) {
  Log::setQuiet(true);
  app::registerAllTypes();
  Prefs::setInt("Level", 6);
  Prefs::setInt("SelectedCArs", 0);
  Prefs::setInt("mode", 0);
  Prefs::setInt("tutorial", 1);
  if (!(installSceneFiles(e.scenes(), kAssets, err) && ::app::installLevelTable(kAssets, err)) || !e.scenes().loadSceneNow("GamePlay", err)) return false;
  for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
  if (GameObject* ok = e.scenes().findByPath("#dlg_objective_ok")) ok->getComponent<Button>()->click();
  if (GameObject* t = e.scenes().findByPath("#ui_throttle")) t->getComponent<Slider>()->setValue(1.0f);
  auto* tm = e.scenes().findObjectOfType<trackside::TrafficManager>();
  if (!tm) {
    err = "no TrafficManager";
    return false;
  }
  for (int s = 0; s < static_cast<int>(tm->TrafficVehicles.size()); ++s) {
    GameObject* traffic = tm->TrafficVehicles[static_cast<std::size_t>(s)];
    if (s == trackside::TrafficManager::kGroupSignal || (traffic && traffic->activeInHierarchy())) {
      tm->closeSignal(s);
    }
  }
  for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);
  return true;
}

void BM_TracksidePhysicsStep(benchmark::State& state) {
  Engine e;
  std::string err;
  if (!busiestLevel(e, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (auto _ : state) {
    e.physics().step(0.02f);
    e.physics().dispatchEvents();
  }
  state.counters["colliders"] = static_cast<double>(e.physics().colliderCount());
}
BENCHMARK(BM_TracksidePhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A whole headless frame at 60 fps (one fixed step in most frames), no drawing.
void BM_TracksideFrameLogic(benchmark::State& state) {
  Engine e;
  std::string err;
  if (!busiestLevel(e, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (auto _ : state) e.frame(1.0 / 60);
}
// 600 frames: ten seconds of driving, well inside the level.
BENCHMARK(BM_TracksideFrameLogic)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
BENCHMARK_MAIN();
