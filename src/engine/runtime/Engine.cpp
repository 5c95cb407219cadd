#include "engine/runtime/Engine.h"

#include "engine/core/EngineLink.h"

#include "engine/platform/Platform.h"
#include "engine/ui/ModalLayer.h"

#include <cassert>

namespace engine {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : previous_(g_engine) {
  g_engine = this;
  prefs_ = std::make_unique<PrefsStore>();
  scenes_ = std::make_unique<SceneManager>();
  physics_ = std::make_unique<PhysicsWorld>();
  animation_ = std::make_unique<AnimationSystem>();
  audio_ = std::make_unique<AudioSystem>();
  nav_ = std::make_unique<NavSystem>();
}

Engine::~Engine() {
  // Scenes go first: their components still reach physics and audio while they are torn down.
  scenes_.reset();
  nav_.reset();
  audio_.reset();
  animation_.reset();
  physics_.reset();
  prefs_.reset();
  g_engine = previous_;
}

SceneManager* link::scenes() { return g_engine ? g_engine->scenesIfAny() : nullptr; }
TimeState* link::time() { return g_engine ? &g_engine->time() : nullptr; }
RandomSource* link::random() { return g_engine ? &g_engine->random() : nullptr; }
NoticeState* link::notice() { return g_engine ? &g_engine->notice() : nullptr; }

// Each subsystem reaches the running engine's parts through an accessor declared in its own
// header, so that nothing below the runtime includes it. nullptr without an engine, and for
// a part already torn down.
struct EngineParts {
  static PhysicsWorld* physics(Engine& e) { return e.physics_.get(); }
  static AnimationSystem* animation(Engine& e) { return e.animation_.get(); }
  static AudioSystem* audio(Engine& e) { return e.audio_.get(); }
  static NavSystem* nav(Engine& e) { return e.nav_.get(); }
  static PrefsStore* prefs(Engine& e) { return e.prefs_.get(); }
};
PhysicsWorld* PhysicsWorld::current() { return g_engine ? EngineParts::physics(*g_engine) : nullptr; }
AnimationSystem* AnimationSystem::current() { return g_engine ? EngineParts::animation(*g_engine) : nullptr; }
AudioSystem* AudioSystem::current() { return g_engine ? EngineParts::audio(*g_engine) : nullptr; }
NavSystem* NavSystem::current() { return g_engine ? EngineParts::nav(*g_engine) : nullptr; }
PrefsStore* PrefsStore::current() { return g_engine ? EngineParts::prefs(*g_engine) : nullptr; }
Input* Input::current() { return g_engine ? &g_engine->input() : nullptr; }
ActionMap* ActionMap::current() { return g_engine ? &g_engine->bindings() : nullptr; }
UiOptions* UiOptions::current() { return g_engine ? &g_engine->ui() : nullptr; }
void Platform::quit() {
  if (g_engine) g_engine->requestQuit();
}

Engine& Engine::current() {
  assert(g_engine && "no Engine exists");
  return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

// One frame. This is the only place the order is written; keep it true.
//  1. Input: poll devices, or apply the script's actions for this frame (a rebinding waiting
//     for a press takes it here, and nothing else sees that frame's input); then the event
//     system: pointer, keyboard and gamepad on the interface's buttons and sliders (focus,
//     navigation, submit, cancel), in both runners; while a modal layer is up, the game
//     then reads no input for the rest of the frame.
//  2. Time: unscaled delta capped at 1/3 s; scaled delta = unscaled x time scale.
//  3. Fixed steps: while the scaled accumulator holds 0.02 s: start for every enabled
//     component of an active object not started yet (so none meets a contact or a fixed step
//     before its first frame), fixedUpdate, physics step, then trigger enter/stay/exit and
//     collision enter. At time scale 0 no step runs.
//  4. start for whatever has not started yet (there was no step, or it woke during one),
//     then update.
//  5. Routines: resume those whose wait is due on the scaled clock or that wait for a frame.
//     Then the nav step: nav agents walk (scaled time).
//  6. lateUpdate (camera followers), then animation and the IK pass, then audio.
//  7. Render: cameras by depth, then canvases (windowed only).
//  8. End of frame: destroy what was marked, then perform a requested scene load.
void Engine::frame(double unscaledDt) {
  input_.beginFrame();
  if (inputSource_) inputSource_();
  bindings_.step(input_);  // a rebinding waiting for its press takes it before the interface
  // A modal layer up: the game below reads no input. That holds for the press that closes
  // the layer too (Escape on a dialog must not also reach the screen under it).
  const bool modalBefore = ModalLayer::top(*scenes_) != nullptr;
  events_.process(*scenes_, input_, screenSize_, bindings_);
  if (modalBefore) input_.block();
  else ModalLayer::swallow(*scenes_, input_);

  Time::beginFrame(time_, unscaledDt);

  fixedAccumulator_ += Time::deltaTime();
  while (fixedAccumulator_ >= Time::kFixedStep - 1e-7) {
    fixedAccumulator_ -= Time::kFixedStep;
    scenes_->runStart();
    time_.inFixed = true;
    scenes_->runFixedUpdate();
    physics_->step(Time::kFixedStep);
    physics_->dispatchEvents();
    time_.inFixed = false;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  scenes_->runStart();
  scenes_->runUpdate();

  scenes_->routines().resumeDue();
  nav_->step(Time::deltaTime());

  scenes_->runLateUpdate();
  animation_->update(Time::deltaTime());
  audio_->update(Time::unscaledDeltaTime());

  if (renderer_) renderer_->render();

  scenes_->endOfFrame();
  if (frameEnd_) frameEnd_(unscaledDt);
}

}  // namespace engine
