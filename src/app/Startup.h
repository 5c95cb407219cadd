#pragma once
// The start-up that the headless and the windowed run share: the store (with the --set-*
// values written and saved) and the scene files of the build. Each returns false with
// `error` set, for the caller to report and exit 2.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/runtime/Engine.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

// The store and privacy pages of the build settings open in the system browser: only an
// https: address with a host is kept; anything else is logged once and dropped (the page is
// then never opened).
bool isHttpsUrl(const std::string& url);
void keepHttpsOnly(const char* setting, std::string& url);

// The engine's random source seeded from --seed, else from a seed drawn now. Once the start-up
// has worked, logSeed() writes "seed: N" (a start that fails keeps its one line).
void seedRandom(engine::Engine& engine, const Options& options);
void logSeed(engine::Engine& engine);

// --prefs, else the default store (empty when there is no home for it).
std::string storePath(const Options& options);
std::unique_ptr<engine::PrefsStore> openStore(const Options& options, std::string& error);
// Installs assets/build.json (scene order and web addresses) and the level table levelgen
// wrote beside it (assets/levels.json). Without a build file a --scene given as a file path
// still loads.
bool installScenes(engine::SceneManager& scenes, const Options& options, std::string& error);

// ASSETS/levels.json as the game's level table; a folder without one keeps the table there
// is. False for a damaged file.
bool installLevelTable(const std::string& assetsDir, std::string& error);

// The player's stored options checked (a damaged value falls back to its default with one log
// line, and the repaired store is saved) and made current in the engine: the mix, the
// interface options and the display options (which only a window applies). A read-only store
// is announced on screen here.
void applyStoredSettings(engine::Engine& engine);
// The sound table of the assets (assets/sounds/index.json, written by soundgen). A missing one
// is one log line in the window; headless runs without it stay quiet (they play nothing).
void loadSoundTable(engine::Engine& engine, const Options& options);

// The scene a run starts in: --scene, else the build's first (empty when there is none).
std::string startSceneName(const engine::SceneManager& scenes, const Options& options);

// Until the menus choose a level, a start in "GamePlay" without a level (a fresh store reads
// "Level" 0) plays level 1, and a train index that names no train plays the first train: one
// log line each, written to the store in memory only.
void settleStartLevel(engine::PrefsStore& store, const std::string& startScene);

// The first scene the player sees: the start-up scene (first in the build) goes straight on
// to the build's second scene.
std::string firstPlayedScene(const engine::SceneManager& scenes, const std::string& startScene);

}  // namespace app
