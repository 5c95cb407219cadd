#pragma once
// The engine instance: owns the scene manager, the physics world, the animation and audio
// systems, the nav mesh, input, the interface's event system, the clock and the preferences
// store, and runs one frame in a fixed order (frame()).
// One Engine exists at a time; it is what the documented singletons (Time,
// SceneManager::instance, Input::instance, Prefs, Random) answer with. Tests make their own and step
// it with a fixed delta.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DisplayOptions.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Notice.h"
#include "engine/ui/UiOptions.h"

namespace engine {

class Engine {
 public:
  Engine();  // an in-memory preferences store until setPrefs()
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  SceneManager& scenes() { return *scenes_; }
  PhysicsWorld& physics() { return *physics_; }
  AnimationSystem& animation() { return *animation_; }
  AudioSystem& audio() { return *audio_; }
  NavSystem& nav() { return *nav_; }
  Input& input() { return input_; }
  // What the game's actions are bound to; read from the store by setPrefs().
  ActionMap& bindings() { return bindings_; }
  PrefsStore& prefs() { return *prefs_; }
  EventSystem& events() { return events_; }
  TimeState& time() { return time_; }
  RandomSource& random() { return random_; }  // every random choice of the game (core/Random.h)
  NoticeState& notice() { return notice_; }      // the line over every screen (ui/Notice.h)
  UiOptions& ui() { return ui_; }                 // interface scale, large text, palette
  DisplayOptions& display() { return display_; }  // applied by the window, if any
  SceneManager* scenesIfAny() { return scenes_.get(); }  // nullptr while the engine is torn down
  void setPrefs(std::unique_ptr<PrefsStore> store) { swapPrefs(std::move(store)); }
  // As setPrefs, handing back the store it replaces (a replay watched in the game sets the
  // player's store aside and puts it back afterwards).
  std::unique_ptr<PrefsStore> swapPrefs(std::unique_ptr<PrefsStore> store) {
    std::swap(prefs_, store);
    bindings_.load(*prefs_);
    return store;
  }

  // Step 1: called at the start of every frame to fill Input (window events, script actions).
  void setInputSource(std::function<void()> source) { inputSource_ = std::move(source); }
  void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
  // After the frame's last step (the scene load included), with its unscaled delta: a replay
  // recorder reads the frame's input journal here.
  void setFrameEndObserver(std::function<void(double unscaledDt)> observer) { frameEnd_ = std::move(observer); }
  // Scaled time not yet stepped by the fixed steps [s]; a replay starts from the recorded value.
  double fixedAccumulator() const { return fixedAccumulator_; }
  void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }
  // The interface is laid out for this many pixels (the window's drawable size; headless
  // runs keep the reference 1280x720 unless told otherwise).
  void setScreenSize(Vec2 pixels) {
    screenSize_ = pixels;
    ui_.screenSize = pixels;
  }
  Vec2 screenSize() const { return screenSize_; }

  // Runs one frame of `unscaledDt` seconds (capped at Time::kMaxDelta).
  void frame(double unscaledDt);

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  friend struct EngineParts;  // the subsystems' current() accessors, in Engine.cpp
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<NavSystem> nav_;
  std::unique_ptr<PrefsStore> prefs_;
  Input input_;
  ActionMap bindings_;
  EventSystem events_;
  TimeState time_;
  RandomSource random_;
  UiOptions ui_;
  NoticeState notice_;
  DisplayOptions display_;
  Vec2 screenSize_{1280.0f, 720.0f};  // [px]
  std::function<void()> inputSource_;
  FrameRenderer* renderer_ = nullptr;
  double fixedAccumulator_ = 0.0;  // scaled seconds not yet stepped, in [s]
  std::function<void(double)> frameEnd_;
  bool quit_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
