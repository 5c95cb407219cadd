/*
 * Records level runs through hooks on the engine's scene loads and frame ends. A load of
 * "GamePlay" starts a run, each frame end adds a frame to it, and a load of "LevelEnd" moves it
 * into its result phase. The run is handed to finished_ after kResultSeconds of that phase, or
 * earlier if another scene loads.
 */
#include "drivers/ReplayRecorder.h"

#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "flow/LevelCompleteScript.h"
#include "flow/Timer.h"
#include "progress/ProgressKeys.h"

namespace drivers {

ReplayRecorder::ReplayRecorder(engine::Engine& engine, int autopilot) : engine_(engine), autopilot_(autopilot) {
  engine_.input().setJournaling(true);
  engine_.scenes().setBeforeLoad([this](const std::string& scene, bool atFrameEnd) { beforeLoad(scene, atFrameEnd); });
  engine_.setFrameEndObserver([this](double dt) { frameEnd(dt); });
}

// The hooks capture this, so they must be gone before the object is.
ReplayRecorder::~ReplayRecorder() {
  engine_.input().setJournaling(false);
  engine_.scenes().setBeforeLoad(nullptr);
  engine_.setFrameEndObserver(nullptr);
}

void ReplayRecorder::start(bool atFrameEnd) {
  Replay r;
  r.game = NEXTSTOP_VERSION;
  // Draws a number and reseeds with it, so that a player reseeding with the same number gets the
  // same sequence.
  r.seed = engine_.random().next();
  engine_.random().reseed(r.seed);
  r.scene = "GamePlay";
  r.screen = screen_ = engine_.screenSize();
  r.autopilot = autopilot_;
  r.time = engine_.time().time;
  r.unscaledTime = engine_.time().unscaledTime;
  r.fixedAccumulator = engine_.fixedAccumulator();
  r.store = engine_.prefs().entries();
  run_ = std::move(r);
  phase_ = Phase::Playing;
  resultSeconds_ = 0.0;
  // After a load at a frame's end, the next frameEnd call still belongs to the frame before the
  // run, so it is dropped.
  skipFrame_ = atFrameEnd;
}

double ReplayRecorder::timeLeft() const {
  const auto* timer = engine_.scenes().findObjectOfType<flow::Timer>();
  // 2 minutes and 5 seconds give 125; a scene without a Timer gives 0.
  return timer ? double(timer->minutesLeft()) * 60.0 + double(timer->secondsLeft()) : 0.0;
}

void ReplayRecorder::noteOutcome(Replay& r) const {
  const engine::PrefsStore& store = engine_.prefs();
  r.outcome.end = store.getString(progress::LevelEnd.name);
  r.outcome.level = store.getInt(progress::Level.name);
  r.outcome.stars = r.outcome.end == progress::kLevelEndComplete
                        ? flow::LevelCompleteScript::starsFor(store.getInt(progress::xp.name),
                                                              store.getInt(progress::totalxp.name))
                        : 0;
}

// Works on a copy, so the recording goes on undisturbed.
std::optional<Replay> ReplayRecorder::sofar() const {
  if (!run_) return std::nullopt;
  Replay r = *run_;
  noteOutcome(r);
  if (phase_ == Phase::Playing) r.outcome.timeLeft = timeLeft();
  return r;
}

void ReplayRecorder::finish() {
  if (!run_) return;
  Replay r = std::move(*run_);
  run_.reset();
  noteOutcome(r);
  // In the result phase the time was already taken by beforeLoad, while the countdown still
  // existed.
  if (phase_ == Phase::Playing) r.outcome.timeLeft = timeLeft();
  if (finished_ && !r.frames.empty()) finished_(std::move(r));
}

void ReplayRecorder::beforeLoad(const std::string& scene, bool atFrameEnd) {
  if (paused_) return;
  if (run_ && phase_ == Phase::Playing && scene == "LevelEnd") {
    run_->outcome.timeLeft = timeLeft();  // the countdown is still there to read
    phase_ = Phase::Result;
    return;
  }
  finish();
  if (scene == "GamePlay") start(atFrameEnd);
}

void ReplayRecorder::frameEnd(double dt) {
  if (!run_ || paused_) return;
  if (skipFrame_) {
    skipFrame_ = false;
    return;
  }
  ReplayFrame f{dt, engine_.input().journal(), std::nullopt};
  // The window was resized: the interface is laid out for the new size from this frame on.
  if (engine_.screenSize() != screen_) f.screen = screen_ = engine_.screenSize();
  run_->frames.push_back(std::move(f));
  // The && adds dt only in the result phase, so the level's own frames do not count.
  if (phase_ == Phase::Result && (resultSeconds_ += dt) >= kResultSeconds) finish();
}

}  // namespace drivers
