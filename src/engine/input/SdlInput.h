#pragma once
// SDL events into engine::Input: keyboard, mouse, the first finger of a touch screen (as the
// pointer, in drawable pixels, origin top left), and game controllers through SDL's game
// controller API, opened and closed as they are plugged in and out (the first one drives the
// pad state; when it goes, what it held is released and the next one takes over, so bindings,
// which name buttons and not devices, hold for any pad). Also the window's own events.
//
// Pads are known through SDL's controller database: its built-in mappings, the
// SDL_GAMECONTROLLERCONFIG variable, and every gamecontrollerdb.txt given to the constructor.
#include <string>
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

  // Starts SDL's game controller system, adds the mapping files that exist (missing ones are
  // skipped quietly) and opens the pads already connected.
  explicit SdlInput(const std::vector<std::string>& mappingFiles = {});
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Drains SDL's queue into `in`. `pixelScale` turns window coordinates into drawable pixels.
  Events poll(Input& in, float pixelScale, int windowWidth, int windowHeight);
  // Rumbles the first pad: false when none is connected or it cannot rumble.
  bool rumble(float strength, int milliseconds);
  // Adds the controller mappings of a gamecontrollerdb.txt: how many; 0 for a missing file.
  static int addMappings(const std::string& file);

 private:
  std::vector<_SDL_GameController*> pads_;
  long long finger_ = -1;  // the finger that acts as the pointer, -1 none
  bool started_ = false;
  void openPad(int deviceIndex);
  bool closePad(int instanceId);  // true when it was the pad driving the game
};

}  // namespace engine
