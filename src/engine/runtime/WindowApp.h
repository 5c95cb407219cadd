#pragma once
// The windowed side of a run: the window, the GL renderer and SDL input, plugged into an
// Engine (input source for frame step 1, which also sets the screen size the engine's event
// system lays the interface out for; renderer for step 7)
// and into Platform (rumble, capture, browser). F11 toggles fullscreen, F3 the development
// view (DebugDraw lines, frame rate); while F5 is held the game runs four times as fast (each
// frame steps the engine by four frames' time), for a quick look at a far station. Closing the
// window or Platform::quit() ends run().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Engine;
class Input;

// The drawing settings kept in the store under keys of their own: "RenderScale" (float,
// 0.25..1, the 3D's fraction of the window) and "RenderQuality" (int, 0 low, 1 medium, 2 high).
// Without a stored scale, a run that asks for it (WindowRunConfig::autoRenderScale) times its
// first drawn 3D frames and keeps the largest scale that fits a 60 Hz frame.
struct RenderPrefs {
  static constexpr const char* kScaleKey = "RenderScale";
  static constexpr const char* kQualityKey = "RenderQuality";
  // The scale for a measured median frame time at scale 1, [ms].
  static float scaleFor(double frameMs);
};

// A recorded run shown in the window: the devices steer only the playback (pause, speed),
// the engine's input each frame is the recording's.
struct WindowPlayback {
  std::function<bool(std::string& error)> start;  // sets the engine up, loads the recorded scene
  // Recorded frames to run before the next picture, given the real time since the last one and
  // the devices' input of this picture (0: paused, the picture stays).
  std::function<int(double wallDt, const Input& devices)> framesToRun;
  std::function<double()> nextDelta;       // of the next recorded frame [s]
  std::function<void(Input&)> applyInput;  // the next recorded frame's input, in its input step
  std::function<void()> advance;
  std::function<bool()> done;            // the recording ran out, or the viewer ended it
  std::function<std::string()> caption;  // the playback's line on the screen (may be unset)
  std::function<void()> finish;          // after the last frame, before the game goes on (may be unset)
};

class WindowApp {
 public:
  static constexpr Key kFastForwardKey = Key::F5;
  static constexpr double kFastForward = 4.0;  // game time per real time while it is held

  // nullptr with `error` set when no window or GL context can be made.
  static std::unique_ptr<WindowApp> open(Engine& engine, const WindowConfig& config, std::string& error);
  ~WindowApp();  // unplugs itself from the engine and from Platform
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // Frames on the real clock until a quit or, when seconds > 0, until that many unscaled
  // seconds of the game passed (the real time, unless frames hit the engine's 1/3 s cap).
  void run(double seconds);
  // A recorded run at its own pace until it ends, a quit, or `seconds` (> 0) of real time.
  void runPlayback(WindowPlayback& playback, double seconds);
  // Asked after every frame of run(): a playback to show there and then (a replay watched from
  // the menus); the game's own frames go on once it has finished.
  void setPlaybackRequest(std::function<WindowPlayback*()> poll) { playbackRequest_ = std::move(poll); }
  // The error screen: `message` on a plain window until closed or `seconds` (> 0) passed.
  void runMessage(const std::string& message, double seconds);
  // One frame of `dt` seconds: poll, step the engine, present. Tests and run() use it.
  void frame(double dt);
  // Called after the devices were polled and before the event system: tests and the script
  // player feed Input here.
  void setInputHook(std::function<void(Input&)> hook) { inputHook_ = std::move(hook); }
  // Asked once a frame; true brings the window to the front (restored if minimised).
  void setShowRequest(std::function<bool()> poll) { showRequested_ = std::move(poll); }

  // Reads the stored drawing settings; with `calibrate`, and no stored scale, measures one.
  void applyRenderPrefs(bool calibrate);
  // The engine's DisplayOptions (full screen, size, vsync); with `renderPrefs` the stored
  // render settings too. Done by itself on the first frame after the options' revision moves.
  void applyDisplay(bool renderPrefs);

  Window& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }
  EventSystem& events();

 private:
  WindowApp(Engine& e) : engine_(e) {}
  Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  std::function<void(Input&)> inputHook_;
  std::function<bool()> showRequested_;
  std::function<WindowPlayback*()> playbackRequest_;
  float fps_ = 0;
  bool fastForward_ = false;  // the fast-forward key was held at the last poll
  bool calibrating_ = false;
  std::vector<double> drawnMs_;  // frame times with a freshly drawn 3D image, [ms]
  bool firstFrameLogged_ = false;

  int displayRevision_ = 0;  // the DisplayOptions revision last applied
  void calibrate(double frameMs);

  void pollInput();
  void showPlayback(WindowPlayback& p);  // start, run, finish
  void fitTarget();
};

// A whole windowed run on a prepared engine (build, prefs and values already set): opens the
// window, loads `scene` (empty: the first scene of the build), runs until a quit or `seconds`
// (> 0) and writes the last frame to `screenshot` (when not empty). A scene that cannot be
// loaded shows the error screen instead and the run returns 2; no window at all returns 1.
struct WindowRunConfig {
  WindowConfig window;
  std::string scene;
  double seconds = 0;      // [s], 0: until the window is closed
  std::string screenshot;  // PNG of the last frame, written on exit
  std::function<void(Input&)> inputHook;  // see WindowApp::setInputHook (the script player)
  std::function<bool()> showRequested;     // polled every frame: true raises the window (a second start)
  bool autoRenderScale = true;  // measure a render scale when the store holds none
  // Set: play this recorded run instead of the game (its start() loads the scene).
  WindowPlayback* playback = nullptr;
  std::function<WindowPlayback*()> playbackRequest;  // see WindowApp::setPlaybackRequest
};
// The exit code: 0; 1 when the window cannot open; 2 when no font can draw text or the first
// scene cannot load.
int runWindowed(Engine& engine, const WindowRunConfig& config);

}  // namespace engine
