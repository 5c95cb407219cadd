#pragma once
// Input state for the frame (a documented singleton, the current Engine's). Step 1 of the
// frame fills it: the window polls devices, the headless runner applies its script.
// "Down" means pressed in this frame; "held" while it stays pressed.
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
  Unknown, Up, Down, Left, Right, W, A, S, D, Space, H, C, Escape, Return, Tab,
  F3, F9, F11, P, Count
};
Key keyFromName(std::string_view name);  // "F9", "Space", "Up", "W", ...; Unknown when unknown
const char* keyName(Key k);

enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
// "A", "Start", "DpadUp", ...; false when unknown.
bool padButtonFromName(std::string_view name, PadButton& out);
const char* padButtonName(PadButton b);

class Input {
 public:
  static Input& instance();

  bool keyDown(Key k) const { return !blocked_ && keys_[idx(k)].down; }
  bool key(Key k) const { return !blocked_ && keys_[idx(k)].held; }
  bool keyUp(Key k) const { return !blocked_ && keys_[idx(k)].up; }

  // Pointer (mouse or the first finger), in window pixels, origin top left.
  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return !blocked_ && pointerHeld_; }
  bool pointerDown() const { return !blocked_ && pointerDown_; }
  bool pointerUp() const { return !blocked_ && pointerUp_; }

  bool padConnected() const { return padConnected_; }
  bool padDown(PadButton b) const { return !blocked_ && pad_[static_cast<std::size_t>(b)].down; }
  bool pad(PadButton b) const { return !blocked_ && pad_[static_cast<std::size_t>(b)].held; }
  bool padUp(PadButton b) const { return !blocked_ && pad_[static_cast<std::size_t>(b)].up; }
  float leftTrigger() const { return blocked_ ? 0.0f : leftTrigger_; }    // [0, 1]
  float rightTrigger() const { return blocked_ ? 0.0f : rightTrigger_; }  // [0, 1]
  Vec2 leftStick() const { return blocked_ ? Vec2(0.0f) : leftStick_; }   // [-1, 1], y up

  // Device side (window events, scripts, tests).
  void beginFrame();  // clears the per-frame edges
  void pressKey(Key k);
  void releaseKey(Key k);
  void setPointer(Vec2 p) { pointer_ = p; }
  void pressPointer(Vec2 p);
  void releasePointer(Vec2 p);
  void setPadConnected(bool c) { padConnected_ = c; }
  void pressPad(PadButton b);
  void releasePad(PadButton b);
  void setTriggers(float left, float right) { leftTrigger_ = left; rightTrigger_ = right; }
  void setLeftStick(Vec2 s) { leftStick_ = s; }
  void reset();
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
  float leftTrigger_ = 0, rightTrigger_ = 0;
  Vec2 leftStick_{0.0f};
  bool blocked_ = false;
};

}  // namespace engine
