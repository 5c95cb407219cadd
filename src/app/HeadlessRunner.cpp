/*
 * Turns the parsed command line into a run and an exit code. runCommandLine() chooses between
 * help, an error, the version, a replay, the window and the headless run. For the last, run()
 * prepares the engine in steps, and a step that cannot go on reports through fail(). Then loop()
 * feeds script and autopilot input into frames of equal length until a stop condition holds, and
 * finish() saves the store. The steps hand their results on through report_, script_, engine_ and
 * shotsDue_.
 */
#include "app/HeadlessRunner.h"

#include "app/ReplayRunner.h"

#include "app/Startup.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "drivers/ScriptPlayer.h"
#include "app/WindowedRunner.h"
#include "engine/audio/OpenALOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/runtime/WindowApp.h"
#include "engine/scene/SceneLoader.h"
#include "drivers/Autopilot.h"

namespace app {
namespace {

constexpr double kTimeSlack = 1e-9;  // [s]; frame start times are sums of --dt

std::string activeName(const engine::SceneManager& scenes) {
  return scenes.activeScene() ? scenes.activeScene()->name() : std::string();
}

// The type name is the key, so an int 3 and a float 3 stay distinguishable in the output. The last
// line relies on the variant holding int, float or string only: std::get throws on anything else.
nlohmann::json typedValue(const engine::PrefsStore::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return {{"int", *i}};
  // nlohmann writes a whole double as 500.0, so the float type survives the round trip.
  if (auto* f = std::get_if<float>(&v)) return {{"float", drivers::tidyFloat(*f)}};
  return {{"string", std::get<std::string>(v)}};
}

}  // namespace

HeadlessRunner::HeadlessRunner(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

// The engine goes first, while the log file is still set, so lines logged during its teardown can
// still land there.
HeadlessRunner::~HeadlessRunner() {
  engine_.reset();
  if (!options_.logPath.empty()) engine::Log::setFile("");
}

// The code is stored as well as returned, because the bool steps drop the return value and run()
// looks at report_.exitCode after loop().
int HeadlessRunner::fail(const std::string& message) {
  err_ << "nextstop: " << message << '\n' << std::flush;
  report_.exitCode = 2;
  report_.stopReason = "error";
  return 2;
}

int HeadlessRunner::run() {
  report_ = RunReport{};
  if (!options_.logPath.empty() && !engine::Log::setFile(options_.logPath))
    return fail("cannot open the log file " + options_.logPath);
  if (!loadScriptFile()) return 2;

  engine_ = std::make_unique<engine::Engine>();
  seedRandom(*engine_, options_);
  engine_->setScreenSize(engine::Vec2(float(options_.width), float(options_.height)));
  // Both steps have written their own message by the time they return false; a store that fails to
  // open keeps the scenes from being installed.
  if (!openPrefs() || !installScenes()) return 2;
  loadSoundTable(*engine_, options_);
  engine::OpenALOutput* recorder = nullptr;
  if (!options_.recordSoundPath.empty()) {
    auto r = engine::OpenALOutput::openRecorder();
    if (!r) return fail("cannot record sound: OpenAL's loopback device does not open");
    // Ownership moves to the engine's audio two lines down. The raw pointer is kept to read the
    // mix after the loop, so it may be used only before engine_.reset().
    recorder = r.get();
    engine_->audio().adoptOutput(std::move(r));
  }
  // Runs before the start scene is looked up, so a scene registered here can be the one that
  // --scene names.
  if (setup_) setup_(*engine_);
  if (!loadStartScene()) return 2;
  logSeed(*engine_);

  loop();
  if (recorder && !engine::writeWav(options_.recordSoundPath, recorder->recorded()))
    return fail("cannot write the recording " + options_.recordSoundPath);
  // A scene load that failed inside loop() left 2 in the report. finish() is then skipped: no
  // prefs dump and no final save.
  const int code = report_.exitCode == 2 ? 2 : finish();
  engine_.reset();
  return code;
}

bool HeadlessRunner::loadScriptFile() {
  if (options_.scriptPath.empty()) return true;
  // Parsed into a local first, so script_ stays unset when the file is bad.
  drivers::Script s;
  std::string error;
  if (!drivers::loadScript(options_.scriptPath, engine::Registry::global(), s, error)) {
    fail("bad script: " + error);
    return false;
  }
  script_ = std::move(s);
  return true;
}

bool HeadlessRunner::openPrefs() {
  std::string error;
  auto store = openStore(options_, error);
  if (!store) {
    fail(error);
    return false;
  }
  engine_->setPrefs(std::move(store));
  applyStoredSettings(*engine_);
  return true;
}

bool HeadlessRunner::installScenes() {
  std::string error;
  // The app:: prefix is needed: inside this class the bare name finds the member function, which
  // takes no arguments.
  if (!app::installScenes(engine_->scenes(), options_, error)) {
    fail(error);
    return false;
  }
  return true;
}

bool HeadlessRunner::loadStartScene() {
  auto& scenes = engine_->scenes();
  const std::string name = startSceneName(scenes, options_);
  if (name.empty()) {
    fail("the build has no scenes");
    return false;
  }
  settleStartLevel(engine_->prefs(), firstPlayedScene(scenes, name));
  std::string error;
  if (!scenes.loadStartSceneNow(name, error)) {
    fail("cannot load scene '" + name + "': " + error);
    return false;
  }
  // Taken from the loaded scene and not from `name`, since --scene may also give a file.
  report_.startScene = activeName(scenes);
  report_.endScene = report_.startScene;
  return true;
}

bool HeadlessRunner::stopBefore(double start) {
  const double limit = options_.seconds.value_or(defaultSeconds_);
  // Tested on a frame's start, so a frame begun before the limit runs whole. With --seconds 1 and
  // --dt 0.25, frames start at 0, 0.25, 0.5 and 0.75, and the start at 1.0 ends the run after
  // four. The slack keeps a start that rounding left just under the limit from adding a frame.
  if (start < limit - kTimeSlack) return false;
  report_.stopReason = options_.seconds ? "seconds" : "cap";
  if (!options_.seconds)
    engine::Log::info("nextstop: stopped at the " + engine::formatGeneral(limit) + " s limit (no --seconds given)");
  if (!options_.untilScene.empty())
    engine::Log::warn("nextstop: scene '" + options_.untilScene + "' was not reached");
  return true;
}

// Drawn by a hidden offscreen window opened for the picture and closed again: a headless run
// keeps no GL context (nor its cost) between screenshots.
void HeadlessRunner::takeScreenshots() {
  if (shotsDue_.empty()) return;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed; a driver the caller chose still wins
  engine::WindowConfig c;
  c.width = options_.width;
  c.height = options_.height;
  c.hidden = true;
  std::string error;
  {
    // One window serves the whole list. If it does not open, every file gets its own warning and
    // the run goes on.
    std::unique_ptr<engine::WindowApp> window = engine::WindowApp::open(*engine_, c, error);
    for (const std::string& file : shotsDue_) {
      if (!window) {
        engine::Log::warn("nextstop: no screenshot " + file + ": " + error);
        continue;
      }
      window->renderer().render();
      if (!window->renderer().writePng(file)) engine::Log::warn("nextstop: the screenshot " + file + " could not be written");
    }
  }
  // Emptied after failures too, so a picture that could not be written is not tried again after
  // the next frame.
  shotsDue_.clear();
}

void HeadlessRunner::loop() {
  auto& scenes = engine_->scenes();
  std::optional<drivers::ScriptPlayer> player;
  if (script_) player.emplace(std::move(*script_), out_);
  // Taken after the frame whose start the action came due at, once the frame has run.
  if (player) player->setScreenshotTaker([this](const std::string& file) { shotsDue_.push_back(file); });
  double now = 0.0;  // unscaled [s] at the start of the current frame
  std::uint64_t engagedAt = 0;  // the scene load the autopilots were last engaged for
  const auto feed = [&] {
    if (player) player->applyDue(now, scenes, engine_->input());
    // Once per scene load: a search of the scene every frame cost more than the game.
    if (options_.autopilot && scenes.loadCount() != engagedAt) {
      // Compared by load count and not by scene name, so loading the same scene again engages the
      // autopilots again.
      engagedAt = scenes.loadCount();
      drivers::Autopilot::engageAll();
    }
  };
  // `feed` refers to locals of loop(), which is why the source is cleared after the last frame,
  // before they go out of scope.
  engine_->setInputSource(feed);
  for (long n = 0;; ++n) {
    // Multiplied and not summed, so rounding errors do not pile up: at --dt 0.02, frame 500 starts
    // at 10 s.
    now = static_cast<double>(n) * options_.dt;
    if (stopBefore(now)) break;
    // Noted before the frame because the frame may change the scene. --until-scene therefore stops
    // after a frame that began in that scene, not after the one that switched to it.
    const std::string sceneOfFrame = activeName(scenes);
    engine_->frame(options_.dt);
    if (!shotsDue_.empty()) {
      takeScreenshots();  // the window took over the input source for a moment
      engine_->setInputSource(feed);
    }
    report_.frames = n + 1;
    report_.seconds = static_cast<double>(n + 1) * options_.dt;
    report_.endScene = activeName(scenes);
    // Only a failed deferred load sets this: the start-up load is immediate.
    if (!scenes.lastLoadError().empty()) {
      // Checked ahead of the other two stop conditions, so a failed load is reported as an error
      // even if the game also asked to quit in this frame.
      fail("scene load failed: " + scenes.lastLoadError());
      break;
    }
    if (!options_.untilScene.empty() && sceneOfFrame == options_.untilScene) {
      report_.stopReason = "until-scene";
      break;
    }
    if (engine_->quitRequested()) {
      report_.stopReason = "quit";
      break;
    }
  }
  engine_->setInputSource(nullptr);
  if (!options_.screenshotPath.empty()) {
    shotsDue_.push_back(options_.screenshotPath);
    takeScreenshots();
  }
  if (player && player->pending() > 0)
    engine::Log::warn("nextstop: " + std::to_string(player->pending()) + " script action(s) came after the end");
}

int HeadlessRunner::finish() {
  // Dumped before the save, so the values are printed even when the store cannot be written. That
  // failure gives 1, apart from the 2 of a run that broke off.
  if (options_.dumpPrefs) dumpPrefs();
  if (!engine_->prefs().save()) {
    err_ << "nextstop: the preferences store could not be saved at the end\n" << std::flush;
    report_.exitCode = 1;
    return 1;
  }
  report_.exitCode = 0;
  return 0;
}

void HeadlessRunner::dumpPrefs() { printPrefs(engine_->prefs(), out_); }

void printPrefs(const engine::PrefsStore& store, std::ostream& out) {
  // A nlohmann object keeps its keys sorted, so the line does not depend on the order of the
  // store's entries. An empty store prints {"prefs":{}}.
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : store.entries()) prefs[key] = typedValue(value);
  out << nlohmann::json{{"prefs", prefs}}.dump() << '\n' << std::flush;
}

int runCommandLine(const std::vector<std::string>& args, const std::optional<std::string>& envAssets,
                   std::ostream& out, std::ostream& err) {
  const ParseResult r = parseCommandLine(args, envAssets);
  // Help is tested before the error, so it is printed even when the result carries both; the
  // version is printed only for a valid command line.
  if (r.options.help) {
    out << helpText() << std::flush;
    return 0;
  }
  if (!r.ok()) {
    err << "nextstop: " << r.error << '\n' << std::flush;
    return 2;
  }
  if (r.options.version) {
    out << versionText() << std::flush;
    return 0;
  }
  engine::Log::setVerbose(r.options.verbose);
  if (!r.options.replayPath.empty() && r.options.headless) return runReplayHeadless(r.options, out, err);
  if (!r.options.headless) return runWindowed(r.options);
  HeadlessRunner runner(r.options, out, err);
  return runner.run();
}

}  // namespace app
