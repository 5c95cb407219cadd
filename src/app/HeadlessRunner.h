#pragma once
// The headless run: the game loop without window or sound device, one frame per --dt of
// unscaled time, driven by an optional script. Start-up order: log file, script, engine,
// store (the --set-* writes, saved), scene files, start scene; then frames until a stop
// condition; then the prefs dump and the final save.
//
// Tests drive it in-process with their own streams; setup() lets them register code-built
// scenes or test components' scenes on the fresh engine before the start scene loads.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "drivers/Script.h"
#include "engine/runtime/Engine.h"

namespace app {

// Every key of `store` as one JSON line: {"prefs": {"KEY": {"int": 3}, ...}} (--dump-prefs).
void printPrefs(const engine::PrefsStore& store, std::ostream& out);

// What a run did (the placeholder window prints it; tests read it).
struct RunReport {
  int exitCode = 0;
  long frames = 0;            // frames run
  double seconds = 0.0;       // unscaled [s] run
  std::string startScene;
  std::string endScene;       // active at the end
  std::string stopReason;     // "seconds", "until-scene", "quit", "cap" or "error"
};

class HeadlessRunner {
 public:
  HeadlessRunner(Options options, std::ostream& out, std::ostream& err);
  ~HeadlessRunner();

  void setSetup(std::function<void(engine::Engine&)> setup) { setup_ = std::move(setup); }
  // The run's stop time when --seconds is not given (the cap of a headless run).
  void setDefaultSeconds(double s) { defaultSeconds_ = s; }

  int run();  // the exit code
  const RunReport& report() const { return report_; }

 private:
  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  std::function<void(engine::Engine&)> setup_;
  double defaultSeconds_ = kDefaultHeadlessCap;
  RunReport report_;
  std::optional<drivers::Script> script_;
  std::unique_ptr<engine::Engine> engine_;

  int fail(const std::string& message);  // writes the message, returns 2
  bool loadScriptFile();
  bool openPrefs();
  bool installScenes();
  bool loadStartScene();
  void loop();
  bool stopBefore(double start);  // true (and the reason noted) when the run ends here
  int finish();
  void dumpPrefs();
  void takeScreenshots();               // those due, then none
  std::vector<std::string> shotsDue_;  // PNG files to write after this frame
};

// main(): parses `args` (without the program name), prints help or the error, then runs
// headless or windowed. `envAssets` is $NEXTSTOP_ASSETS.
int runCommandLine(const std::vector<std::string>& args, const std::optional<std::string>& envAssets,
                   std::ostream& out, std::ostream& err);

}  // namespace app
