#include "engine/runtime/WindowApp.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/FontLibrary.h"

namespace engine {
namespace {

// Close enough to the process start for the start-up figure: static initialisation runs
// before main.
const auto g_started = std::chrono::steady_clock::now();
constexpr double kFrameBudget = 16.7;  // [ms], one frame at 60 Hz
constexpr int kWarmFrames = 5, kTimedFrames = 20;

// Software GL allocates and frees large per-draw buffers every frame; by default glibc hands
// the freed top of the heap back to the system and maps big blocks afresh, so every frame
// pays for page faults on memory it just had. Keep what was once needed instead.
void keepHeapPages() {
  static const bool done = [] {
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 8 << 20);
    return true;
  }();
  (void)done;
}

}  // namespace

std::unique_ptr<WindowApp> WindowApp::open(Engine& engine, const WindowConfig& config, std::string& error) {
  keepHeapPages();
  std::unique_ptr<WindowApp> app(new WindowApp(engine));
  app->window_ = Window::open(config, error);
  if (!app->window_) return nullptr;
  app->renderer_ = std::make_unique<GlRenderer>();
  if (!app->renderer_->ok()) {
    error = "the OpenGL renderer could not start (see the log)";
    return nullptr;
  }
  if (!app->renderer_->hasFont()) {
    error = app->renderer_->fontError();
    return nullptr;
  }
  app->input_ = std::make_unique<SdlInput>(config.controllerMappings);
  app->fitTarget();
  WindowApp* self = app.get();
  engine.setInputSource([self] { self->pollInput(); });
  engine.setRenderer(self->renderer_.get());
  Platform::Hooks hooks;
  hooks.rumble = [self](float s, int ms) { return self->input_->rumble(s, ms); };
  hooks.capture = [self](const std::string& f) {
    self->renderer_->requestScreenshot(f);
    return true;
  };
  hooks.openUrl = [](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::warn("openUrl: cannot open " + url + ": " + SDL_GetError());
    return false;
  };
  Platform::setHooks(std::move(hooks));
  return app;
}

WindowApp::~WindowApp() {
  Platform::clearHooks();
  if (Engine::exists() && &Engine::current() == &engine_) {
    engine_.setInputSource(nullptr);
    engine_.setRenderer(nullptr);
  }
  DebugDraw::setVisible(false);
  renderer_.reset();  // GL objects go while the context still lives
}

EventSystem& WindowApp::events() { return engine_.events(); }

void WindowApp::fitTarget() {
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  renderer_->setTargetSize(w, h);
}

void WindowApp::pollInput() {
  Input& in = engine_.input();
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window_->windowSize(ww, wh);
  window_->drawableSize(dw, dh);
  const float scale = ww > 0 ? float(dw) / float(ww) : 1.0f;
  const SdlInput::Events ev = input_->poll(in, scale, ww, wh);
  if (ev.quit) engine_.requestQuit();
  if (in.keyDown(Key::F11)) {
    window_->toggleFullscreen();
    engine_.display().fullscreen = window_->fullscreen();
    displayRevision_ = engine_.display().revision;
  }
  if (engine_.display().revision != displayRevision_) applyDisplay(true);
  if (in.keyDown(Key::F3)) renderer_->setDevView(!renderer_->devView());
  if (inputHook_) inputHook_(in);
  fastForward_ = in.key(kFastForwardKey);  // from the next frame on
  if (showRequested_ && showRequested_()) window_->raise();
  fitTarget();
  // The engine's event system lays the interface out for the drawable size, right after this.
  engine_.setScreenSize(Vec2(float(renderer_->width()), float(renderer_->height())));
}

void WindowApp::frame(double dt) {
  if (dt > 0) fps_ = fps_ <= 0 ? float(1.0 / dt) : fps_ * 0.9f + float(1.0 / dt) * 0.1f;
  renderer_->setFrameRate(fps_);
  const auto t0 = std::chrono::steady_clock::now();
  engine_.frame(fastForward_ ? dt * kFastForward : dt);
  window_->swap();
  const auto t1 = std::chrono::steady_clock::now();
  if (!firstFrameLogged_) {
    firstFrameLogged_ = true;
    Log::info("window: first frame shown " +
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(t1 - g_started).count()) +
              " ms after start");
  }
  if (calibrating_) calibrate(std::chrono::duration<double, std::milli>(t1 - t0).count());
}

float RenderPrefs::scaleFor(double frameMs) {
  if (!(frameMs > kFrameBudget)) return 1.0f;
  // The 3D cost goes with the pixel count, i.e. with the square of the scale.
  const double wanted = std::sqrt(kFrameBudget / frameMs);
  for (float s : {0.85f, 0.75f, 0.6f})
    if (s <= wanted) return s;
  return 0.5f;
}

void WindowApp::applyRenderPrefs(bool calibrate) {
  GlRenderer::Settings st = renderer_->settings();
  st.quality = Prefs::getInt(RenderPrefs::kQualityKey, st.quality);
  const bool stored = Prefs::hasKey(RenderPrefs::kScaleKey);
  if (stored) st.renderScale = Prefs::getFloat(RenderPrefs::kScaleKey, 1.0f);
  renderer_->setSettings(st);
  calibrating_ = calibrate && !stored;
  drawnMs_.clear();
}

void WindowApp::applyDisplay(bool renderPrefs) {
  const DisplayOptions& d = engine_.display();
  displayRevision_ = d.revision;
  window_->setFullscreen(d.fullscreen);
  if (!d.fullscreen && d.width >= 320 && d.height >= 240) {
    int w = 0, h = 0;
    window_->windowSize(w, h);
    if (w != d.width || h != d.height) window_->setSize(d.width, d.height);
  }
  window_->setVsync(d.vsync);
  if (renderPrefs) applyRenderPrefs(false);
}

// Frames whose 3D image was reused or empty say nothing about the cost of drawing it.
void WindowApp::calibrate(double frameMs) {
  const GlRenderer::Stats& st = renderer_->stats();
  if (st.reused || st.cameras == 0) return;
  drawnMs_.push_back(frameMs);
  if (drawnMs_.size() < std::size_t(kWarmFrames + kTimedFrames)) return;
  std::vector<double> timed(drawnMs_.begin() + kWarmFrames, drawnMs_.end());
  std::nth_element(timed.begin(), timed.begin() + long(timed.size() / 2), timed.end());
  const double median = timed[timed.size() / 2];
  GlRenderer::Settings s = renderer_->settings();
  s.renderScale = RenderPrefs::scaleFor(median);
  renderer_->setSettings(s);
  Prefs::setFloat(RenderPrefs::kScaleKey, s.renderScale);
  calibrating_ = false;
  Log::info("render: " + std::to_string(int(std::lround(median))) + " ms a frame at full size; render scale " +
            std::to_string(s.renderScale).substr(0, 4));
}

void WindowApp::run(double seconds) {
  const double freq = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  const double begin = engine_.time().unscaledTime;
  double dt = 1.0 / 60.0;
  while (!engine_.quitRequested()) {
    frame(dt);
    if (WindowPlayback* p = playbackRequest_ ? playbackRequest_() : nullptr) {
      showPlayback(*p);
      last = SDL_GetPerformanceCounter();
      dt = 1.0 / 60.0;
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // In whole microseconds, at least one: a replay keeps each frame's time in a few bytes.
    dt = std::max(1.0, std::round(double(now - last) / freq * 1e6)) / 1e6;
    last = now;
    // The game's unscaled clock, as a script counts it: a machine too slow for the frame cap
    // runs longer on the wall clock but ends at the same moment of the game.
    if (seconds > 0 && engine_.time().unscaledTime - begin >= seconds - 1e-9) break;
  }
}

void WindowApp::showPlayback(WindowPlayback& p) {
  std::string error;
  if (p.start(error)) runPlayback(p, 0.0);
  else Log::warn("replay: cannot start it: " + error);
  renderer_->setCaption("");
  if (p.finish) p.finish();
}

void WindowApp::runPlayback(WindowPlayback& p, double seconds) {
  const double freq = double(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 last = start;
  Input devices;
  while (!engine_.quitRequested() && !p.done()) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window_->windowSize(ww, wh);
    window_->drawableSize(dw, dh);
    devices.beginFrame();
    const SdlInput::Events ev = input_->poll(devices, ww > 0 ? float(dw) / float(ww) : 1.0f, ww, wh);
    if (ev.quit) break;
    if (devices.keyDown(Key::F11)) window_->toggleFullscreen();
    if (devices.keyDown(Key::F3)) renderer_->setDevView(!renderer_->devView());
    fitTarget();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double wallDt = double(now - last) / freq;
    last = now;
    const int n = p.framesToRun(wallDt, devices);
    renderer_->setCaption(p.caption ? p.caption() : std::string());
    // Only the last recorded frame of a picture is drawn.
    engine_.setInputSource([&] { p.applyInput(engine_.input()); });
    for (int i = 0; i < n && !p.done(); ++i) {
      engine_.setRenderer(i + 1 == n ? renderer_.get() : nullptr);
      engine_.frame(p.nextDelta());
      p.advance();
    }
    engine_.setRenderer(renderer_.get());
    engine_.setInputSource([this] { pollInput(); });
    if (n == 0) renderer_->render();
    window_->swap();
    if (seconds > 0 && double(now - start) / freq >= seconds) break;
  }
}

void WindowApp::runMessage(const std::string& message, double seconds) {
  const double freq = double(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  while (true) {
    int ww = 0, wh = 0;
    window_->windowSize(ww, wh);
    Input scratch;
    const SdlInput::Events ev = input_->poll(scratch, 1.0f, ww, wh);
    if (ev.quit || scratch.keyDown(Key::Escape)) break;
    if (scratch.keyDown(Key::F11)) window_->toggleFullscreen();
    fitTarget();
    renderer_->renderMessage(message);
    window_->swap();
    if (seconds > 0 && double(SDL_GetPerformanceCounter() - start) / freq >= seconds) break;
    SDL_Delay(16);  // a still screen: no need to spin
  }
}

}  // namespace engine

namespace engine {

int runWindowed(Engine& engine, const WindowRunConfig& c) {
  std::string error;
  std::unique_ptr<WindowApp> app = WindowApp::open(engine, c.window, error);
  if (!app) {
    Log::error("window: " + error);
    return error.rfind(FontLibrary::kNoFont, 0) == 0 ? 2 : 1;
  }
  if (engine.display().revision != 0) app->applyDisplay(false);  // the stored options, before the first frame
  app->applyRenderPrefs(c.autoRenderScale);
  if (c.inputHook) app->setInputHook(c.inputHook);
  if (c.showRequested) app->setShowRequest(c.showRequested);
  if (c.playbackRequest) app->setPlaybackRequest(c.playbackRequest);
  std::string scene = c.scene;
  if (scene.empty() && !engine.scenes().build().empty()) scene = engine.scenes().build().front().name;
  int code = 0;
  if (scene.empty()) {
    error = "no scene to start: the build lists none";
  } else if (c.playback ? !c.playback->start(error) : !engine.scenes().loadStartSceneNow(scene, error)) {
    error = "cannot load scene '" + scene + "': " + error;
  } else {
    error.clear();
  }
  if (!error.empty()) {
    Log::error(error);
    app->runMessage(error, c.seconds);
    code = 2;
  } else if (c.playback) {
    app->runPlayback(*c.playback, c.seconds);
    if (c.playback->finish) c.playback->finish();
  } else {
    app->run(c.seconds);
  }
  if (!c.screenshot.empty() && !app->renderer().writePng(c.screenshot)) {
    Log::error("screenshot: cannot write " + c.screenshot);
    if (code == 0) code = 1;
  }
  return code;
}

}  // namespace engine
