// The windowed game: the shared start-up, a sound device, then the window's own loop.
#include "app/WindowedRunner.h"

#include <iostream>

#include "app/Startup.h"
#include "app/UserFolders.h"
#include "engine/core/Log.h"
#include "engine/audio/MixerOutput.h"
#include "engine/runtime/Engine.h"
#include "engine/render/WindowApp.h"

namespace app {

int runWindowed(const Options& o) {
  if (!openGameLog(o)) std::cerr << "nextstop: cannot open the log file; logging to stderr only\n";
  struct CloseLog {
    ~CloseLog() { engine::Log::setFile(""); }
  } closeLog;
  engine::Engine e;
  std::string error;
  auto store = openStore(o, error);
  if (!store) {
    std::cerr << "nextstop: " << error << '\n';
    return 2;
  }
  e.setPrefs(std::move(store));
  if (!installScenes(e.scenes(), o, error)) {
    std::cerr << "nextstop: " << error << '\n';
    return 2;
  }
  // Before the first scene, so that sounds playing from its first frame are heard.
  e.audio().adoptOutput(engine::openMixerOutput());
  engine::WindowRunConfig c;
  c.window.width = o.width;
  c.window.height = o.height;
  c.scene = startSceneName(e.scenes(), o);
  settleStartLevel(e.prefs(), firstPlayedScene(e.scenes(), c.scene));
  c.seconds = o.seconds.value_or(0.0);
  c.screenshot = o.screenshotPath;
  const int code = engine::runWindowed(e, c);
  if (!e.prefs().save()) {  // a clean exit saves
    std::cerr << "nextstop: the preferences store could not be saved at the end\n";
    return code == 0 ? 1 : code;
  }
  return code;
}

}  // namespace app
