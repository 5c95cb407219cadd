/*
 * Plays a recorded run inside the running game and then restores the player's state. request()
 * loads the file, take() offers the callbacks to the window, and begin() saves the engine's state
 * before the replay changes it. While the run plays, the callbacks join player_, which holds the
 * recorded frames, to pace_, which holds the viewer's controls. end() puts the saved state back.
 */
#include "app/InGamePlayback.h"

#include <algorithm>
#include <cctype>

#include "app/ReplayRunner.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Notice.h"

namespace app {

std::string keptReplayPath(const std::string& name) {
  // Only lowercase letters, digits and dashes pass, so no slash or dot from the name gets into the
  // path: "best-level-3" becomes best-level-3.nsreplay in the folder, "../x" gives an empty
  // string.
  const bool plain = !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::islower(c) || std::isdigit(c) || c == '-';
  });
  const std::string folder = replaysFolder();
  return plain && !folder.empty() ? folder + "/" + name + ".nsreplay" : std::string();
}

InGamePlayback::InGamePlayback(engine::Engine& engine, std::function<void(bool)> pauseRecording)
    : engine_(engine), pauseRecording_(std::move(pauseRecording)) {
  // The callbacks capture `this`, so the object must stay at its address as long as the window may
  // call them.
  playback_.start = [this](std::string& error) { return begin(error); };
  playback_.framesToRun = [this](double wallDt, const engine::Input& dev) {
    return pace_.framesToRun(*player_, wallDt, dev);
  };
  playback_.nextDelta = [this] { return player_->nextDelta(); };
  playback_.applyInput = [this](engine::Input&) { pace_.applyInput(*player_, engine_); };
  playback_.advance = [this] { player_->advance(); };
  playback_.done = [this] { return !player_ || player_->done() || pace_.ended; };
  playback_.caption = [this] { return player_ ? pace_.caption(*player_) : std::string(); };
  playback_.finish = [this] { end(); };
}

bool InGamePlayback::request(const std::string& file) {
  drivers::Replay r;
  std::string error;
  // A running playback is tested first, and then the file is not read at all. Either refusal
  // leaves an earlier request as it was.
  if (player_ || !drivers::loadReplay(file, r, error)) {
    const std::string why = player_ ? "a replay is playing already" : error;
    engine::Log::warn("replay: cannot watch " + file + ": " + why);
    engine::Notice::show("This run cannot be shown: " + why, engine::Notice::kSeconds, false);
    return false;
  }
  requested_ = std::move(r);
  return true;
}

engine::WindowPlayback* InGamePlayback::take() {
  // Stays available until begin() empties requested_.
  return requested_ && !player_ ? &playback_ : nullptr;
}

bool InGamePlayback::begin(std::string& error) {
  engine::Scene* here = engine_.scenes().activeScene();
  backScene_ = here ? here->name() : std::string();
  random_ = engine_.random();
  time_ = engine_.time();
  fixedAccumulator_ = engine_.fixedAccumulator();
  screen_ = engine_.screenSize();
  if (pauseRecording_) pauseRecording_(true);
  player_.emplace(std::move(*requested_));
  requested_.reset();
  pace_ = PlaybackPace{};
  // The player's store comes back after the playback, untouched.
  store_ = engine_.swapPrefs(std::make_unique<engine::PrefsStore>());
  if (!player_->begin(engine_, error)) return false;
  applyStoredSettings(engine_);
  engine::Log::info("replay: watching level " + std::to_string(player_->replay().outcome.level) +
                    "; Space pauses, 1 / 2 / 4 set the speed, C the view, Escape ends");
  return true;
}

void InGamePlayback::end() {
  // Store, random source and clocks return before the scene is loaded, so it starts on the
  // player's own values. Recording resumes last, after that load.
  if (store_) engine_.setPrefs(std::move(store_));
  engine_.random() = random_;
  engine_.time() = time_;
  engine_.setFixedAccumulator(fixedAccumulator_);
  engine_.setScreenSize(screen_);
  applyStoredSettings(engine_);
  player_.reset();
  requested_.reset();
  std::string error;
  if (!backScene_.empty() && !engine_.scenes().loadSceneNow(backScene_, error))
    engine::Log::warn("replay: cannot go back to " + backScene_ + ": " + error);
  if (pauseRecording_) pauseRecording_(false);
}

}  // namespace app
