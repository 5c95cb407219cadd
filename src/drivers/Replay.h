#pragma once
// A replay: everything a level run needs to happen again frame for frame. The run starts where
// the scene load into "GamePlay" happened: the store as it stood then, the random seed the run
// drew from, the clocks and the screen size; then each frame's unscaled delta and the input
// events the engine received in it (keys, pad, pointer, before the bindings turn them into
// actions, with the bindings themselves in the store). Replaying needs nothing else but the
// same game version: the file says which made it and is refused by any other.
//
// The file is JSON (what the other game files are) with the frames packed: the deltas as runs
// of equal values (whole microseconds where the window gave them so, else seconds), the events as one flat list naming their frame, and the screen sizes after
// a resize of the window likewise (none: the run kept its first size).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"

namespace drivers {

inline constexpr int kReplayFormat = 1;

struct ReplayFrame {
  double dt = 0.0;  // unscaled [s], as the engine got it
  std::vector<engine::InputEvent> events;
  std::optional<engine::Vec2> screen;  // [px] the interface is laid out for from this frame on, when it changed
};

struct ReplayOutcome {
  std::string end;        // the store's "LevelEnd" after the run: "complete", "GameOver" or ""
  int level = 0;          // "Level" of the run
  int stars = 0;          // 0..3, as the result screen grades it (0 unless complete)
  double timeLeft = 0.0;  // [s] on the countdown when the level ended
};

struct Replay {
  std::string game;                  // the version that recorded it (NEXTSTOP_VERSION)
  std::uint32_t seed = 0;            // the engine's random source, reseeded at the load
  std::string scene = "GamePlay";    // the scene loaded at the start
  engine::Vec2 screen{1280.0f, 720.0f};  // [px] the interface was laid out for
  // How the autopilot drove: 0 not at all (the P key may still switch it), 1 it took each new
  // scene once (the window's --autopilot), 2 it was engaged every frame (headless --autopilot).
  int autopilot = 0;
  double time = 0.0;                 // scaled clock at the load [s]
  double unscaledTime = 0.0;         // [s]
  double fixedAccumulator = 0.0;     // scaled time not yet stepped [s]
  std::map<std::string, engine::PrefsStore::Value> store;  // every key at the load
  std::vector<ReplayFrame> frames;
  ReplayOutcome outcome;             // what the recorded run came to (filled when it ended)

  double seconds() const;  // unscaled length [s]
};

// Bounds that a file from elsewhere must keep to (a bug report, a damaged file).
inline constexpr std::size_t kMaxReplayFrames = 2'000'000;   // about 9 hours at 60 fps
inline constexpr std::size_t kMaxReplayEvents = 5'000'000;
inline constexpr std::size_t kMaxReplayKeys = 10'000;

std::string writeReplay(const Replay& r);
// False with `error` (one line, naming what is wrong) for anything that is not a replay of this
// version of the game; `out` is then unchanged.
bool parseReplay(std::string_view text, Replay& out, std::string& error);
bool loadReplay(const std::string& path, Replay& out, std::string& error);
// Writes through a temporary file and a rename, so a kill leaves the old file or the new one.
bool saveReplay(const std::string& path, const Replay& r, std::string& error);

// Which of two runs of a level is the better one to keep: more stars, then more time left.
bool betterRun(const ReplayOutcome& a, const ReplayOutcome& b);

}  // namespace drivers
