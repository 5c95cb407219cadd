#pragma once
// Plays a replay back on an engine: the recorded store in a store of its own (never the
// player's), the recorded seed, clocks and screen, the recorded scene loaded at once; then each
// step runs the next recorded frame with its delta, its input events applied in the frame's
// input step (in place of the devices), and the autopilot engaged as the recording runner did.
// The runner decides how many recorded frames a shown frame takes (pause, x2, x4).
#include <cstddef>
#include <cstdint>

#include "drivers/Replay.h"

namespace engine {
class Engine;
class Input;
}

namespace drivers {

class ReplayPlayer {
 public:
  explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)), length_(replay_.seconds()) {}

  // Sets `engine` up and loads the scene; false with `error` when the scene cannot load.
  bool begin(engine::Engine& engine, std::string& error);
  bool done() const { return next_ >= replay_.frames.size(); }
  std::size_t frame() const { return next_; }  // recorded frames played so far
  const Replay& replay() const { return replay_; }
  double played() const { return played_; }  // recorded time of the frames played so far [s]
  double length() const { return length_; }  // recorded time of the whole run [s]

  // Runs the next recorded frame on `engine`.
  void step(engine::Engine& engine);
  // The input step of the frame being played: its recorded events into the engine's input, the
  // screen size it was laid out for, the autopilot.
  void applyInput(engine::Engine& engine) const;
  // The delta of the next frame [s] (0 when done).
  double nextDelta() const { return done() ? 0.0 : replay_.frames[next_].dt; }
  void advance() {
    if (!done()) played_ += replay_.frames[next_].dt;
    ++next_;
  }

 private:
  Replay replay_;
  std::size_t next_ = 0;
  double length_ = 0.0;  // [s]
  double played_ = 0.0;  // [s]
  mutable std::uint64_t engagedAt_ = 0;  // the scene load the autopilot was last engaged for
  mutable engine::Vec2 screen_{0.0f};    // [px] as the frame being played was laid out for
};

}  // namespace drivers
