/*
 * Maps keys, pad buttons and halves of pad axes to game actions, and keeps that mapping in a
 * preferences store as readable text. load() parses one text per action, uses the defaults where a
 * text cannot be used, and then settles clashes between actions; rebind() goes the other way and
 * writes the changed lists back. held(), down(), up() and lever() walk an action's list and ask
 * the frame's Input about each binding. Capturing a new binding runs from beginCapture() through
 * step(), which only records the result: applying it is a separate call to rebind(). step() must
 * run before other readers of the frame, because it blocks the input once it has looked.
 */
#include "engine/input/Bindings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {
namespace {

// Bit flags, so that one action can belong to both groups and a plain AND tells whether two
// actions share one.
constexpr int kDriving = 1, kMenu = 2;

struct ActionInfo {
  const char* name;
  const char* label;
  int groups;
};

// Indexed by the value of Action, so the rows must stand in the order of the enum. The assertion
// below checks only the number of rows: two swapped rows would still compile and give both actions
// the wrong name, label and groups. The first column is also the tail of the store key, so
// renaming an entry leaves bindings saved under the old name unread.
constexpr ActionInfo kActions[] = {
    {"ThrottleUp", "Throttle up", kDriving},   {"ThrottleDown", "Throttle down", kDriving},
    {"Throttle", "Throttle lever", kDriving},  {"Brake", "Brake", kDriving},
    {"Horn", "Horn", kDriving},                {"Camera", "Camera", kDriving},
    {"Pause", "Pause", kDriving},              {"OpenDoors", "Open doors", kDriving},
    {"Autopilot", "Autopilot", kDriving},      {"Screenshot", "Screenshot", kDriving | kMenu},
    {"SaveReplay", "Save replay", kDriving},
    {"MenuUp", "Menu up", kMenu},              {"MenuDown", "Menu down", kMenu},
    {"MenuLeft", "Menu left", kMenu},          {"MenuRight", "Menu right", kMenu},
    {"MenuConfirm", "Menu confirm", kMenu},    {"MenuBack", "Menu back", kMenu},
};
static_assert(sizeof(kActions) / sizeof(kActions[0]) == kActionCount);

// There is no range check: Action::Count, which conflict() returns for "none", must not be passed
// here.
const ActionInfo& info(Action a) { return kActions[static_cast<std::size_t>(a)]; }

// Keys the window keeps for itself (full screen, the development view) and the one that
// cancels a rebinding.
// The window's own keys (fullscreen, development view, fast-forward) and the way back.
bool reservedKey(Key k) {
  // Unknown is in the list because firstKeyDown() returns it when no key went down; step() then
  // moves on to the pad instead of binding "no key".
  return k == Key::Unknown || k == Key::F11 || k == Key::F3 || k == Key::F5 || k == Key::Escape;
}

// Short, so that an action's bindings fit one cell of the Controls section.
const char* padLabel(PadButton b) {
  switch (b) {
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::DpadUp: return "D-pad up";
    case PadButton::DpadDown: return "D-pad down";
    case PadButton::DpadLeft: return "D-pad left";
    case PadButton::DpadRight: return "D-pad right";
    case PadButton::LeftStick: return "L3";
    case PadButton::RightStick: return "R3";
    default: return padButtonName(b);  // A, B, X, Y, Back, Start
  }
}

bool isTrigger(PadAxis a) { return a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger; }

std::string axisLabel(PadAxis a, int dir) {
  switch (a) {
    case PadAxis::LeftTrigger: return "LT";
    case PadAxis::RightTrigger: return "RT";
    case PadAxis::LeftX: return dir > 0 ? "L stick right" : "L stick left";
    case PadAxis::LeftY: return dir > 0 ? "L stick up" : "L stick down";
    case PadAxis::RightX: return dir > 0 ? "R stick right" : "R stick left";
    case PadAxis::RightY: return dir > 0 ? "R stick up" : "R stick down";
    default: return "?";
  }
}

// "LeftShift" -> "Left Shift", "PageUp" -> "Page Up"; "F12" and "7" stay.
std::string keyLabel(Key k) {
  const std::string name = keyName(k);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A space goes in only where a capital follows a small letter. The test for i > 0 also keeps
    // name[i - 1] inside the string.
    if (i > 0 && name[i] >= 'A' && name[i] <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') out += ' ';
    out += name[i];
  }
  return out;
}

// The binding's axis reading in [0, 1] (its half of the axis).
float reach(const InputBinding& b, const Input& in) {
  // Multiplying by the direction turns the chosen half positive and the other half negative, which
  // max() then cuts to 0. With direction -1 a reading of -0.7 gives 0.7, and a reading of 0.7
  // gives 0.
  return std::max(0.0f, in.padAxis(b.axis) * float(b.direction));
}
float reachBefore(const InputBinding& b, const Input& in) {
  return std::max(0.0f, in.padAxisBefore(b.axis) * float(b.direction));
}

// Reads one KIND:NAME piece. `out` is written only on success and `why` only on failure.
bool parseOne(std::string_view s, InputBinding& out, std::string& why) {
  const auto colon = s.find(':');
  if (colon == std::string_view::npos) {
    why = "\"" + std::string(s) + "\" is not KIND:NAME";
    return false;
  }
  const std::string_view kind = s.substr(0, colon);
  std::string_view name = s.substr(colon + 1);
  if (kind == "Key") {
    const Key k = keyFromName(name);
    if (k == Key::Unknown) {
      why = "unknown key \"" + std::string(name) + "\"";
      return false;
    }
    out = InputBinding::ofKey(k);
    return true;
  }
  if (kind == "Pad") {
    PadButton b;
    if (!padButtonFromName(name, b)) {
      why = "unknown pad button \"" + std::string(name) + "\"";
      return false;
    }
    out = InputBinding::ofPad(b);
    return true;
  }
  if (kind == "Axis") {
    int dir = 1;
    // The sign at the end picks the half of the axis and is cut off before the name is looked up:
    // "LeftY-" becomes LeftY with direction -1. Without a sign the positive half is meant.
    if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
      dir = name.back() == '+' ? 1 : -1;
      name.remove_suffix(1);
    }
    PadAxis a;
    if (!padAxisFromName(name, a)) {
      why = "unknown pad axis \"" + std::string(name) + "\"";
      return false;
    }
    // Input keeps triggers in [0, 1], so a binding to the negative half could never read above 0.
    if (isTrigger(a) && dir < 0) {
      why = "a trigger has no negative half";
      return false;
    }
    out = InputBinding::ofAxis(a, dir);
    return true;
  }
  why = "unknown kind \"" + std::string(kind) + "\"";
  return false;
}

}  // namespace

const char* actionName(Action a) { return info(a).name; }
const char* actionLabel(Action a) { return info(a).label; }
bool analogAction(Action a) { return a == Action::Throttle; }

bool actionFromName(std::string_view name, Action& out) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    if (name == kActions[i].name) {
      out = static_cast<Action>(i);
      return true;
    }
  }
  return false;
}

InputBinding InputBinding::ofKey(Key k) {
  InputBinding b;
  b.kind = Kind::Key;
  b.key = k;
  return b;
}

InputBinding InputBinding::ofPad(PadButton p) {
  InputBinding b;
  b.kind = Kind::Pad;
  b.button = p;
  return b;
}

InputBinding InputBinding::ofAxis(PadAxis a, int direction) {
  InputBinding b;
  b.kind = Kind::Axis;
  b.axis = a;
  // Any value that is not negative, 0 included, becomes 1, so reach() always multiplies by exactly
  // 1 or -1.
  b.direction = direction < 0 ? -1 : 1;
  return b;
}

// Compares only the fields that the kind uses; the others carry no meaning. The searches for
// duplicates and conflicts rely on this, and the two halves of one stick axis count as different
// bindings.
bool InputBinding::operator==(const InputBinding& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Key: return key == o.key;
    case Kind::Pad: return button == o.button;
    case Kind::Axis: return axis == o.axis && direction == o.direction;
  }
  return false;
}

// The stored form, which parseOne() must be able to read back. It uses the plain names from Input,
// not the labels shown to the player, and writes the sign of an axis even when it is positive.
std::string bindingText(const InputBinding& b) {
  switch (b.kind) {
    case InputBinding::Kind::Key: return std::string("Key:") + keyName(b.key);
    case InputBinding::Kind::Pad: return std::string("Pad:") + padButtonName(b.button);
    case InputBinding::Kind::Axis: return std::string("Axis:") + padAxisName(b.axis) + (b.direction > 0 ? "+" : "-");
  }
  return {};
}

std::string bindingLabel(const InputBinding& b) {
  switch (b.kind) {
    case InputBinding::Kind::Key: return keyLabel(b.key);
    case InputBinding::Kind::Pad: return padLabel(b.button);
    case InputBinding::Kind::Axis: return axisLabel(b.axis, b.direction);
  }
  return {};
}

std::string formatBindings(const std::vector<InputBinding>& list) {
  // An action left without bindings needs a text of its own, since parseBindings() refuses an
  // empty one as damaged.
  if (list.empty()) return "None";
  std::string s;
  for (const InputBinding& b : list) s += (s.empty() ? "" : "|") + bindingText(b);
  return s;
}

// Splits at each bar and stops at the first piece that cannot be read. `out` may then hold the
// pieces before it, so a caller should use the list only when the result is true; load() parses
// into a local list for that reason.
bool parseBindings(std::string_view text, std::vector<InputBinding>& out, std::string& why) {
  out.clear();
  if (text == "None") return true;
  if (text.empty()) {
    why = "empty";
    return false;
  }
  while (true) {
    const auto bar = text.find('|');
    InputBinding b;
    // Without a bar, `bar` is npos and substr() takes all that is left. A bar at the end leaves an
    // empty piece, which parseOne() refuses because it has no colon.
    if (!parseOne(text.substr(0, bar), b, why)) return false;
    // Repeats are dropped before the limit is checked, so seven pieces of which two are equal
    // still pass as six bindings.
    if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    if (out.size() > ActionMap::kMaxBindings) {
      why = "more than " + std::to_string(ActionMap::kMaxBindings) + " bindings";
      return false;
    }
    if (bar == std::string_view::npos) return true;
    text.remove_prefix(bar + 1);
  }
}

ActionMap::ActionMap() {
  for (std::size_t i = 0; i < kActionCount; ++i) list_[i] = defaults(static_cast<Action>(i));
}

// No two actions of one group share a binding here, and a new default should keep it so. Sharing
// across groups is fine: Up serves both ThrottleUp and MenuUp.
std::vector<InputBinding> ActionMap::defaults(Action a) {
  using B = InputBinding;
  switch (a) {
    case Action::ThrottleUp:
      return {B::ofKey(Key::Up), B::ofKey(Key::W), B::ofPad(PadButton::DpadUp), B::ofAxis(PadAxis::RightTrigger)};
    case Action::ThrottleDown:
      return {B::ofKey(Key::Down), B::ofKey(Key::S), B::ofPad(PadButton::DpadDown), B::ofAxis(PadAxis::LeftTrigger)};
    case Action::Throttle: return {};  // the lever is the player's choice: bind an axis to it
    case Action::Brake: return {B::ofKey(Key::Space), B::ofPad(PadButton::B)};
    case Action::Horn: return {B::ofKey(Key::H), B::ofPad(PadButton::X)};
    case Action::Camera: return {B::ofKey(Key::C), B::ofPad(PadButton::Y)};
    case Action::Pause: return {B::ofKey(Key::Escape), B::ofPad(PadButton::Start)};
    case Action::OpenDoors: return {B::ofKey(Key::O), B::ofPad(PadButton::RightShoulder)};
    case Action::Autopilot: return {B::ofKey(Key::P), B::ofPad(PadButton::LeftShoulder)};
    case Action::Screenshot: return {B::ofKey(Key::F9)};
    case Action::SaveReplay: return {B::ofKey(Key::F10)};
    case Action::MenuUp: return {B::ofKey(Key::Up), B::ofPad(PadButton::DpadUp)};
    case Action::MenuDown: return {B::ofKey(Key::Down), B::ofPad(PadButton::DpadDown)};
    case Action::MenuLeft: return {B::ofKey(Key::Left), B::ofPad(PadButton::DpadLeft)};
    case Action::MenuRight: return {B::ofKey(Key::Right), B::ofPad(PadButton::DpadRight)};
    case Action::MenuConfirm: return {B::ofKey(Key::Return), B::ofPad(PadButton::A)};
    case Action::MenuBack: return {B::ofKey(Key::Escape), B::ofPad(PadButton::B)};
    case Action::Count: break;
  }
  return {};
}

// `axisPress` changes the threshold for axes only. A blocked frame gives false, since Input then
// reports keys and buttons as not held and axes as 0.
bool ActionMap::held(Action a, const Input& in, float axisPress) const {
  for (const InputBinding& b : bindings(a)) {
    switch (b.kind) {
      case InputBinding::Kind::Key:
        if (in.key(b.key)) return true;
        break;
      case InputBinding::Kind::Pad:
        if (in.pad(b.button)) return true;
        break;
      case InputBinding::Kind::Axis:
        if (in.padConnected() && reach(b, in) > axisPress) return true;
        break;
    }
  }
  return false;
}

bool ActionMap::down(Action a, const Input& in) const {
  for (const InputBinding& b : bindings(a)) {
    switch (b.kind) {
      case InputBinding::Kind::Key:
        if (in.keyDown(b.key)) return true;
        break;
      case InputBinding::Kind::Pad:
        if (in.padDown(b.button)) return true;
        break;
      case InputBinding::Kind::Axis:
        // An axis has no press event, so the edge is found by comparing this frame with the last:
        // 0.4 then 0.6 is a press, 0.6 then 0.8 is not. Exactly 0.5 counts as not pressed, here
        // and in up(), so that each crossing falls into one of the two.
        if (in.padConnected() && reach(b, in) > kAxisPress && reachBefore(b, in) <= kAxisPress) return true;
        break;
    }
  }
  return false;
}

bool ActionMap::up(Action a, const Input& in) const {
  for (const InputBinding& b : bindings(a)) {
    switch (b.kind) {
      case InputBinding::Kind::Key:
        if (in.keyUp(b.key)) return true;
        break;
      case InputBinding::Kind::Pad:
        if (in.padUp(b.button)) return true;
        break;
      case InputBinding::Kind::Axis:
        if (in.padConnected() && reach(b, in) <= kAxisPress && reachBefore(b, in) > kAxisPress) return true;
        break;
    }
  }
  return false;
}

// Without a pad `value` is left untouched; with a pad but no axis binding it is set to 0 and the
// result is false. True with a value of 0 means that the lever exists and is at rest.
bool ActionMap::lever(Action a, const Input& in, float& value) const {
  if (!in.padConnected()) return false;
  bool any = false;
  value = 0.0f;
  for (const InputBinding& b : bindings(a)) {
    if (b.kind != InputBinding::Kind::Axis) continue;
    any = true;
    value = std::max(value, reach(b, in));
  }
  return any;
}

// Returns the first match in the order of Action, which dropDoubleBindings() relies on. Escape on
// both Pause and MenuBack is no conflict, as 1 & 2 is 0, while Screenshot carries both bits and is
// compared with every other action.
Action ActionMap::conflict(Action a, const InputBinding& b) const {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto other = static_cast<Action>(i);
    if (other == a || (info(a).groups & info(other).groups) == 0) continue;
    const auto& l = list_[i];
    if (std::find(l.begin(), l.end(), b) != l.end()) return other;
  }
  return Action::Count;
}

// With the defaults, giving Pad:X to Brake with `swap` leaves Brake with Key:Space and Pad:X, and
// Horn with Key:H and Pad:B. `b` must not refer to an element of the lists, because they are
// edited while it is still being read. Nothing here checks that an analog action gets an axis;
// step() captures only axes for one.
void ActionMap::rebind(Action a, const InputBinding& b, bool swap, PrefsStore* st) {
  auto& mine = list_[idx(a)];
  // The old bindings on this device must be collected before they are erased below. There may be
  // several, but a swap hands over only the first: ThrottleUp moved to H gives up both Up and W,
  // and Horn receives Up.
  std::vector<InputBinding> old;
  for (const InputBinding& x : mine)
    if (x.onPad() == b.onPad()) old.push_back(x);
  const Action other = conflict(a, b);
  std::erase_if(mine, [&](const InputBinding& x) { return x.onPad() == b.onPad(); });
  mine.push_back(b);
  store(a, st);
  if (other != Action::Count) {
    auto& theirs = list_[idx(other)];
    std::erase(theirs, b);
    // The swap hands over a's old binding; the lever only takes axes.
    if (swap && !old.empty() && old.front() != b && (!analogAction(other) || old.front().kind == InputBinding::Kind::Axis))
      theirs.push_back(old.front());
    store(other, st);
  }
  // One save after both lists are written, so that the two halves of a swap are saved together.
  if (st) st->save();
}

void ActionMap::resetToDefaults(PrefsStore* st) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    list_[i] = defaults(static_cast<Action>(i));
    // The keys are deleted rather than written with the defaults: load() finds nothing stored and
    // takes whatever defaults() returns.
    if (st) st->deleteKey(storeKey(static_cast<Action>(i)));
  }
  deadZone_ = kDefaultDeadZone;
  if (st) {
    st->deleteKey(kDeadZoneKey);
    st->save();
  }
}

void ActionMap::setDeadZone(float v, PrefsStore* st) {
  // The finite test comes first because clamp() would let NaN through. An infinite value also
  // gives the default and not the maximum, while 2.0 becomes 0.9.
  deadZone_ = std::isfinite(v) ? std::clamp(v, 0.0f, kMaxDeadZone) : kDefaultDeadZone;
  if (st) st->setFloat(kDeadZoneKey, deadZone_);
}

void ActionMap::store(Action a, PrefsStore* st) const {
  if (st) st->setString(storeKey(a), formatBindings(bindings(a)));
}

// Works on the map alone and writes nothing to the store, so a text that was refused is still
// there afterwards.
void ActionMap::load(const PrefsStore& st) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    // Set before anything can fail, since fallBack() prints this list as the one in use and the
    // early exits leave it in place.
    list_[i] = defaults(a);
    const auto v = st.get(storeKey(a));
    if (!v) continue;
    const auto fallBack = [&](const std::string& why) {
      Log::warn("bindings: " + storeKey(a) + " " + why + "; using the default " + formatBindings(list_[i]));
    };
    const auto* text = std::get_if<std::string>(&*v);
    if (!text) {
      fallBack("is not a text");
      continue;
    }
    std::vector<InputBinding> parsed;
    std::string why;
    if (!parseBindings(*text, parsed, why)) {
      fallBack("= \"" + *text + "\": " + why);
      continue;
    }
    // A single key or button makes the whole text unusable for the lever, even when an axis stands
    // beside it.
    if (analogAction(a) && std::any_of(parsed.begin(), parsed.end(), [](const InputBinding& b) { return b.kind != InputBinding::Kind::Axis; })) {
      fallBack("= \"" + *text + "\": the lever takes pad axes only");
      continue;
    }
    list_[i] = std::move(parsed);
  }
  deadZone_ = kDefaultDeadZone;
  if (const auto v = st.get(kDeadZoneKey)) {
    const float* f = std::get_if<float>(&*v);
    const int* n = std::get_if<int>(&*v);
    // A whole number in the store may arrive as an int, so both types are accepted. Anything else
    // becomes NAN, which fails the test below and ends in the warning. The range and the default
    // are spelled out in that message and have to follow the constants.
    const float dz = f ? *f : n ? float(*n) : NAN;
    if (std::isfinite(dz) && dz >= 0.0f && dz <= kMaxDeadZone)
      deadZone_ = dz;
    else
      Log::warn(std::string("bindings: ") + kDeadZoneKey + " is not a number in 0..0.9; using the default 0.15");
  }
  // Looks for keys with the prefix whose tail is no action's name, such as a misspelt one. They
  // are only reported.
  for (const auto& [key, value] : st.entries()) {
    Action a;
    if (key.rfind(kKeyPrefix, 0) == 0 && key != kDeadZoneKey && !actionFromName(key.substr(std::string_view(kKeyPrefix).size()), a))
      Log::warn("bindings: " + key + " names no action; ignored");
  }
  // Has to wait until every list is loaded, because it compares the actions with each other.
  dropDoubleBindings();
}

// A press bound to two actions of one group would do both: the later action in the list
// falls back to its default, less whatever of that an earlier action already holds.
void ActionMap::dropDoubleBindings() {
  // Goes in the order of Action, so the lists before i are already settled when list i is compared
  // with them.
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    const auto takenEarlier = [&](const InputBinding& b) {
      const Action other = conflict(a, b);
      // conflict() returns the lowest action that holds the binding, so looking at that one is
      // enough: if it is not before i, no earlier action holds it.
      return other != Action::Count && idx(other) < i;
    };
    const auto clash = std::find_if(list_[i].begin(), list_[i].end(), takenEarlier);
    if (clash == list_[i].end()) continue;
    const std::string stored = formatBindings(list_[i]);
    const Action other = conflict(a, *clash);
    list_[i] = defaults(a);
    // The defaults may clash as well. If Brake is stored as Key:H and Horn has nothing stored,
    // Horn loses H from its own defaults and keeps Pad:X.
    std::erase_if(list_[i], takenEarlier);
    Log::warn("bindings: " + storeKey(a) + " = \"" + stored + "\": " + formatBindings({*clash}) + " is bound to " +
              actionName(other) + " too; using the default " + formatBindings(list_[i]));
  }
}

// captured() is meaningful only once capture() says Got; until then it holds whatever an earlier
// capture left.
void ActionMap::beginCapture(Action a) {
  capture_ = Capture::Waiting;
  captureAction_ = a;
}

bool ActionMap::captureAxis(const Input& in) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(PadAxis::Count); ++i) {
    const auto axis = static_cast<PadAxis>(i);
    for (int dir : {1, -1}) {
      const InputBinding b = InputBinding::ofAxis(axis, dir);
      if (isTrigger(axis) && dir < 0) continue;
      // Asks for a crossing in this frame, so a stick or trigger already held past half when the
      // capture begins is not taken until it is let back and moved again. If several cross
      // together, the first in the order of PadAxis wins.
      if (reach(b, in) > kAxisPress && reachBefore(b, in) <= kAxisPress) {
        captured_ = b;
        return true;
      }
    }
  }
  return false;
}

// Cancelling is tested first, then a key, then a pad button, then an axis. For the lever only axes
// count, and other presses leave the capture waiting. A reserved key such as F11 is not bound
// either.
void ActionMap::step(Input& in) {
  if (capture_ != Capture::Waiting) return;
  const Key k = in.firstKeyDown();
  PadButton p;
  // The pad's Back is the gamepad player's Escape; B stays free to be bound.
  if (k == Key::Escape || in.pointerDown() || in.padDown(PadButton::Back)) {
    capture_ = Capture::Cancelled;
  } else if (analogAction(captureAction_)) {
    if (captureAxis(in)) capture_ = Capture::Got;
  } else if (!reservedKey(k)) {
    captured_ = InputBinding::ofKey(k);
    capture_ = Capture::Got;
  } else if (in.firstPadDown(p)) {
    captured_ = InputBinding::ofPad(p);
    capture_ = Capture::Got;
  } else if (captureAxis(in)) {
    capture_ = Capture::Got;
  }
  // Must stay last: firstKeyDown() and the other readings used above report nothing once the frame
  // is blocked. It also runs on frames where the capture goes on waiting.
  in.block();  // the press is the new binding's, not a menu's
}

}  // namespace engine
