// Passengers on foot: building the nav mesh of one station and of every station of the
// GamePlay scene, and one frame of 40 nav agents and 20 spline walkers (logic only: no
// rendering, no figure posing).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/Startup.h"
#include "app/registry/Registry.h"
#include "engine/core/Log.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/WaypointMover.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "passengers/SplineWalker.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

// GamePlay on level 1, live, after its first frame. With `everyLevel` every level's stations
// are switched on, so the sources see the whole scene's platforms.
bool loadGamePlay(Engine& e, bool everyLevel, std::string& err) {
  Log::setQuiet(true);
  app::registerAllTypes();
  Prefs::setInt("Level", 1);
  Prefs::setInt("SelectedCArs", 0);
  Prefs::setInt("mode", 0);
  if (!(installSceneFiles(e.scenes(), kAssets, err) && ::app::installLevelTable(kAssets, err)) || !e.scenes().loadSceneNow("GamePlay", err)) return false;
  e.frame(1.0 / 60);
  if (everyLevel) {
    std::vector<GameObject*> levels;
    e.scenes().forEachObject([&](GameObject& o) {
      const std::string& n = o.name();
      if (n.rfind("Level_", 0) == 0 && n.size() > 11 && n.compare(n.size() - 11, 11, "_Objectives") == 0)
        levels.push_back(&o);
    });
    for (GameObject* g : levels) g->setActive(true);
  }
  return true;
}

NavGeometry geometryOf(Engine& e, int onlySource) {
  NavGeometry g;
  int i = 0;
  for (NavMeshSource* s : e.scenes().findObjectsOfType<NavMeshSource>())
    if (onlySource < 0 || i++ == onlySource) s->addTo(g);
  return g;
}

void buildBench(benchmark::State& state, bool everyLevel, int onlySource) {
  Engine e;
  std::string err;
  if (!loadGamePlay(e, everyLevel, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  const NavGeometry g = geometryOf(e, onlySource);
  NavBuildResult r;
  for (auto _ : state) {
    r = buildNavMesh(g);
    benchmark::DoNotOptimize(r.mesh.get());
  }
  state.counters["triangles"] = g.triangleCount();
  state.counters["tiles"] = r.tiles;
  state.counters["polygons"] = r.polygons;
}

void BM_NavMeshOneStation(benchmark::State& state) { buildBench(state, false, 0); }
BENCHMARK(BM_NavMeshOneStation)->Unit(benchmark::kMillisecond);

void BM_NavMeshWholeGamePlay(benchmark::State& state) { buildBench(state, true, -1); }
BENCHMARK(BM_NavMeshWholeGamePlay)->Unit(benchmark::kMillisecond);

// A 60 x 60 floor; 40 agents walking to and fro across it, 20 walkers looping round paths.
void BM_PassengersFrame(benchmark::State& state) {
  Log::setQuiet(true);
  app::registerAllTypes();
  Engine e;
  std::vector<NavMeshAgent*> agents;
  e.scenes().registerScene("B", [&](Scene& s) {
    GameObject* floor = s.createObject("Floor");
    floor->setLocalPosition({0, -0.5f, 0});
    floor->setLocalScale({60, 1, 60});
    floor->addComponent<NavMeshSource>();
    for (int i = 0; i < 40; ++i) {
      GameObject* o = s.createObject("Agent" + std::to_string(i));
      o->setLocalPosition({-25.0f + (i % 8) * 7.0f, 0, -25.0f + (i / 8) * 12.0f});
      auto* a = o->addComponent<NavMeshAgent>();
      a->speed = 0.6f + 0.02f * (i % 10);
      agents.push_back(a);
    }
    for (int i = 0; i < 20; ++i) {
      GameObject* path = s.createObject("Path" + std::to_string(i));
      for (int k = 0; k < 6; ++k) {
        const float ang = 6.2831853f * k / 6.0f;
        s.createObject("W", path)->setLocalPosition({-20.0f + (i % 5) * 10 + 3 * std::cos(ang), 0,
                                                     -20.0f + (i / 5) * 10 + 3 * std::sin(ang)});
      }
      auto* w = s.createObject("Walker" + std::to_string(i))->addComponent<passengers::SplineWalker>();
      w->path = path;
      w->loopType = "loop";
      w->onStart = true;
      w->speed = 1.2f;
    }
  });
  std::string err;
  if (!e.scenes().loadSceneNow("B", err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  e.frame(1.0 / 60);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 600 == 0) {
      // New destinations now and then, as stops come and go.
      for (std::size_t i = 0; i < agents.size(); ++i) {
        const Vec3 p = agents[i]->gameObject().position();
        agents[i]->setDestination({-p.x * 0.9f, 0, p.z + ((i % 2) ? 6.0f : -6.0f)});
      }
    }
    e.frame(1.0 / 60);
  }
}
BENCHMARK(BM_PassengersFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
