#pragma once
// What each action of the game is bound to: keys, pad buttons and pad axes. Everything that
// answers a key asks the running engine's ActionMap (Engine::bindings()), so a rebinding takes
// effect everywhere at once. The bindings live in the store, one key per action:
//
//   "Bind.Brake" = "Key:Space|Pad:B"      "Bind.Throttle" = "Axis:RightTrigger+"
//
// ("None" for an action left without a binding) and "Bind.DeadZone" (float, 0..0.9). A stored
// value that cannot be read falls back to that action's default with one log line; the stored
// text is left alone so nothing a player wrote is thrown away.
//
// Actions belong to the driving group, the menu group or both (the screenshot). Two actions
// conflict only within a group they share: Escape may pause the game and also go back in a
// menu.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class PrefsStore;

enum class Action {
  ThrottleUp, ThrottleDown, Throttle, Brake, Horn, Camera, Pause, OpenDoors, Autopilot, Screenshot, SaveReplay,
  MenuUp, MenuDown, MenuLeft, MenuRight, MenuConfirm, MenuBack, Count
};
constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

const char* actionName(Action a);   // "ThrottleUp": the store key's tail
const char* actionLabel(Action a);  // "Throttle up": what the Controls section shows
bool actionFromName(std::string_view name, Action& out);
// Throttle takes axes only (an absolute lever); every other action takes anything.
bool analogAction(Action a);

struct InputBinding {
  enum class Kind { Key, Pad, Axis };
  Kind kind = Kind::Key;
  Key key = Key::Unknown;
  PadButton button = PadButton::A;
  PadAxis axis = PadAxis::LeftX;
  int direction = 1;  // axis: +1 the positive half counts, -1 the negative half

  static InputBinding ofKey(Key k);
  static InputBinding ofPad(PadButton b);
  static InputBinding ofAxis(PadAxis a, int direction = 1);
  bool onPad() const { return kind != Kind::Key; }  // the Controls section's gamepad column
  bool operator==(const InputBinding& o) const;
};

std::string bindingText(const InputBinding& b);   // "Key:Space", "Pad:B", "Axis:LeftY-"
std::string bindingLabel(const InputBinding& b);  // "Space", "Left Shift", "B", "RT", "L stick up"
// "Key:Up|Key:W|Pad:DpadUp" ("None": no binding). False with `why` for a damaged text.
std::string formatBindings(const std::vector<InputBinding>& list);
bool parseBindings(std::string_view text, std::vector<InputBinding>& out, std::string& why);

class ActionMap {
 public:
  // The running engine's, or nullptr (no engine, or while it is torn down); set by runtime/Engine.cpp.
  static ActionMap* current();
  static constexpr const char* kKeyPrefix = "Bind.";
  static constexpr const char* kDeadZoneKey = "Bind.DeadZone";
  static constexpr float kDefaultDeadZone = 0.15f;
  static constexpr float kMaxDeadZone = 0.9f;
  static constexpr float kAxisPress = 0.5f;  // an axis past this acts as a pressed button
  static constexpr std::size_t kMaxBindings = 6;  // per action; more is a damaged store

  ActionMap();  // the defaults

  static std::vector<InputBinding> defaults(Action a);
  static std::string storeKey(Action a) { return std::string(kKeyPrefix) + actionName(a); }

  const std::vector<InputBinding>& bindings(Action a) const { return list_[idx(a)]; }
  // Held: any binding held (an axis past `axisPress`). Down / up: went down / up this frame.
  bool held(Action a, const Input& in, float axisPress = kAxisPress) const;
  bool down(Action a, const Input& in) const;
  bool up(Action a, const Input& in) const;
  // The action's lever in [0, 1]: the furthest of its axis bindings; false when it has no axis
  // binding or no pad is connected.
  bool lever(Action a, const Input& in, float& value) const;

  // The other action that already uses `b` in a group shared with `a`; Action::Count if none.
  Action conflict(Action a, const InputBinding& b) const;
  // Makes `b` the only binding of `a` on b's device (keyboard, or pad buttons and axes). The
  // action that used `b` loses it; with `swap` it gets a's old binding on that device instead.
  // Writes what changed to `store` (may be null) and saves it.
  void rebind(Action a, const InputBinding& b, bool swap, PrefsStore* store);
  void resetToDefaults(PrefsStore* store);

  float deadZone() const { return deadZone_; }  // [0, kMaxDeadZone] of a lever's travel
  void setDeadZone(float v, PrefsStore* store);  // clamped

  // Reads every stored binding and the dead zone (defaults where nothing is stored).
  void load(const PrefsStore& store);

  // Rebinding by "press the new key": while waiting, step() takes the first key, pad button
  // or axis movement of the frame (Escape, the pad's Back or a pointer press cancels) and blocks the rest of
  // the frame's input, so the press neither navigates nor goes back.
  enum class Capture { Idle, Waiting, Got, Cancelled };
  void beginCapture(Action a);
  void endCapture() { capture_ = Capture::Idle; }
  Capture capture() const { return capture_; }
  Action captureAction() const { return captureAction_; }
  const InputBinding& captured() const { return captured_; }
  void step(Input& in);  // frame step 1, after the devices

 private:
  std::array<std::vector<InputBinding>, kActionCount> list_;
  float deadZone_ = kDefaultDeadZone;
  Capture capture_ = Capture::Idle;
  Action captureAction_ = Action::Brake;
  InputBinding captured_;

  static std::size_t idx(Action a) { return static_cast<std::size_t>(a); }
  void store(Action a, PrefsStore* store) const;
  bool captureAxis(const Input& in);
  void dropDoubleBindings();
};

}  // namespace engine
