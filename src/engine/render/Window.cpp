#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::open(const WindowConfig& c, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;  // held for the process
  (void)glLoaded;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The 3D is drawn straight into the window (a copy in costs a format conversion per pixel).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (c.hidden) flags |= SDL_WINDOW_HIDDEN;
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  SDL_SetWindowMinimumSize(w->window_, 320, 240);
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  // The video system and the GL library stay loaded for the process once started: starting
  // EGL again for every window is slow, and an unloaded driver cannot account for its memory.
  if (window_) SDL_DestroyWindow(window_);
}

void Window::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void Window::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
void Window::setSize(int w, int h) { SDL_SetWindowSize(window_, w, h); }
void Window::swap() { SDL_GL_SwapWindow(window_); }
std::string Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

void Window::setFullscreen(bool on) {
  if (on != fullscreen_) toggleFullscreen();
}

void Window::setVsync(bool on) {
  // Adaptive sync first where the driver has it; a driver without any keeps running unsynced.
  if (!on) SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
}

void Window::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warn(std::string("window: fullscreen not available: ") + SDL_GetError());
    fullscreen_ = !fullscreen_;
  }
}

void Window::raise() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
  Log::info("window: brought to the front for a second start");
}

}  // namespace engine
