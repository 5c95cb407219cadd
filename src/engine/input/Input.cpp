#include "engine/input/Input.h"

#include "engine/runtime/Engine.h"

namespace engine {
namespace {
constexpr const char* kKeyNames[] = {"Unknown", "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space",
                                     "H", "C", "Escape", "Return", "Tab", "F3", "F9", "F11", "P"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<std::size_t>(Key::Count));
constexpr const char* kPadNames[] = {"A",     "B",           "X",          "Y",      "Back",     "Start",
                                     "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
static_assert(sizeof(kPadNames) / sizeof(kPadNames[0]) == static_cast<std::size_t>(PadButton::Count));
}  // namespace

bool padButtonFromName(std::string_view name, PadButton& out) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(PadButton::Count); ++i) {
    if (name == kPadNames[i]) {
      out = static_cast<PadButton>(i);
      return true;
    }
  }
  return false;
}

const char* padButtonName(PadButton b) { return kPadNames[static_cast<std::size_t>(b)]; }

Key keyFromName(std::string_view name) {
  for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return Key::Unknown;
}

const char* keyName(Key k) { return kKeyNames[static_cast<std::size_t>(k)]; }

Input& Input::instance() { return Engine::current().input(); }

void Input::beginFrame() {
  for (auto& s : keys_) s.down = s.up = false;
  for (auto& s : pad_) s.down = s.up = false;
  pointerDown_ = pointerUp_ = false;
  blocked_ = false;
}

void Input::pressKey(Key k) {
  auto& s = keys_[idx(k)];
  if (!s.held) s.down = true;
  s.held = true;
}

void Input::releaseKey(Key k) {
  auto& s = keys_[idx(k)];
  if (s.held) s.up = true;
  s.held = false;
}

void Input::pressPointer(Vec2 p) {
  pointer_ = p;
  if (!pointerHeld_) pointerDown_ = true;
  pointerHeld_ = true;
}

void Input::releasePointer(Vec2 p) {
  pointer_ = p;
  if (pointerHeld_) pointerUp_ = true;
  pointerHeld_ = false;
}

void Input::pressPad(PadButton b) {
  auto& s = pad_[static_cast<std::size_t>(b)];
  if (!s.held) s.down = true;
  s.held = true;
}

void Input::releasePad(PadButton b) {
  auto& s = pad_[static_cast<std::size_t>(b)];
  if (s.held) s.up = true;
  s.held = false;
}

void Input::reset() { *this = Input(); }

}  // namespace engine
