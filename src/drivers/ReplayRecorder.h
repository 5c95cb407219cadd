#pragma once
// Records every level run as it is played. A run starts when "GamePlay" is about to load: the
// recorder takes the store and the clocks as they stand, draws the run's own seed and reseeds
// the engine with it, and from the next frame on keeps each frame's delta and input events.
// It ends when the result scene has shown for a moment (its coins are paid 1 s in), when the
// level is left for any other scene, or when the game stops; the finished replay goes to the
// handler. Nothing is written from here: the runner decides where replays live.
//
// Frame: the engine calls back after each frame's last step, and before each scene load.
#include <functional>
#include <optional>

#include "drivers/Replay.h"

namespace engine {
class Engine;
}

namespace drivers {

class ReplayRecorder {
 public:
  // `autopilot`: as Replay::autopilot, how the runner engages the autopilot.
  ReplayRecorder(engine::Engine& engine, int autopilot);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void onFinished(std::function<void(Replay&&)> handler) { finished_ = std::move(handler); }
  bool recording() const { return run_.has_value(); }
  // The run so far, its outcome as the store has it now (F10, a bug report).
  std::optional<Replay> sofar() const;
  // The game is stopping: a run still going is finished as it stands.
  void finish();
  // While paused (a replay is being watched) no scene load starts a run and no frame is kept.
  void setPaused(bool paused) { paused_ = paused; }

  // How long the result scene is recorded: past its 1 s coin payment.
  static constexpr double kResultSeconds = 2.0;  // unscaled [s]

 private:
  enum class Phase { Playing, Result };
  engine::Engine& engine_;
  int autopilot_ = 0;
  std::optional<Replay> run_;
  Phase phase_ = Phase::Playing;
  double resultSeconds_ = 0.0;  // unscaled [s] of the result scene recorded so far
  bool skipFrame_ = false;
  bool paused_ = false;
  engine::Vec2 screen_{0.0f};   // [px] the size the run's frames were last laid out for      // the frame that loaded "GamePlay" at its end belongs to the scene before
  std::function<void(Replay&&)> finished_;

  void beforeLoad(const std::string& scene, bool atFrameEnd);
  void frameEnd(double dt);
  void start(bool atFrameEnd);
  void noteOutcome(Replay& r) const;
  double timeLeft() const;
};

}  // namespace drivers
