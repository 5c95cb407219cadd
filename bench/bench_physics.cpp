// One physics step (world step + event dispatch) of a level-like scene: kinematic cars
// running along a line of static trigger markers, with some static solids beside the track.
// Arguments: scale (1 = 12 cars, 300 triggers, 20 solids), and whether game code moves every
// static trigger each step (the cost of placing everything, against moving only the cars).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/registry/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Cars are moved along lanes of trigger markers, and the physics world is stepped directly instead
// of through an engine frame, so only physics and the moves are timed. Level owns the engine and
// builds the scene; each pass of BM_PhysicsStep then calls move, step and dispatchEvents in that
// order, so the step sees the new positions and its events go out before the next move. Counter
// tallies the trigger callbacks on markers and cars alike.
struct Counter : Component {
  int calls = 0;
  void onTriggerEnter(Collider&) override { ++calls; }
  void onTriggerStay(Collider&) override { ++calls; }
  void onTriggerExit(Collider&) override { ++calls; }
};

constexpr float kTrackLength = 600.0f;  // world units; the cars wrap round

struct Level {
  Engine engine;
  std::vector<GameObject*> cars;
  std::vector<GameObject*> triggers;
  float t = 0;

  explicit Level(int scale) {
    engine.scenes().registerScene("Bench", [](Scene&) {});
    std::string error;
    engine.scenes().loadSceneNow("Bench", error);
    SceneManager& sm = engine.scenes();
    const int nTriggers = 300 * scale, nSolids = 20 * scale, nCars = 12 * scale;
    for (int i = 0; i < nTriggers; ++i) {
      GameObject* o = sm.createObject("Marker" + std::to_string(i));
      // Markers are dealt out over `scale` lanes 3 units apart, so each lane keeps one every 2
      // units at any scale: with scale 10, marker 11 is at x = 2.2, z = 3.
      o->setPosition(Vec3(kTrackLength * i / nTriggers, 0, 3.0f * (i % scale)));
      auto* c = o->addComponent<BoxCollider>();
      c->isTrigger = true;
      c->size = Vec3(0.5f, 2, 2);
      o->addComponent<Counter>();
      triggers.push_back(o);
    }
    for (int i = 0; i < nSolids; ++i) {
      GameObject* o = sm.createObject("Wall" + std::to_string(i));
      // The 1.5 offset puts walls midway between lanes: they span z 1.25 to 1.75, clear of cars
      // reaching 0.6 and markers reaching 1.
      o->setPosition(Vec3(kTrackLength * i / nSolids, 0, 3.0f * (i % scale) + 1.5f));
      o->addComponent<BoxCollider>()->size = Vec3(4, 2, 0.5f);
    }
    for (int i = 0; i < nCars; ++i) {
      GameObject* o = sm.createObject("Car" + std::to_string(i));
      o->setPosition(Vec3(12.0f * (i / scale), 0, 3.0f * (i % scale)));
      o->addComponent<Rigidbody>()->isKinematic = true;
      o->addComponent<BoxCollider>()->size = Vec3(3, 1.5f, 1.2f);
      o->addComponent<Counter>();
      cars.push_back(o);
    }
  }

  void move(bool moveTriggers) {
    t += Time::kFixedStep;
    for (GameObject* c : cars) {
      Vec3 p = c->position();
      p.x += 10.0f * Time::kFixedStep;  // world units per [s]
      // Subtracting the length keeps the overshoot, so cars in a lane hold their spacing across
      // the wrap.
      if (p.x > kTrackLength) p.x -= kTrackLength;
      c->setPosition(p);
    }
    if (moveTriggers) {
      // The sign follows the parity of t * 50: t = 0.03 gives 1, so +0.001. The shift is tiny
      // beside the marker's height of 2, so it costs a move without changing what overlaps.
      const float wobble = (static_cast<int>(t * 50) % 2) ? 0.001f : -0.001f;
      for (GameObject* m : triggers) m->setPosition(m->position() + Vec3(0, wobble, 0));
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Log::setQuiet(true);
  app::registerAllTypes();
  Level level(static_cast<int>(state.range(0)));
  const bool moveTriggers = state.range(1) != 0;
  PhysicsWorld& world = level.engine.physics();
  for (int i = 0; i < 50; ++i) {  // warm up the broadphase
    level.move(moveTriggers);
    world.step(Time::kFixedStep);
    world.dispatchEvents();
  }
  for (auto _ : state) {
    level.move(moveTriggers);
    world.step(Time::kFixedStep);
    world.dispatchEvents();
  }
  long calls = 0;
  for (GameObject* o : level.triggers) calls += o->getComponent<Counter>()->calls;
  for (GameObject* o : level.cars) calls += o->getComponent<Counter>()->calls;
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
  // The tallies are not reset after the warm-up, so its 50 steps belong in the divisor too.
  state.counters["calls/step"] = static_cast<double>(calls) / static_cast<double>(state.iterations() + 50);
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->ArgNames({"scale", "moveTriggers"})->Args({1, 0})->Args({10, 0})->Args({1, 1})->Args({10, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
