/*
 * Holds the state of keyboard, pointer and pad for one frame, and translates between their codes
 * and names. Each frame starts with beginFrame(), which clears the edges and keeps what is held;
 * the device calls that follow set held states and edges, and readers come after them. While
 * journaling is on, the device calls also append events, and apply() feeds such events back
 * through the same calls, so that playback follows the same path as live input. block() hides the
 * readings without touching the state underneath.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
// Indexed by the value of Key, and the assertion below checks only the count, so the order must
// follow the enum. bindingText() puts these names into the store, so a changed name makes older
// stored texts unreadable; the same goes for the pad and axis names.
constexpr const char* kKeyNames[] = {
    "Unknown", "Up", "Down", "Left", "Right",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",
    "RightAlt", "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Apostrophe", "Comma", "Period", "Slash",
    "Backslash", "Grave"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<std::size_t>(Key::Count));
constexpr const char* kPadNames[] = {"A",        "B",        "X",        "Y",         "Back",      "Start",     "LeftShoulder",
                                     "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "LeftStick", "RightStick"};
static_assert(sizeof(kPadNames) / sizeof(kPadNames[0]) == static_cast<std::size_t>(PadButton::Count));
constexpr const char* kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
static_assert(sizeof(kAxisNames) / sizeof(kAxisNames[0]) == static_cast<std::size_t>(PadAxis::Count));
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

bool padAxisFromName(std::string_view name, PadAxis& out) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(PadAxis::Count); ++i) {
    if (name == kAxisNames[i]) {
      out = static_cast<PadAxis>(i);
      return true;
    }
  }
  return false;
}

const char* padAxisName(PadAxis a) { return kAxisNames[static_cast<std::size_t>(a)]; }

Key keyFromName(std::string_view name) {
  // Starts at 1 to skip Unknown, which is the answer for a name that does not match.
  for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return Key::Unknown;
}

const char* keyName(Key k) { return kKeyNames[static_cast<std::size_t>(k)]; }

Input& Input::instance() {
  Input* in = current();
  // The assertion disappears in builds with NDEBUG, so code that may run without an engine should
  // ask current() and test the pointer.
  assert(in && "no Engine exists");
  return *in;
}

// Must come before the frame's device calls, or it would wipe the edges they have just set.
void Input::beginFrame() {
  for (auto& s : keys_) s.down = s.up = false;
  for (auto& s : pad_) s.down = s.up = false;
  pointerDown_ = pointerUp_ = false;
  // Copied before the devices write new values; the difference between the two arrays is how the
  // bindings find an axis press or release.
  axesBefore_ = axes_;
  blocked_ = false;
  journal_.clear();
  windowLeft_ = padLost_ = false;
}

void Input::pressKey(Key k) {
  note(InputEvent::Kind::KeyPress, static_cast<int>(k));
  auto& s = keys_[idx(k)];
  // A repeated press of a key already held makes no new edge, though it is still journaled. A
  // press and release within one frame leave both edges set and held false, so a quick tap is seen
  // by keyDown() but not by key().
  if (!s.held) s.down = true;
  s.held = true;
}

void Input::releaseKey(Key k) {
  note(InputEvent::Kind::KeyRelease, static_cast<int>(k));
  auto& s = keys_[idx(k)];
  if (s.held) s.up = true;
  s.held = false;
}

void Input::pressPointer(Vec2 p) {
  note(InputEvent::Kind::PointerPress, 0, p);
  pointer_ = p;
  if (!pointerHeld_) pointerDown_ = true;
  pointerHeld_ = true;
}

void Input::releasePointer(Vec2 p) {
  note(InputEvent::Kind::PointerRelease, 0, p);
  pointer_ = p;
  if (pointerHeld_) pointerUp_ = true;
  pointerHeld_ = false;
}

void Input::pressPad(PadButton b) {
  note(InputEvent::Kind::PadPress, static_cast<int>(b));
  auto& s = pad_[static_cast<std::size_t>(b)];
  if (!s.held) s.down = true;
  s.held = true;
}

void Input::releasePad(PadButton b) {
  note(InputEvent::Kind::PadRelease, static_cast<int>(b));
  releasePadButton(b);
}

// Does not journal, so that releasePad() can let go of every button under its single PadGone
// event.
void Input::releasePadButton(PadButton b) {
  auto& s = pad_[static_cast<std::size_t>(b)];
  if (s.held) s.up = true;
  s.held = false;
}

void Input::setPadAxis(PadAxis a, float v) {
  const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
  // Has to precede the clamp, which would pass NaN on. NaN also differs from every value, so it
  // would be journaled on each call.
  if (!(v == v)) v = 0.0f;  // NaN from a broken device reads as rest
  v = std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
  float& axis = axes_[static_cast<std::size_t>(a)];
  // Compared after clamping: 1.2 followed by 1.5 is one event with the value 1.
  if (v != axis) note(InputEvent::Kind::PadAxis, static_cast<int>(a), Vec2(v, 0.0f));
  axis = v;
}

// Buttons that were held get their up edge in this frame. The axes drop to 0 while axesBefore_
// keeps last frame's values. The connected flag is left to setPadConnected().
void Input::releasePad() {
  note(InputEvent::Kind::PadGone);
  for (std::size_t b = 0; b < pad_.size(); ++b) releasePadButton(static_cast<PadButton>(b));
  axes_.fill(0.0f);
}

// With several keys down in one frame, the first in the order of Key wins, not the first pressed.
Key Input::firstKeyDown() const {
  if (blocked_) return Key::Unknown;
  for (std::size_t i = 1; i < keys_.size(); ++i)
    if (keys_[i].down) return static_cast<Key>(i);
  return Key::Unknown;
}

bool Input::firstPadDown(PadButton& out) const {
  if (blocked_) return false;
  for (std::size_t i = 0; i < pad_.size(); ++i) {
    if (pad_[i].down) {
      out = static_cast<PadButton>(i);
      return true;
    }
  }
  return false;
}

void Input::reset() {
  // The assignment below wipes every member, the journal and its switch included, so both are
  // carried over. Events already recorded this frame stay in front of the reset.
  const bool journaling = journaling_;
  std::vector<InputEvent> journal = std::move(journal_);
  *this = Input();
  journaling_ = journaling;
  journal_ = std::move(journal);
  // Comes after the switch is restored, since note() records nothing while journaling is off.
  note(InputEvent::Kind::Reset);
}

void Input::apply(const InputEvent& e) {
  // The code of an event becomes an array index in the calls below, so a value outside the enum is
  // dropped here.
  const auto inRange = [&](int count) { return e.code >= 0 && e.code < count; };
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::KeyPress:
      if (inRange(static_cast<int>(Key::Count))) pressKey(static_cast<Key>(e.code));
      break;
    case K::KeyRelease:
      if (inRange(static_cast<int>(Key::Count))) releaseKey(static_cast<Key>(e.code));
      break;
    case K::Pointer: setPointer(e.at); break;
    case K::PointerPress: pressPointer(e.at); break;
    case K::PointerRelease: releasePointer(e.at); break;
    // This and the calls around it journal again if journaling is on during playback.
    case K::PadConnected: setPadConnected(e.code != 0); break;
    case K::PadPress:
      if (inRange(static_cast<int>(PadButton::Count))) pressPad(static_cast<PadButton>(e.code));
      break;
    case K::PadRelease:
      if (inRange(static_cast<int>(PadButton::Count))) releasePad(static_cast<PadButton>(e.code));
      break;
    case K::PadAxis:
      if (inRange(static_cast<int>(PadAxis::Count))) setPadAxis(static_cast<PadAxis>(e.code), e.at.x);
      break;
    case K::PadGone: releasePad(); break;
    case K::Reset: reset(); break;
    case K::WindowLeft: setWindowLeft(); break;
    case K::Count: break;
  }
}

}  // namespace engine
