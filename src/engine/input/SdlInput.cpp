#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_SPACE: return Key::Space;
    case SDLK_h: return Key::H;
    case SDLK_p: return Key::P;
    case SDLK_c: return Key::C;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_F3: return Key::F3;
    case SDLK_F9: return Key::F9;
    case SDLK_F11: return Key::F11;
    default: return Key::Unknown;
  }
}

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
    default: return false;
  }
}

float axis(Sint16 v) { return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

SdlInput::SdlInput() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) {
    Log::warn(std::string("input: no game controller support: ") + SDL_GetError());
    return;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
}

SdlInput::~SdlInput() {
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::openPad(int index) {
  if (!SDL_IsGameController(index)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  for (SDL_GameController* p : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;  // already open
  if (SDL_GameController* p = SDL_GameControllerOpen(index)) {
    pads_.push_back(p);
    Log::info(std::string("input: gamepad connected: ") + (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?"));
  }
}

void SdlInput::closePad(int instanceId) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
      SDL_GameControllerClose(*it);
      pads_.erase(it);
      Log::info("input: gamepad disconnected");
      return;
    }
  }
}

SdlInput::Events SdlInput::poll(Input& in, float scale, int ww, int wh) {
  Events ev;
  SDL_Event e;
  const bool wasConnected = !pads_.empty();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: ev.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) ev.resized = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) in.pressKey(keyOf(e.key.keysym.sym));
        break;
      case SDL_KEYUP: in.releaseKey(keyOf(e.key.keysym.sym)); break;
      case SDL_MOUSEMOTION:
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
        if (finger_ < 0) {
          finger_ = static_cast<long long>(e.tfinger.fingerId);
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
      case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        PadButton b;
        if (!pads_.empty() && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_.front())) == e.cbutton.which &&
            padButtonOf(e.cbutton.button, b))
          e.type == SDL_CONTROLLERBUTTONDOWN ? in.pressPad(b) : in.releasePad(b);
        break;
      }
      default: break;
    }
  }
  in.setPadConnected(!pads_.empty());
  if (!pads_.empty()) {
    SDL_GameController* p = pads_.front();
    in.setTriggers(std::max(0.0f, axis(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT))),
                   std::max(0.0f, axis(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT))));
    in.setLeftStick(Vec2(axis(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX)),
                         -axis(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY))));
  } else if (wasConnected) {
    // The pad went away: nothing stays held.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) in.releasePad(static_cast<PadButton>(b));
    in.setTriggers(0, 0);
    in.setLeftStick(Vec2(0.0f));
  }
  return ev;
}

bool SdlInput::rumble(float strength, int ms) {
  if (pads_.empty()) return false;
  const auto s = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  return SDL_GameControllerRumble(pads_.front(), s, s, Uint32(std::max(0, ms))) == 0;
}

}  // namespace engine
