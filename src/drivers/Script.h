#pragma once
// Headless scripts: a JSON array of timed actions (see helpText() for the forms). Parsing is
// strict about form, so that a typo fails the run before it starts instead of silently
// doing nothing; what the paths match is only known while running.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace drivers {

// A script's reference to an object, resolved when the action runs.
struct ObjectPath {
  std::string path;
};

using ScriptArg = std::variant<std::monostate, int, float, bool, std::string, ObjectPath>;

struct ScriptAction {
  enum class Kind { Slider, Click, Key, Call, Print, Pointer, Pad, Axis, Gamepad, Screenshot };
  enum class PointerOp { Press, Move, Release };
  Kind kind = Kind::Print;
  std::size_t index = 0;  // position in the file, from 0
  double at = 0.0;        // unscaled [s] since the start
  std::string path;       // slider, click, call, print; screenshot: the PNG file
  float value = 0.0f;     // slider, axis
  engine::PadAxis axis = engine::PadAxis::LeftX;
  bool connect = true;    // gamepad: plugged in (true) or pulled out
  engine::Key key = engine::Key::Unknown;
  engine::PadButton pad = engine::PadButton::A;
  PointerOp pointer = PointerOp::Press;
  engine::Vec2 point{0.0f};  // pointer: screen [px], origin top left
  std::string component;  // call: registered type name
  std::string method;     // call: registered method name
  ScriptArg arg;          // call
};

struct Script {
  std::vector<ScriptAction> actions;  // in file order
};

// `file` names the script in errors: "FILE: action [i]: message". Call actions are checked
// against `registry` (the type and its method must exist).
bool parseScript(std::string_view text, const std::string& file, const engine::Registry& registry, Script& out,
                 std::string& error);
bool loadScript(const std::string& path, const engine::Registry& registry, Script& out, std::string& error);

const char* actionKindName(ScriptAction::Kind k);

}  // namespace drivers
