#pragma once
// Input state for the frame (a documented singleton, the current Engine's). Step 1 of the
// frame fills it: the window polls devices, the headless runner applies its script.
// "Down" means pressed in this frame; "held" while it stays pressed.
#include <array>
#include <cstdint>
#include <vector>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Every key a player can bind; keyName gives the names the store and scripts use ("7" for Num7).
enum class Key {
  Unknown, Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Insert, Delete, Home, End, PageUp, PageDown,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Comma, Period, Slash, Backslash, Grave,
  Count
};
Key keyFromName(std::string_view name);  // "F9", "Space", "Up", "W", "7", ...; Unknown when unknown
const char* keyName(Key k);

enum class PadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, LeftStick, RightStick, Count
};
// "A", "Start", "DpadUp", ...; false when unknown.
bool padButtonFromName(std::string_view name, PadButton& out);
const char* padButtonName(PadButton b);

// Sticks in [-1, 1] (y up), triggers in [0, 1].
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
bool padAxisFromName(std::string_view name, PadAxis& out);  // "LeftY", "RightTrigger", ...
const char* padAxisName(PadAxis a);

// One device-side change, as Input received it: what a replay records and plays back.
struct InputEvent {
  enum class Kind : std::uint8_t {
    KeyPress, KeyRelease, Pointer, PointerPress, PointerRelease, PadConnected, PadPress, PadRelease, PadAxis,
    PadGone, Reset, WindowLeft, Count
  };
  Kind kind = Kind::Reset;
  int code = 0;      // the Key, PadButton or PadAxis; 1/0 for PadConnected
  Vec2 at{0.0f};     // pointer [px]; PadAxis: x is the value
};

class Input {
 public:
  static Input& instance();  // the running engine's; there must be one
  // The running engine's, or nullptr (no engine, or while it is torn down); set by runtime/Engine.cpp.
  static Input* current();

  bool keyDown(Key k) const { return !blocked_ && keys_[idx(k)].down; }
  bool key(Key k) const { return !blocked_ && keys_[idx(k)].held; }
  bool keyUp(Key k) const { return !blocked_ && keys_[idx(k)].up; }

  // Pointer (mouse or the first finger), in window pixels, origin top left.
  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return !blocked_ && pointerHeld_; }
  bool pointerDown() const { return !blocked_ && pointerDown_; }
  bool pointerUp() const { return !blocked_ && pointerUp_; }

  bool padConnected() const { return padConnected_; }
  // Edges of this frame, whatever a modal layer took: the player left the window, or the pad
  // in use went away.
  bool windowLeft() const { return windowLeft_; }
  bool padLost() const { return padLost_; }
  bool padDown(PadButton b) const { return !blocked_ && pad_[static_cast<std::size_t>(b)].down; }
  bool pad(PadButton b) const { return !blocked_ && pad_[static_cast<std::size_t>(b)].held; }
  bool padUp(PadButton b) const { return !blocked_ && pad_[static_cast<std::size_t>(b)].up; }
  float padAxis(PadAxis a) const { return blocked_ ? 0.0f : axes_[static_cast<std::size_t>(a)]; }
  float padAxisBefore(PadAxis a) const { return blocked_ ? 0.0f : axesBefore_[static_cast<std::size_t>(a)]; }  // last frame
  float leftTrigger() const { return padAxis(PadAxis::LeftTrigger); }    // [0, 1]
  float rightTrigger() const { return padAxis(PadAxis::RightTrigger); }  // [0, 1]
  Vec2 leftStick() const { return Vec2(padAxis(PadAxis::LeftX), padAxis(PadAxis::LeftY)); }  // [-1, 1], y up
  // The first key, pad button or axis edge of this frame (rebinding waits for one).
  Key firstKeyDown() const;
  bool firstPadDown(PadButton& out) const;

  // Device side (window events, scripts, tests).
  void beginFrame();  // clears the per-frame edges
  void pressKey(Key k);
  void releaseKey(Key k);
  // The device side sets these every frame; only a change is journaled.
  void setPointer(Vec2 p) {
    if (p != pointer_) note(InputEvent::Kind::Pointer, 0, p);
    pointer_ = p;
  }
  void pressPointer(Vec2 p);
  void releasePointer(Vec2 p);
  void setPadConnected(bool c) {
    if (c != padConnected_) note(InputEvent::Kind::PadConnected, c ? 1 : 0);
    if (padConnected_ && !c) padLost_ = true;
    padConnected_ = c;
  }
  // The window lost the focus or was minimised in this frame (the device side says so).
  void setWindowLeft() {
    note(InputEvent::Kind::WindowLeft);
    windowLeft_ = true;
  }
  void pressPad(PadButton b);
  void releasePad(PadButton b);
  void setPadAxis(PadAxis a, float v);  // clamped to the axis's range
  void setTriggers(float left, float right) {
    setPadAxis(PadAxis::LeftTrigger, left);
    setPadAxis(PadAxis::RightTrigger, right);
  }
  void setLeftStick(Vec2 s) {
    setPadAxis(PadAxis::LeftX, s.x);
    setPadAxis(PadAxis::LeftY, s.y);
  }
  // The pad went away: nothing of it stays held or deflected.
  void releasePad();
  void reset();

  // While journaling, every device-side call above is also kept, in order, until the next
  // beginFrame(); apply() plays one back exactly. An event with a code out of range is ignored.
  void setJournaling(bool on) { journaling_ = on; }
  const std::vector<InputEvent>& journal() const { return journal_; }
  void apply(const InputEvent& e);
  // For the rest of this frame every reading above is "nothing pressed" (a modal layer took
  // the input); the devices' state is kept for the next frame.
  void block() { blocked_ = true; }
  bool blocked() const { return blocked_; }

 private:
  struct State {
    bool held = false, down = false, up = false;
  };
  static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
  std::array<State, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<State, static_cast<std::size_t>(PadButton::Count)> pad_{};
  Vec2 pointer_{0.0f};
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  bool padConnected_ = false;
  bool windowLeft_ = false, padLost_ = false;
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes_{};
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> axesBefore_{};
  bool blocked_ = false;
  bool journaling_ = false;
  std::vector<InputEvent> journal_;

  void note(InputEvent::Kind k, int code = 0, Vec2 at = Vec2(0.0f)) {
    if (journaling_) journal_.push_back({k, code, at});
  }
  void releasePadButton(PadButton b);
};

}  // namespace engine
