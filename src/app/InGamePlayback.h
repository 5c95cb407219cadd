#pragma once
// A kept replay watched from inside the game ("WATCH BEST RUN" on a level card). The menus ask
// through Platform::watchReplay; once that frame has ended the window shows the playback: the
// player's store, random source, clocks and screen size are set aside, the run plays with its
// own store and the viewer's controls (PlaybackPace), nothing is recorded meanwhile, and then
// everything is put back and the screen the player came from is loaded again.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PlaybackPace.h"
#include "drivers/ReplayPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/runtime/WindowApp.h"

namespace engine {
class Engine;
}

namespace app {

class InGamePlayback {
 public:
  // `pauseRecording(true)` before the playback, `(false)` after it.
  InGamePlayback(engine::Engine& engine, std::function<void(bool)> pauseRecording);

  // Reads `file`; false, with one log line and a notice on screen, when it cannot be shown.
  bool request(const std::string& file);
  // The requested playback, handed out once; nullptr when none is waiting.
  engine::WindowPlayback* take();
  bool playing() const { return player_.has_value(); }

 private:
  engine::Engine& engine_;
  std::function<void(bool)> pauseRecording_;
  std::optional<drivers::Replay> requested_;
  std::optional<drivers::ReplayPlayer> player_;
  PlaybackPace pace_;
  engine::WindowPlayback playback_;

  // The player's side, while the replay plays.
  std::unique_ptr<engine::PrefsStore> store_;
  engine::RandomSource random_;
  engine::TimeState time_;
  double fixedAccumulator_ = 0.0;  // [s]
  engine::Vec2 screen_{0.0f};      // [px]
  std::string backScene_;

  bool begin(std::string& error);
  void end();
};

// "best-level-3" and the like: the name of a kept run, as the menus ask for it, to its file
// under the replays folder; empty for a name that is not one of them.
std::string keptReplayPath(const std::string& name);

}  // namespace app
