/*
 * Plays a replay file back through a fresh engine and files finished runs on disk. Both playbacks
 * open the log, read the replay, install the scenes, begin the player and then apply the stored
 * settings. One steps the player in a plain loop; the other hands the window's loop a set of
 * callbacks that reach the same player. The saving functions share one folder lookup, where an
 * empty name means there is nowhere to save.
 */
#include "app/ReplayRunner.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/PlaybackPace.h"
#include "app/UserFolders.h"
#include "engine/audio/OpenALOutput.h"
#include "engine/runtime/WindowApp.h"
#include "app/Startup.h"
#include "drivers/ReplayPlayer.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "progress/ProgressKeys.h"

namespace app {

namespace {

// The --log file, closed again when the run ends.
struct RunLog {
  // False only when a log file was named and could not be opened; the runs then stop before
  // reading the replay.
  bool open = true;
  explicit RunLog(const Options& o, std::ostream& err) {
    if (o.logPath.empty() || engine::Log::setFile(o.logPath)) return;
    err << "nextstop: cannot open the log file " << o.logPath << '\n';
    open = false;
  }
  // Both runs declare their RunLog first, so it is destroyed last, on every return path, and what
  // the engine logs while it is torn down still reaches the file.
  ~RunLog() { engine::Log::setFile(""); }
};

bool readReplay(const Options& o, drivers::Replay& replay, std::ostream& err) {
  std::string error;
  if (drivers::loadReplay(o.replayPath, replay, error)) return true;
  err << "nextstop: " << error << '\n';
  return false;
}

}  // namespace

int runReplayHeadless(const Options& o, std::ostream& out, std::ostream& err) {
  const RunLog log(o, err);
  drivers::Replay replay;
  // Whichever of the two failed has already written its line to err, so only the exit code is left
  // to give.
  if (!log.open || !readReplay(o, replay, err)) return 2;
  std::string error;
  // Copied out now because the replay is moved into the player below.
  const drivers::ReplayOutcome recorded = replay.outcome;
  const std::size_t total = replay.frames.size();
  engine::Engine e;
  if (!installScenes(e.scenes(), o, error)) {
    err << "nextstop: " << error << '\n';
    return 2;
  }
  drivers::ReplayPlayer player(std::move(replay));
  if (!player.begin(e, error)) {
    err << "nextstop: cannot start the replay: " << error << '\n';
    return 2;
  }
  applyStoredSettings(e);  // the interface as the player had it: scale, large text
  const double limit = o.seconds.value_or(std::numeric_limits<double>::infinity());
  double t = 0.0;
  // The small tolerance absorbs rounding in the summed deltas: ten steps of 0.1 add up to
  // 0.9999999999999999, and without it a limit of 1 second would let an eleventh frame run.
  while (!player.done() && t < limit - 1e-9 && !e.quitRequested()) {
    t += player.nextDelta();
    player.step(e);
    // A failed scene load ends the run at once with code 2 and no JSON line.
    if (!e.scenes().lastLoadError().empty()) {
      err << "nextstop: scene load failed: " << e.scenes().lastLoadError() << '\n';
      return 2;
    }
  }
  // How the run ended this time, read from its store. It is printed beside recorded_end for
  // comparison; a difference between them does not change the exit code.
  const std::string end = e.prefs().getString(progress::LevelEnd.name);
  out << nlohmann::json{{"replay",
                         {{"frames", player.frame()},
                          {"of", total},
                          {"seconds", t},
                          {"end", end},
                          {"recorded_end", recorded.end},
                          {"level", recorded.level},
                          {"stars", recorded.stars},
                          {"time_left", recorded.timeLeft}}}}
             .dump()
      << '\n';
  if (o.dumpPrefs) printPrefs(e.prefs(), out);
  return 0;
}

int runWindowedReplay(const Options& o) {
  const RunLog log(o, std::cerr);
  drivers::Replay replay;
  if (!log.open || !readReplay(o, replay, std::cerr)) return 2;
  std::string error;
  engine::Engine e;  // an in-memory store until the replay's own
  if (!installScenes(e.scenes(), o, error)) {
    std::cerr << "nextstop: " << error << '\n';
    return 2;
  }
  loadSoundTable(e, o);
  e.audio().adoptOutput(engine::openSoundOutput());
  engine::WindowRunConfig c;
  // The interface is laid out for the recorded screen, so the window opens at its size.
  c.window.width = o.sizeGiven ? o.width : int(replay.screen.x);
  c.window.height = o.sizeGiven ? o.height : int(replay.screen.y);
  // The scene and the screen size have to be read before the replay is moved into the player
  // below.
  c.scene = replay.scene;
  c.seconds = o.seconds.value_or(0.0);
  c.screenshot = o.screenshotPath;
  c.autoRenderScale = false;
  drivers::ReplayPlayer player(std::move(replay));
  PlaybackPace pace;
  // The callbacks hold references to the player, the pace and the engine, and the config holds
  // only a pointer to this object. All of them are locals here, so they outlive the blocking
  // runWindowed call.
  engine::WindowPlayback playback;
  playback.start = [&](std::string& err) {
    if (!player.begin(e, err)) return false;
    // Has to follow begin(): the settings are read from the engine's store, which is the replay's
    // own only from then on.
    applyStoredSettings(e);
    engine::Log::info("replay: " + o.replayPath + ", " + std::to_string(player.replay().frames.size()) +
                      " frames; Space pauses, 1 / 2 / 4 set the speed, C the view, Escape ends");
    return true;
  };
  playback.framesToRun = [&](double wallDt, const engine::Input& dev) { return pace.framesToRun(player, wallDt, dev); };
  playback.nextDelta = [&] { return player.nextDelta(); };
  playback.applyInput = [&](engine::Input&) { pace.applyInput(player, e); };
  playback.advance = [&] { player.advance(); };
  // Two ways to finish: the recording runs out, or the viewer ends it through the pace.
  playback.done = [&] { return player.done() || pace.ended; };
  playback.caption = [&] { return pace.caption(player); };
  c.playback = &playback;
  return engine::runWindowed(e, c);
}

std::string replaysFolder() {
  const std::string state = stateFolder();
  return state.empty() ? std::string() : (std::filesystem::path(state) / "replays").string();
}

// Level 7 gives best-level-7.nsreplay in the replays folder; without a folder the path is empty
// too.
std::string bestReplayPath(int level) {
  const std::string folder = replaysFolder();
  return folder.empty() ? std::string() : folder + "/best-level-" + std::to_string(level) + ".nsreplay";
}

// Writes the last run first, whatever its outcome, and stops there if that fails. Only a completed
// run with a level above 0 goes on to compete for the best file.
void keepRun(const drivers::Replay& run) {
  const std::string folder = replaysFolder();
  if (folder.empty()) return;
  std::string error;
  if (!drivers::saveReplay(folder + "/last.nsreplay", run, error)) {
    engine::Log::warn("replay: " + error);
    return;
  }
  if (run.outcome.end != progress::kLevelEndComplete || run.outcome.level <= 0) return;
  const std::string best = bestReplayPath(run.outcome.level);
  drivers::Replay kept;
  // Filled when the kept file does not load, and not reported: such a file counts as none and is
  // overwritten.
  std::string why;
  // A best run of another game version cannot be watched any more: this one replaces it.
  if (std::filesystem::exists(best) && drivers::loadReplay(best, kept, why) &&
      !drivers::betterRun(run.outcome, kept.outcome))
    return;
  if (drivers::saveReplay(best, run, error))
    engine::Log::info("replay: the best run of level " + std::to_string(run.outcome.level) + " is kept in " + best);
  else
    engine::Log::warn("replay: " + error);
}

std::string shareRun(const drivers::Replay& run, std::string& error) {
  const std::string folder = screenshotFolder();
  if (folder.empty()) {
    error = "no folder for it (HOME and XDG_PICTURES_DIR are unset)";
    return {};
  }
  std::error_code ec;
  // Takes the lowest free number, so with replay1 and replay3 present the next file is replay2.
  for (int n = 1; n < 100000; ++n) {
    const std::string path = folder + "/replay" + std::to_string(n) + ".nsreplay";
    if (std::filesystem::exists(path, ec)) continue;
    // A failed save is final: no further name is tried, and the error is the one from saveReplay.
    return drivers::saveReplay(path, run, error) ? path : std::string();
  }
  error = "every replay name in " + folder + " is taken";
  return {};
}

}  // namespace app
