/*
 * Holds the start-up steps that a runner calls one by one to get from the command line to an
 * engine ready to play. Steps that can fail return false or null and fill `error`; lesser troubles
 * are logged and the start goes on. Installing the scenes does the most, since with a build file
 * it also brings in the level table, web pages, adverts and screenshot folder. The start scene and
 * start level helpers read the build list and the level table, so they belong after it.
 */
#include "app/Startup.h"

#include "app/Adverts.h"
#include "app/UserFolders.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Notice.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"
#include "progress/SettingsKeys.h"

namespace app {

bool isHttpsUrl(const std::string& url) {
  const std::string scheme = "https://";
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
  // Blanks, control characters, quotes and backslashes are refused anywhere in the address. The
  // cast matters where char is signed: bytes of 0x80 and above would be negative there and be
  // refused as control characters.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f' || c == '"' || c == '\\') return false;
  const char host = url[scheme.size()];
  return host != '/' && host != '?' && host != '#' && host != '@' && host != ':';
}

void keepHttpsOnly(const char* setting, std::string& url) {
  // An empty setting means no page was given, so it passes without a warning.
  if (url.empty() || isHttpsUrl(url)) return;
  engine::Log::warn("nextstop: build setting " + std::string(setting) + " \"" + url +
                    "\" is not an https: address; that page is not offered");
  url.clear();
}

void seedRandom(engine::Engine& engine, const Options& options) {
  // The argument of value_or is evaluated either way, so a seed is drawn even when --seed is
  // given, and then dropped.
  engine.random().reseed(options.seed.value_or(engine::RandomSource::drawSeed()));
}

void logSeed(engine::Engine& engine) { engine::Log::info("seed: " + std::to_string(engine.random().seed())); }

std::string storePath(const Options& options) {
  return options.prefsPath.empty() ? engine::PrefsStore::defaultPath() : options.prefsPath;
}

std::unique_ptr<engine::PrefsStore> openStore(const Options& options, std::string& error) {
  const std::string path = storePath(options);
  if (path.empty()) {
    error = "no place for the preferences: set HOME or XDG_DATA_HOME, or give --prefs FILE";
    return nullptr;
  }
  std::string why;
  auto store = engine::PrefsStore::open(path, why);
  if (!store) {
    error = "cannot use the preferences store " + path + ": " + why;
    return nullptr;
  }
  // The last branch takes whatever is neither int nor float as a string; std::get would throw for
  // another type, so a new kind of value needs its own branch.
  for (const PrefSet& s : options.sets) {
    if (auto* i = std::get_if<int>(&s.value)) store->setInt(s.key, *i);
    else if (auto* f = std::get_if<float>(&s.value)) store->setFloat(s.key, *f);
    else store->setString(s.key, std::get<std::string>(s.value));
  }
  // Saved only when values were given, so a plain start does not write the store here.
  if (!options.sets.empty() && !store->save()) {
    error = "cannot save the --set-* values to the preferences store " + path;
    return nullptr;
  }
  return store;
}

bool installLevelTable(const std::string& assetsDir, std::string& error) {
  // A build's scenes and level table are written together; assets without the table (a
  // hand-made folder of test scenes) keep the one installed.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(assetsDir) / "levels.json", ec)) return true;
  // Read into a local table first, so a damaged file leaves the installed table as it was.
  progress::data::LevelTable table;
  if (!progress::data::readLevelsFile(assetsDir, table, error)) return false;
  progress::data::installLevels(std::move(table));
  return true;
}

bool installScenes(engine::SceneManager& scenes, const Options& options, std::string& error) {
  // A scene file named by its path loads even where no build is installed.
  scenes.setFileLoader([](const engine::BuildScene& which, std::string& err) -> std::unique_ptr<engine::Scene> {
    engine::SceneLoadResult r = engine::loadSceneFile(which.path, which.name);
    if (!r.scene) err = r.error();
    return std::move(r.scene);
  });
  const std::string buildFile = options.assetsDir + "/build.json";
  std::error_code ec;
  if (!std::filesystem::exists(buildFile, ec)) {
    if (options.scene.empty()) {
      error = "no " + buildFile + " (set --assets or NEXTSTOP_ASSETS), and no --scene given";
      return false;
    }
    // Returning here leaves the level table, web pages, adverts and screenshot folder as they
    // were; only the file loader set above is in place.
    engine::Log::warn("nextstop: no " + buildFile + "; scenes load only from file paths");
    return true;
  }
  engine::BuildSettings settings;
  if (!engine::installSceneFiles(scenes, options.assetsDir, error, &settings)) return false;
  if (!installLevelTable(options.assetsDir, error)) return false;
  // Has to come before setWebPages: a refused address is empty by the time it is handed over.
  keepHttpsOnly("privacyPolicyUrl", settings.privacyPolicyUrl);
  keepHttpsOnly("storeUrl", settings.storeUrl);
  engine::Platform::setWebPages({settings.privacyPolicyUrl, settings.storeUrl});
  installAdverts(options, settings);
  installScreenshotFolder();
  return true;
}

}  // namespace app

namespace app {

void loadSoundTable(engine::Engine& engine, const Options& options) {
  const std::string index = options.assetsDir + "/sounds/index.json";
  std::error_code ec;
  // Quiet only when a headless run records no sound and has no index. Otherwise loadSounds is
  // called even for a missing file, so that it can be reported.
  if (options.headless && options.recordSoundPath.empty() && !std::filesystem::exists(index, ec)) return;
  engine.audio().loadSounds(index);
}

void applyStoredSettings(engine::Engine& engine) {
  // The store's own log line said it already; the player reads it on screen.
  if (engine.prefs().readOnly())
    engine::Notice::show("Progress will not be kept: the save file cannot be written", 8.0, false);
  // Added rather than joined with ||, so that both checks run even when the first one repaired
  // something.
  const int repaired = progress::checkStored() + progress::settings::checkStored();
  if (repaired > 0 && !engine::Prefs::save()) engine::Log::warn("settings: the repaired values could not be saved");
  // Comes last so that the engine takes over the repaired values.
  progress::settings::applyToEngine();
}

std::string startSceneName(const engine::SceneManager& scenes, const Options& options) {
  if (!options.scene.empty()) return options.scene;
  return scenes.build().empty() ? std::string() : scenes.build().front().name;
}

// With a build of "Startup" and "Menu", a start in "Startup" gives "Menu". A build of one scene,
// or a start in any other scene, gives the start scene back.
std::string firstPlayedScene(const engine::SceneManager& scenes, const std::string& startScene) {
  const auto& build = scenes.build();
  if (build.size() >= 2 && build.front().name == startScene && startScene == "Startup") return build[1].name;
  return startScene;
}

// Needs the level table installed, since that decides which levels exist. A bad level also resets
// the mode to 0, while a bad train leaves level and mode alone.
void settleStartLevel(engine::PrefsStore& store, const std::string& startScene) {
  if (startScene != "GamePlay") return;
  const int level = store.getInt(progress::Level.name, progress::Level.fallback);
  if (!progress::data::layoutOfLevel(level)) {
    engine::Log::warn("nextstop: \"Level\" = " + std::to_string(level) + " is no level; GamePlay starts level 1");
    store.setInt(progress::Level.name, 1);
    store.setInt(progress::mode.name, 0);
  }
  const int train = store.getInt(progress::SelectedCArs.name, progress::SelectedCArs.fallback);
  if (!progress::data::validTrain(train)) {
    engine::Log::warn("nextstop: \"SelectedCArs\" = " + std::to_string(train) +
                      " names no train; GamePlay starts with train 0");
    store.setInt(progress::SelectedCArs.name, 0);
  }
}

}  // namespace app
