/*
 * Decides how many recorded frames to run for each stretch of wall time, and adds the viewer's own
 * view key to the recorded input. framesToRun() reads the viewer's device and keeps unspent time
 * in `owed`; a view request waits in viewAsked_ until applyInput() next runs.
 */
#include "app/PlaybackPace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "flow/TakeScreenshot.h"

namespace app {

namespace {

// Rounds to whole seconds and stops at zero: 75.6 gives "1:16", 5 gives "0:05".
std::string clock(double seconds) {
  const int s = std::max(0, int(std::lround(seconds)));
  const int rest = s % 60;
  return std::to_string(s / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

}  // namespace

void PlaybackPace::setSpeed(int s) {
  speed = s;
  engine::Log::info("replay: x" + std::to_string(s));
}

int PlaybackPace::framesToRun(const drivers::ReplayPlayer& p, double wallDt, const engine::Input& dev) {
  using engine::Key;
  using engine::PadButton;
  if (dev.keyDown(Key::Escape) || dev.padDown(PadButton::B)) {
    ended = true;
    engine::Log::info("replay: ended by the viewer");
    return 0;
  }
  if (dev.keyDown(Key::Space) || dev.padDown(PadButton::A)) {
    paused = !paused;
    engine::Log::info(paused ? "replay: paused" : "replay: playing");
  }
  if (dev.keyDown(Key::Num1)) setSpeed(1);
  if (dev.keyDown(Key::Num2)) setSpeed(2);
  if (dev.keyDown(Key::Num4)) setSpeed(4);
  // Steps up through 1, 2, 4 and back to 1; the left shoulder goes the other way.
  if (dev.keyDown(Key::Tab) || dev.padDown(PadButton::RightShoulder)) setSpeed(speed >= 4 ? 1 : speed * 2);
  if (dev.padDown(PadButton::LeftShoulder)) setSpeed(speed <= 1 ? 4 : speed / 2);
  if (dev.keyDown(Key::C) || dev.padDown(PadButton::Y)) viewAsked_ = true;
  if (dev.keyDown(Key::F9)) engine::Platform::captureScreenshot(flow::TakeScreenshot::freeName(++screenshots_));
  if (paused) {
    // Dropped so that resuming does not rush through leftover time.
    owed = 0.0;
    return 0;
  }
  // At x2, 0.05 s of wall time owes 0.1 s: two recorded frames of 0.04 s run and 0.02 s carries
  // over. Capping both the wall time and the frame count keeps a long stall from causing a burst.
  owed += std::min(wallDt, 0.25) * speed;
  const auto& frames = p.replay().frames;
  int n = 0;
  for (std::size_t i = p.frame(); i < frames.size() && n < 4 * speed && owed >= frames[i].dt; ++i, ++n)
    owed -= frames[i].dt;
  if (n == 0 && owed > 1.0) owed = 0.0;
  return n;
}

void PlaybackPace::applyInput(const drivers::ReplayPlayer& p, engine::Engine& engine) {
  p.applyInput(engine);
  engine::Input& in = engine.input();
  const engine::ActionMap& bindings = engine.bindings();
  // Released on the next call, so the added key is held for one recorded frame.
  if (viewKeyHeld_ != engine::Key::Unknown) {
    in.releaseKey(viewKeyHeld_);
    viewKeyHeld_ = engine::Key::Unknown;
  }
  if (!viewAsked_) return;
  viewAsked_ = false;
  // Takes the first keyboard binding that is free; if there is none, the request is dropped.
  for (const engine::InputBinding& b : bindings.bindings(engine::Action::Camera)) {
    // A key the recording holds down already would not press again.
    if (b.kind != engine::InputBinding::Kind::Key || in.key(b.key)) continue;
    in.pressKey(b.key);
    viewKeyHeld_ = b.key;
    return;
  }
}

std::string PlaybackPace::caption(const drivers::ReplayPlayer& p) const {
  const std::string state = paused ? "PAUSED" : "x" + std::to_string(speed);
  return "REPLAY  " + state + "   " + clock(p.played()) + " / " + clock(p.length()) + "     Space pause   1 2 4 speed   C view   Esc back";
}

}  // namespace app
