/*
 * Turns SDL events into calls on Input and keeps the list of open game controllers. poll() drains
 * the queue first, translating keys and pad buttons through the lookup functions, then samples the
 * axes of the front pad once. pads_ stays in opening order and its front entry alone feeds the pad
 * state and rumbles, so erasing it promotes the next. The constructor loads the mapping files
 * before it opens pads, because SDL decides from the mappings which joysticks count as game
 * controllers.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// The three ranges are mapped by offset, so Key must keep A to Z, Num0 to Num9 and F1 to F12
// consecutive: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. A key with no entry gives
// Key::Unknown, which poll() still passes on to Input.
Key keyOf(SDL_Keycode k) {
  // Keycodes, not scancodes: the player binds the key by the letter printed on it.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_SEMICOLON: return Key::Semicolon;
    case SDLK_QUOTE: return Key::Apostrophe;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_BACKSLASH: return Key::Backslash;
    case SDLK_BACKQUOTE: return Key::Grave;
    default: return Key::Unknown;
  }
}

// Writes out only when it returns true; the caller must test the result before reading the button.
bool padButtonOf(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
    default: return false;
  }
}

// Sint16 reaches -32768, which divides to slightly below -1, hence the clamp; 16384 gives about
// 0.5.
float axis(Sint16 v) { return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

SdlInput::SdlInput(const std::vector<std::string>& mappingFiles) {
  // SDL reads its built-in mappings and $SDL_GAMECONTROLLERCONFIG when the subsystem starts.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Not fatal: pads_ stays empty, so poll() still serves keyboard, mouse and touch, and the
  // destructor leaves the subsystem alone.
  if (!started_) {
    Log::warn(std::string("input: no game controller support: ") + SDL_GetError());
    return;
  }
  for (const std::string& f : mappingFiles) addMappings(f);
  // SDL also queues an added event for pads present at startup; openPad() drops those duplicates
  // by instance id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
}

int SdlInput::addMappings(const std::string& file) {
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be examined counts as a missing
  // file.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return 0;
  const int n = SDL_GameControllerAddMappingsFromFile(file.c_str());
  if (n < 0) {
    Log::warn("input: cannot read the controller mappings " + file + ": " + SDL_GetError());
    return 0;
  }
  Log::info("input: " + std::to_string(n) + " controller mapping(s) from " + file);
  return n;
}

SdlInput::~SdlInput() {
  // Pads are closed while the subsystem still runs. SDL counts subsystem starts, so only a
  // successful start is matched by a quit.
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::openPad(int index) {
  if (!SDL_IsGameController(index)) return;
  // A device index shifts as devices come and go, while the instance id lasts for the whole
  // connection, so duplicates are compared by id.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  for (SDL_GameController* p : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;  // already open
  if (SDL_GameController* p = SDL_GameControllerOpen(index)) {
    pads_.push_back(p);
    Log::info(std::string("input: gamepad connected: ") + (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?"));
  }
}

bool SdlInput::closePad(int instanceId) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
      // Must be read before erase(), which invalidates the iterator; the loop is left straight
      // after for the same reason.
      const bool wasFirst = it == pads_.begin();
      SDL_GameControllerClose(*it);
      pads_.erase(it);
      Log::info("input: gamepad disconnected");
      return wasFirst;
    }
  }
  return false;
}

SdlInput::Events SdlInput::poll(Input& in, float scale, int ww, int wh) {
  Events ev;
  SDL_Event e;
  // Taken before the queue is drained, so losing the last pad during this call still shows in the
  // check at the end.
  const bool wasConnected = !pads_.empty();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: ev.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) ev.resized = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) in.setWindowLeft();
        break;
      case SDL_KEYDOWN:
        // Auto-repeat of a held key is dropped, so Input sees one press per physical press.
        if (!e.key.repeat) in.pressKey(keyOf(e.key.keysym.sym));
        break;
      case SDL_KEYUP: in.releaseKey(keyOf(e.key.keysym.sym)); break;
      case SDL_MOUSEMOTION:
        // SDL can mimic a mouse from touches; those events are skipped because the finger cases
        // below already move the pointer.
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.setPointer(Vec2(float(e.motion.x), float(e.motion.y)) * scale);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          in.pressPointer(Vec2(float(e.button.x), float(e.button.y)) * scale);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          in.releasePointer(Vec2(float(e.button.x), float(e.button.y)) * scale);
        break;
      case SDL_FINGERDOWN:
        // The first finger down owns the pointer until it lifts; others are ignored meanwhile.
        if (finger_ < 0) {
          finger_ = static_cast<long long>(e.tfinger.fingerId);
          // Touch positions are fractions of the window, so they are multiplied by its size before
          // the pixel scale: x 0.5 in a window 800 wide at scale 2 gives 400, then 800.
          in.pressPointer(Vec2(e.tfinger.x * ww, e.tfinger.y * wh) * scale);
        }
        break;
      case SDL_FINGERMOTION:
        if (static_cast<long long>(e.tfinger.fingerId) == finger_) in.setPointer(Vec2(e.tfinger.x * ww, e.tfinger.y * wh) * scale);
        break;
      case SDL_FINGERUP:
        if (static_cast<long long>(e.tfinger.fingerId) == finger_) {
          in.releasePointer(Vec2(e.tfinger.x * ww, e.tfinger.y * wh) * scale);
          finger_ = -1;
        }
        break;
      // Here which is a device index, but in the removed event it is an instance id, as openPad()
      // and closePad() expect.
      case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // The pad that drove the game went: what it held is let go, the next one takes over.
        if (closePad(e.cdevice.which)) in.releasePad();
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        PadButton b;
        // Only the front pad's buttons count. The button lookup comes last in the condition, so b
        // is set whenever the body runs.
        if (!pads_.empty() && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_.front())) == e.cbutton.which &&
            padButtonOf(e.cbutton.button, b))
          e.type == SDL_CONTROLLERBUTTONDOWN ? in.pressPad(b) : in.releasePad(b);
        break;
      }
      default: break;
    }
  }
  // Set after the drain, so pads plugged in or out during this call are already counted.
  in.setPadConnected(!pads_.empty());
  if (!pads_.empty()) {
    SDL_GameController* p = pads_.front();
    const auto read = [p](SDL_GameControllerAxis a) { return axis(SDL_GameControllerGetAxis(p, a)); };
    in.setPadAxis(PadAxis::LeftX, read(SDL_CONTROLLER_AXIS_LEFTX));
    // SDL's stick Y grows downwards; the sign is flipped so that up is positive: fully up reads
    // -32768, clamps to -1 and is stored as 1.
    in.setPadAxis(PadAxis::LeftY, -read(SDL_CONTROLLER_AXIS_LEFTY));
    in.setPadAxis(PadAxis::RightX, read(SDL_CONTROLLER_AXIS_RIGHTX));
    in.setPadAxis(PadAxis::RightY, -read(SDL_CONTROLLER_AXIS_RIGHTY));
    // SDL reports triggers from 0 to 32767, so these two run from 0 to 1.
    in.setPadAxis(PadAxis::LeftTrigger, read(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    in.setPadAxis(PadAxis::RightTrigger, read(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  } else if (wasConnected) {
    in.releasePad();  // the pad went away: nothing stays held
  }
  return ev;
}

bool SdlInput::rumble(float strength, int ms) {
  if (pads_.empty()) return false;
  // Clamped before the cast, since a value outside the Uint16 range would not convert properly;
  // 0.5 gives 32767, sent to both motors.
  const auto s = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  // A negative duration becomes 0 here instead of wrapping to a huge unsigned one.
  return SDL_GameControllerRumble(pads_.front(), s, s, Uint32(std::max(0, ms))) == 0;
}

}  // namespace engine
