#pragma once
// The viewer's controls of a replay shown in the window: Space or pad A pauses, 1 / 2 / 4 or
// Tab / a shoulder set the speed, C or pad Y changes the camera view, F9 takes a screenshot,
// Escape or pad B ends it.
// The recorded frames run at their own pace on the real clock (times the speed), at most a few
// per picture so that a slow machine falls behind gently. The viewer's devices never reach the
// game: a camera change goes in as the recorded player's own camera key for one frame.
#include <string>

#include "drivers/ReplayPlayer.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"

namespace engine {
class Engine;
}

namespace app {

struct PlaybackPace {
  int speed = 1;  // recorded time per real time
  bool paused = false;
  bool ended = false;  // Escape / B: the viewer has seen enough
  double owed = 0.0;   // real time x speed not yet played [s]

  // Reads the viewer's devices of this picture; the recorded frames to run before it.
  int framesToRun(const drivers::ReplayPlayer& player, double wallDt, const engine::Input& devices);
  // The next recorded frame's input: the recording's, then the viewer's camera change.
  void applyInput(const drivers::ReplayPlayer& player, engine::Engine& engine);
  // "REPLAY  x2  0:41 / 2:15  ..." for the top of the screen.
  std::string caption(const drivers::ReplayPlayer& player) const;

 private:
  bool viewAsked_ = false;               // C / Y pressed since the last frame ran
  engine::Key viewKeyHeld_ = engine::Key::Unknown;  // pressed into the game last frame, let go now
  int screenshots_ = 0;                             // the number of the last screenshot name tried
  void setSpeed(int s);
};

}  // namespace app
