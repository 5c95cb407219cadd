// The windowed game: the shared start-up, a sound device, then the window's own loop. A
// --script plays through the same player as headless runs, on the window's clock.
#include "app/WindowedRunner.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "drivers/Script.h"
#include "drivers/ScriptPlayer.h"
#include "app/Startup.h"
#include "app/UserFolders.h"
#include "engine/audio/OpenALOutput.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/SingleInstance.h"
#include "engine/runtime/WindowApp.h"
#include "engine/ui/Notice.h"
#include "drivers/Autopilot.h"
#include "drivers/ReplayRecorder.h"
#include "app/InGamePlayback.h"
#include "app/ReplayRunner.h"
#include "progress/SettingsKeys.h"

namespace app {
namespace {

void shareRunSoFar(const drivers::ReplayRecorder& recorder) {
  const std::optional<drivers::Replay> run = recorder.sofar();
  if (!run) {
    engine::Log::info("replay: no level is being played; nothing to save");
    engine::Notice::show("No level is being played: there is no run to save", engine::Notice::kSeconds, false);
    return;
  }
  std::string error;
  const std::string path = shareRun(*run, error);
  if (path.empty()) {
    engine::Log::warn("replay: could not save the run: " + error);
    engine::Notice::show("Replay not saved: " + error, engine::Notice::kSeconds, false);
  } else {
    engine::Log::info("replay: saved the run so far to " + path);
    engine::Notice::show("Replay saved to " + path, engine::Notice::kSeconds, false);
  }
}

}  // namespace

namespace {

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// F11 switches the window itself; the setting follows (and is saved), so the next start opens
// the same way.
void keepFullscreenSetting(engine::Engine& e) {
  namespace opt = progress::settings;
  const bool now = e.display().fullscreen;
  if (now == opt::getBool(opt::Fullscreen)) return;
  opt::setBool(opt::Fullscreen, now);
  e.prefs().save();
}

}  // namespace

int runWindowed(const Options& o) {
  // Without a display SDL would fall back to drawing nowhere; offscreen only when asked for.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    std::cerr << "nextstop: no display: set DISPLAY or WAYLAND_DISPLAY, or run --headless\n";
    return 2;
  }
  if (!o.replayPath.empty()) return runWindowedReplay(o);
  if (!o.logPath.empty() && !engine::Log::setFile(o.logPath)) {
    std::cerr << "nextstop: cannot open the log file " << o.logPath << '\n';
    return 2;
  }
  if (o.logPath.empty() && !openGameLog(o)) std::cerr << "nextstop: cannot open the game's log file; stderr only\n";
  struct CloseLog {
    ~CloseLog() { engine::Log::setFile(""); }
  } closeLog;
  std::optional<drivers::ScriptPlayer> player;
  if (!o.scriptPath.empty()) {
    drivers::Script script;
    std::string error;
    if (!drivers::loadScript(o.scriptPath, engine::Registry::global(), script, error)) {
      std::cerr << "nextstop: bad script: " << error << '\n';
      return 2;
    }
    player.emplace(std::move(script), std::cout);
    // The window draws it after the frame; a relative name is the working directory's, as headless.
    player->setScreenshotTaker([](const std::string& file) {
      std::error_code ec;
      engine::Platform::captureScreenshot(std::filesystem::absolute(file, ec).string());
    });
  }
  // A second start on the same store brings the running game forward instead.
  engine::SingleInstance instance(storePath(o));
  if (instance.askRunningToShow()) {
    std::cerr << "nextstop: Next Stop is already running; its window was brought to the front\n";
    return 0;
  }
  engine::Engine e;
  seedRandom(e, o);
  std::string error;
  auto store = openStore(o, error);
  if (!store) {
    std::cerr << "nextstop: " << error << '\n';
    if (error.find("in use by another running Next Stop") != std::string::npos)
      engine::showNotice("Next Stop", "Next Stop is already running.");
    return 2;
  }
  instance.listen();
  e.setPrefs(std::move(store));
  if (!installScenes(e.scenes(), o, error)) {
    std::cerr << "nextstop: " << error << '\n';
    return 2;
  }
  // Before the first scene, so that sounds playing from its first frame are heard.
  loadSoundTable(e, o);
  e.audio().adoptOutput(engine::openSoundOutput());
  engine::WindowRunConfig c;
  c.window.width = o.width;
  c.window.height = o.height;
  applyStoredSettings(e);
  // The window opens at the stored size unless --size says otherwise.
  engine::DisplayOptions& shown = e.display();
  if (!o.sizeGiven && shown.width > 0 && shown.height > 0) {
    c.window.width = shown.width;
    c.window.height = shown.height;
  }
  shown.width = shown.height = 0;
  // A pad SDL does not know yet: a newer controller database beside the assets or the store.
  c.window.controllerMappings = {o.assetsDir + "/gamecontrollerdb.txt",
                                 (std::filesystem::path(engine::PrefsStore::defaultPath()).parent_path() /
                                  "gamecontrollerdb.txt").string()};
  c.scene = startSceneName(e.scenes(), o);
  settleStartLevel(e.prefs(), firstPlayedScene(e.scenes(), c.scene));
  c.seconds = o.seconds.value_or(0.0);
  c.screenshot = o.screenshotPath;
  c.showRequested = [&instance] { return instance.showRequested(); };
  // Every level run is recorded, except a scripted one (its slider and button actions are not
  // input the replay could give back).
  std::optional<drivers::ReplayRecorder> recorder;
  if (!player) {
    recorder.emplace(e, o.autopilot ? 1 : 0);
    recorder->onFinished([](drivers::Replay&& run) { keepRun(run); });
  }
  // "WATCH BEST RUN" on the level cards.
  InGamePlayback watching(e, [&recorder](bool paused) {
    if (recorder) recorder->setPaused(paused);
  });
  engine::Platform::setReplays({[](const std::string& name) {
                                  const std::string path = keptReplayPath(name);
                                  std::error_code ec;
                                  return !path.empty() && std::filesystem::is_regular_file(path, ec);
                                },
                                [&watching](const std::string& name) {
                                  const std::string path = keptReplayPath(name);
                                  return !path.empty() && watching.request(path);
                                }});
  struct ForgetReplays {
    ~ForgetReplays() { engine::Platform::setReplays({}); }
  } forgetReplays;
  c.playbackRequest = [&watching] { return watching.take(); };
  std::uint64_t engagedAt = 0;  // the scene load the autopilots were last offered for
  // The frame's start on the unscaled clock: the sum of the frames before it.
  c.inputHook = [&](engine::Input& in) {
    keepFullscreenSetting(e);
    if (player) player->applyDue(e.time().unscaledTime, e.scenes(), in);
    if (o.autopilot && e.scenes().loadCount() != engagedAt) {
      engagedAt = e.scenes().loadCount();
      drivers::Autopilot::engageAllOnce();
    }
    if (recorder && e.bindings().down(engine::Action::SaveReplay, in)) shareRunSoFar(*recorder);
  };
  logSeed(e);
  const int code = engine::runWindowed(e, c);
  if (recorder) recorder->finish();
  if (player && player->pending() > 0)
    engine::Log::warn("nextstop: " + std::to_string(player->pending()) + " script action(s) came after the end");
  if (!e.prefs().save()) {  // a clean exit saves
    std::cerr << "nextstop: the preferences store could not be saved at the end\n";
    return code == 0 ? 1 : code;
  }
  return code;
}

}  // namespace app
