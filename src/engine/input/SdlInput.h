#pragma once
// SDL events into engine::Input: keyboard, mouse, the first finger of a touch screen (as the
// pointer, in drawable pixels, origin top left), and game controllers through SDL's game
// controller API, opened and closed as they are plugged in and out (the first one drives the
// pad state). Also the window's own events (close, resize).
#include <vector>

struct _SDL_GameController;

namespace engine {

class Input;

class SdlInput {
 public:
  struct Events {
    bool quit = false;     // the window was closed
    bool resized = false;  // the drawable size may have changed
  };

  SdlInput();  // starts SDL's game controller system and opens the pads already connected
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Drains SDL's queue into `in`. `pixelScale` turns window coordinates into drawable pixels.
  Events poll(Input& in, float pixelScale, int windowWidth, int windowHeight);
  // Rumbles the first pad: false when none is connected or it cannot rumble.
  bool rumble(float strength, int milliseconds);

 private:
  std::vector<_SDL_GameController*> pads_;
  long long finger_ = -1;  // the finger that acts as the pointer, -1 none
  bool started_ = false;
  void openPad(int deviceIndex);
  void closePad(int instanceId);
};

}  // namespace engine
