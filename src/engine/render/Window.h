#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (through epoxy), resizable, vsync when
// the driver offers it. With SDL_VIDEODRIVER=offscreen (tests, benchmarks) SDL makes the
// context through EGL on Mesa with no X server; the window then is never shown.
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowConfig {
  int width = 1280;   // [px]
  int height = 720;   // [px]
  std::string title = "Next Stop";
  bool hidden = false;
  std::vector<std::string> controllerMappings;  // gamecontrollerdb.txt files to add, if present
};

class Window {
 public:
  // nullptr with `error` set when SDL or the GL context cannot start.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void drawableSize(int& width, int& height) const;  // GL pixels
  void windowSize(int& width, int& height) const;    // event coordinates
  void setSize(int width, int height);
  void swap();
  void toggleFullscreen();
  void setFullscreen(bool on);
  void setVsync(bool on);
  void raise();  // restore if minimised, then to the front with the input focus
  bool fullscreen() const { return fullscreen_; }
  std::string videoDriver() const;
  SDL_Window* handle() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace engine
