// Loading a generated scene file of about 2 MB: track nodes with lists of references, movers
// referring to their path's component, buttons with bindings. And the shipped GamePlay scene
// from its file, with the heap it takes: the most in use at once during the load, above what
// was in use before, and what the built scene keeps (counted over operator new and delete).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/registry/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace {

std::atomic<long long> heapInUse{0};  // [bytes] held through operator new
std::atomic<long long> heapPeak{0};   // [bytes] the most heapInUse has been since the last reset

void counted(void* p) {
  const long long now = heapInUse += static_cast<long long>(malloc_usable_size(p));
  long long peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  counted(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  heapInUse -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Gives the loader lists to fill: one of object references and one of plain numbers.
struct BenchPath : engine::Component {
  std::vector<engine::GameObject*> nodes;
  std::vector<float> limits;
  // These names are the JSON keys that makeScene writes, so rename them in both places or the
  // loader will not match them to the members.
  static void reflect(engine::TypeBuilder<BenchPath>& t) {
    t.field("nodes", &BenchPath::nodes).field("limits", &BenchPath::limits);
  }
};

struct BenchMover : engine::Component {
  float speed = 0.0f;  // world units per [s]
  int currentNodeIndex = 0;
  engine::Vec3 offset{0.0f};
  // The scene text names an object here, while the member points to a component, so the loader has
  // to find the BenchPath on the object referred to.
  BenchPath* path = nullptr;
  engine::GameObject* objectToMoveTowards = nullptr;
  std::string label;
  // Stop and SetSpeed do nothing. They exist so that the button bindings have methods to name, one
  // without an argument and one with a float.
  void Stop() {}
  void SetSpeed(float) {}
  static void reflect(engine::TypeBuilder<BenchMover>& t) {
    t.field("speed", &BenchMover::speed)
        .field("currentNodeIndex", &BenchMover::currentNodeIndex)
        .field("offset", &BenchMover::offset)
        .field("path", &BenchMover::path)
        .field("objectToMoveTowards", &BenchMover::objectToMoveTowards)
        .field("label", &BenchMover::label)
        .method("Stop", &BenchMover::Stop)
        .method("SetSpeed", &BenchMover::SetSpeed);
  }
};

// Holds the list of bindings, each naming a target object, a component type and a method, with an
// argument where the method takes one.
struct BenchButton : engine::Component {
  std::vector<engine::Binding> onClick;
  static void reflect(engine::TypeBuilder<BenchButton>& t) { t.field("onClick", &BenchButton::onClick); }
};

std::string num(int i) { return std::to_string(i); }

// Groups of one path with 8 nodes and 4 movers (each with a button); the path refers forward
// to its nodes, the movers back to their path, the buttons forward to the next mover.
std::string makeScene(std::size_t targetBytes) {
  std::string s = "{\"name\": \"Bench\", \"skybox\": \"day\", \"objects\": [\n";
  bool first = true;
  // The size is checked only between groups, so the text is always made of whole groups and ends
  // up past the target by at most one group and the closing brackets. Each pass adds 13 objects: a
  // path, 8 nodes and 4 movers.
  for (int g = 0; s.size() < targetBytes; ++g) {
    const std::string p = "path" + num(g);
    // The comma goes before every group but the first, since JSON allows none after the last
    // element.
    if (!first) s += ",\n";
    first = false;
    s += "{\"id\": \"" + p + "\", \"name\": \"Path " + num(g) + "\", \"position\": [" + num(g) + ", 0, 0], ";
    s += "\"components\": [{\"type\": \"BenchPath\", \"nodes\": [";
    // Node ids are the path's id plus n and the index, for example path3n5. The children written
    // below must use the same form for these references to resolve.
    for (int n = 0; n < 8; ++n) s += std::string(n ? ", " : "") + "{\"ref\": \"" + p + "n" + num(n) + "\"}";
    // Eight limits, to go with the eight nodes.
    s += "], \"limits\": [40, 60, 80.5, 40, 60, 80.5, 40, 60]}], \"children\": [";
    for (int n = 0; n < 8; ++n) {
      s += std::string(n ? ", " : "") + "{\"id\": \"" + p + "n" + num(n) + "\", \"name\": \"Node" + num(n) +
           "\", \"position\": [0, 0, " + num(n * 10) + "], \"rotation\": [0, " + num(n * 5) + ", 0]}";
    }
    s += "]}";
    for (int m = 0; m < 4; ++m) {
      const std::string id = "car" + num(g) + "_" + num(m);
      // The last car wraps round to the first: car7_3 stops car7_0, which stands earlier in the
      // text. The other three refer to a car that has not been read yet, so the loader meets
      // references in both directions.
      const std::string next = "car" + num(g) + "_" + num((m + 1) % 4);
      // Each car aims at node m + 1, that is nodes 1 to 4, which stays inside the 8 nodes of its
      // path. Its button has three bindings: SetSpeed and Stop on the car itself, then Stop on the
      // next car.
      s += ",\n{\"id\": \"" + id + "\", \"name\": \"Car " + num(m) + "\", \"tag\": \"car\", \"position\": [1.5, 0.25, " +
           num(m * 12) + "], \"components\": [{\"type\": \"BenchMover\", \"speed\": 12.5, \"currentNodeIndex\": " +
           num(m) + ", \"offset\": [0, 0.5, 0], \"path\": {\"ref\": \"" + p + "\"}, \"objectToMoveTowards\": {\"ref\": \"" +
           p + "n" + num(m + 1) + "\"}, \"label\": \"car\"}, {\"type\": \"BenchButton\", \"onClick\": [{\"target\": \"" +
           id + "\", \"component\": \"BenchMover\", \"method\": \"SetSpeed\", \"arg\": 0.5}, {\"target\": \"" + id +
           "\", \"component\": \"BenchMover\", \"method\": \"Stop\"}, {\"target\": \"" + next +
           "\", \"component\": \"BenchMover\", \"method\": \"Stop\"}]}]}";
    }
  }
  s += "\n]}\n";
  return s;
}

// Builds the text once, on first use, and both benchmarks share it. The types are registered in
// the same step, so whoever holds the text can also load it. Call it before the timed loop, or the
// first iteration would pay for the building.
const std::string& sceneText() {
  static const std::string text = [] {
    app::registerAllTypes();
    auto& r = engine::Registry::global();
    r.add<BenchPath>("BenchPath");
    r.add<BenchMover>("BenchMover");
    r.add<BenchButton>("BenchButton");
    // 2u << 20 is 2,097,152 bytes.
    return makeScene(2u << 20);
  }();
  return text;
}

void BM_LoadScene2MB(benchmark::State& state) {
  const std::string& text = sceneText();
  std::size_t objects = 0;
  std::size_t faults = 0;
  for (auto _ : state) {
    engine::SceneLoadResult r = engine::loadSceneJson(text, "bench.json", "Bench", false);
    if (!r.scene) {
      // A load without a scene ends the run with the loader's message, so a failed load is not
      // reported as a fast one.
      state.SkipWithError(r.error().c_str());
      return;
    }
    // Overwritten in each iteration. The text is the same every time, so the last values stand for
    // all.
    objects = r.scene->objectCount();
    faults = r.faults.size();
    benchmark::DoNotOptimize(r.scene.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["faults"] = static_cast<double>(faults);  // 0: the file is clean
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_LoadScene2MB)->Unit(benchmark::kMillisecond);

// The JSON parse alone, for comparison: the rest of the load is building the scene.
void BM_ParseOnly2MB(benchmark::State& state) {
  const std::string& text = sceneText();
  // The parsed tree is destroyed within the iteration, so freeing it is part of the time. Subtract
  // this result from BM_LoadScene2MB to estimate what building the scene costs.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOnly2MB)->Unit(benchmark::kMillisecond);

// The shipped GamePlay scene (every level's objects), read from the build's file.
void BM_LoadShippedGamePlay(benchmark::State& state) {
  sceneText();  // the game's types
  const std::string file = std::string(NEXTSTOP_ASSETS_DIR) + "/scenes/GamePlay.json";
  double peakMB = 0.0, keptMB = 0.0;
  std::size_t objects = 0;
  for (auto _ : state) {
    const long long before = heapInUse.load();
    heapPeak = before;
    engine::SceneLoadResult r = engine::loadSceneFile(file, "GamePlay", false);
    if (!r.scene) {
      state.SkipWithError(r.error().c_str());
      return;
    }
    peakMB = std::max(peakMB, double(heapPeak.load() - before) / (1 << 20));
    keptMB = double(heapInUse.load() - before) / (1 << 20);
    objects = r.scene->objectCount();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["peak_MB"] = peakMB;  // the most the load held at once
  state.counters["kept_MB"] = keptMB;  // what the built scene holds
}
BENCHMARK(BM_LoadShippedGamePlay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
