// The windowed main loop: the runner's start-up (build, prefs, --set-*) is shared with the
// headless run; everything windowed is engine::runWindowed (render/WindowApp.h).
#if __has_include("app/WindowedRunner.h")
#include "app/WindowedRunner.h"

#include "engine/core/Engine.h"
#include "engine/render/WindowApp.h"

namespace app {

int runWindowed(const Options& o) {
  engine::Engine e;
  if (!prepareEngine(e, o)) return 2;  // the runner's shared start-up: build, prefs, --set-*
  engine::WindowRunConfig c;
  c.window.width = o.width > 0 ? o.width : 1280;
  c.window.height = o.height > 0 ? o.height : 720;
  c.scene = o.scene;
  c.seconds = o.seconds;
  c.screenshot = o.screenshot;
  const int code = engine::runWindowed(e, c);
  e.prefs().save();  // a clean exit saves
  return code;
}

}  // namespace app
#endif
