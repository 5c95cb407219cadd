#pragma once
// A test-only component for the runner's fixture scenes: it records what the script and the
// scene's bindings did to it, in fields that a print action shows.
#include <string>

#include "engine/core/Component.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace apptest {

class RunnerProbe : public engine::Component {
 public:
  int frames = 0;          // updates run
  int clicks = 0;
  int clickFrame = -1;     // `frames` when the last click arrived
  float lastValue = -1.0f;
  int keyDownFrames = 0;   // frames in which F9 went down
  int keyHeldFrames = 0;   // frames in which F9 was held
  std::string name;
  int levelAtAwake = -1;   // the store's "Level" when the scene woke

  void awake() override { levelAtAwake = engine::Prefs::getInt("Level", -1); }
  void update() override {
    ++frames;
    if (engine::Input::instance().keyDown(engine::Key::F9)) ++keyDownFrames;
    if (engine::Input::instance().key(engine::Key::F9)) ++keyHeldFrames;
  }

  void Count() {
    ++clicks;
    clickFrame = frames;
  }
  void SetValue(float v) { lastValue = v; }
  void SetName(std::string n) { name = std::move(n); }
  void Target(engine::GameObject* o) { name = o ? "object " + o->name() : "no object"; }
  void Load(std::string scene) { engine::SceneManager::instance().loadScene(scene); }
  void Quit() { engine::Engine::current().requestQuit(); }
  void AddCoin() { engine::Prefs::setFloat("TotalCoins", engine::Prefs::getFloat("TotalCoins") + 1.0f); }

  static void reflect(engine::TypeBuilder<RunnerProbe>& t) {
    t.field("frames", &RunnerProbe::frames)
        .field("clicks", &RunnerProbe::clicks)
        .field("clickFrame", &RunnerProbe::clickFrame)
        .field("lastValue", &RunnerProbe::lastValue)
        .field("keyDownFrames", &RunnerProbe::keyDownFrames)
        .field("keyHeldFrames", &RunnerProbe::keyHeldFrames)
        .field("name", &RunnerProbe::name)
        .field("levelAtAwake", &RunnerProbe::levelAtAwake)
        .method("Count", &RunnerProbe::Count)
        .method("SetValue", &RunnerProbe::SetValue)
        .method("SetName", &RunnerProbe::SetName)
        .method("Target", &RunnerProbe::Target)
        .method("Load", &RunnerProbe::Load)
        .method("Quit", &RunnerProbe::Quit)
        .method("AddCoin", &RunnerProbe::AddCoin);
  }
};

inline void registerProbe() { engine::Registry::global().add<RunnerProbe>("RunnerProbe"); }

}  // namespace apptest
