// Placeholder until the window and renderer exist: runs the same options headless for
// --seconds (default 5) and says what happened, so that `make run` shows the game starting.
#include "app/WindowedRunner.h"

#include <iostream>

#include "app/HeadlessRunner.h"
#include "engine/core/Math.h"

namespace app {

int runWindowed(const Options& options) {
  std::cout << "nextstop: the game window is not built yet; running headless instead\n";
  if (!options.screenshotPath.empty())
    std::cout << "nextstop: no screenshot is written without the window\n";
  Options o = options;
  o.headless = true;
  HeadlessRunner runner(o, std::cout, std::cerr);
  runner.setDefaultSeconds(kDefaultWindowedSeconds);
  const int code = runner.run();
  const RunReport& r = runner.report();
  if (!r.startScene.empty()) {
    std::cout << "nextstop: scene '" << r.startScene << "' loaded; " << r.frames << " frames run ("
              << engine::formatGeneral(r.seconds) << " s); ended in scene '" << r.endScene << "'\n";
  }
  return code;
}

}  // namespace app
