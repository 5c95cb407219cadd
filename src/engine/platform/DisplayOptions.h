#pragma once
// The window's options, owned by the Engine (Engine::display()). Game code changes them and
// bumps `revision`; the window applies them on its next frame (and when it opens). Headless
// runs have no window and ignore them.
namespace engine {

struct DisplayOptions {
  bool fullscreen = false;
  int width = 0;   // window size, [px]; 0: leave the window as it is
  int height = 0;  // [px]
  bool vsync = true;
  // Render scale and quality live in the store under the renderer's own keys
  // (runtime/WindowApp.h, RenderPrefs); a new revision makes the window read them again.
  int revision = 0;
};

}  // namespace engine
