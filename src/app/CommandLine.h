#pragma once
// The nextstop command line: parsing only (no files opened, nothing run), so that every form
// can be tested. helpText() is the reference for the options; keep the two in step.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace app {

// One --set-int / --set-float / --set-string, written to the store before the first frame.
struct PrefSet {
  std::string key;
  engine::PrefsStore::Value value;  // int, float or string: the option's type
};

struct Options {
  bool help = false;
  bool version = false;  // --version: print versionText() and exit
  bool headless = false;
  std::string scene;         // build name or scene file; empty: build index 0
  std::string prefsPath;     // empty: PrefsStore::defaultPath()
  std::vector<PrefSet> sets;  // in command-line order
  std::string logPath;       // empty: stderr only
  std::string assetsDir;     // resolved: --assets, else $NEXTSTOP_ASSETS, else the source tree's assets/
  bool noAds = false;        // --no-ads: the advertising SDK never gets ready
  std::optional<std::uint32_t> seed;  // --seed: every random choice; unset: drawn once, logged
  bool verbose = false;      // --verbose: stderr shows the info and debug lines too

  // Both modes.
  std::optional<double> seconds;  // stop after this many unscaled [s]; unset: the mode's default

  // Headless only.
  double dt = 1.0 / 60.0;    // unscaled [s] per frame
  std::string untilScene;    // stop after the first frame of this scene
  std::string scriptPath;
  std::string replayPath;    // --replay: play this recorded run (both modes)
  bool dumpPrefs = false;
  bool autopilot = false;    // the autopilot drives the gameplay scene
  std::string recordSoundPath;  // --record-sound: the mix of the run, as a WAV file

  // Windowed only.
  std::string screenshotPath;
  int width = 1280;   // [px]
  int height = 720;   // [px]
  bool sizeGiven = false;  // --size was on the command line (it wins over the stored window size)
};

// Headless runs with neither --seconds nor a quit from the game stop here.
inline constexpr double kDefaultHeadlessCap = 60.0;   // unscaled [s]
// A longer --dt would be cut by the engine's per-frame cap and the script clock would drift.
inline constexpr double kMaxDt = 1.0 / 3.0;  // [s]

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is valid
  bool ok() const { return error.empty(); }
};

// `args` excludes the program name. `envAssets` is $NEXTSTOP_ASSETS (nullopt when unset).
ParseResult parseCommandLine(const std::vector<std::string>& args, const std::optional<std::string>& envAssets);

std::string helpText();
std::string versionText();  // "nextstop 1.0.0\n"

}  // namespace app
