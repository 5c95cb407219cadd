/*
 * Turns the JSON text of a script into a list of typed actions, or into one error line that names
 * the file and the action at fault. loadScript reads a file and hands its text to parseScript,
 * which passes each array element to parseAction; that finds the action's single kind key and
 * fills the fields this kind uses. The helpers report a fault by throwing ActionError, which
 * parseScript turns into the error text and a false result. Parsing stops at the first fault, so
 * the output may then hold the actions that came before it.
 */
#include "drivers/Script.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace drivers {
namespace {

using nlohmann::json;

// Must stay in the order of ScriptAction::Kind, because actionKindName indexes it with the enum's
// value: Kind::Pad is 6 and kKinds[6] is "pad". parseAction also counts an action's kind keys with
// it.
constexpr const char* kKinds[] = {"slider", "click", "key",  "call",    "print",
                                  "pointer", "pad", "axis", "gamepad", "screenshot"};
// Spells the names out again, so a kind added to kKinds has to be added to this text too.
constexpr const char* kNeedsOne =
    "needs exactly one of \"slider\", \"click\", \"key\", \"call\", \"print\", \"pointer\", \"pad\", \"axis\", "
    "\"gamepad\", \"screenshot\"";

// Throws this for a form fault of one action; the caller adds the file and the index.
struct ActionError {
  std::string message;
};

// The reference points into `a`, so it is good only while the parsed document lives.
const json& require(const json& a, const char* key) {
  auto it = a.find(key);
  if (it == a.end()) throw ActionError{std::string("missing \"") + key + "\""};
  return *it;
}

// Refuses the empty string as well as a wrong type, so a name or path read through here has at
// least one character.
std::string requireString(const json& a, const char* key) {
  const json& v = require(a, key);
  // The type test comes first: get_ref on a non-string would throw the JSON library's own error,
  // which does not name the key.
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    throw ActionError{std::string("\"") + key + "\" must be a non-empty string"};
  return v.get<std::string>();
}

// Catches misspelt keys and keys of another kind: {"at": 1, "click": "A", "value": 2} fails on
// "value".
void allowOnly(const json& a, std::initializer_list<const char*> keys) {
  for (auto it = a.begin(); it != a.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw ActionError{"unknown key \"" + it.key() + "\""};
  }
}

// A float from a JSON number, or the action's error: a float cannot hold every double.
float toFloat(const json& v, const char* key) {
  // The range is tested on the double, before the cast, because casting a value beyond the float
  // range is undefined. 1e39 is a finite double but is refused; 0.1 is merely rounded to the
  // nearest float.
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw ActionError{std::string("\"") + key + "\" is out of the float range"};
  return static_cast<float>(d);
}

// The JSON type alone picks the alternative: 3 becomes an int, 3.0 a float. The order of the tests
// matters, since is_number is also true for integers and has to come after them.
ScriptArg parseArg(const json& v) {
  if (v.is_null()) return std::monostate{};
  if (v.is_boolean()) return v.get<bool>();
  // Unsigned first: 18446744073709551615 read as a signed number would be -1.
  if (v.is_number_unsigned()) {
    // Compared at 64 bits before narrowing: 2147483647 passes, 2147483648 is refused.
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
      throw ActionError{"\"arg\" is out of the int range"};
    return static_cast<int>(v.get<std::uint64_t>());
  }
  // Also true for unsigned numbers, but those have returned above, so parsed text brings only
  // negative integers here.
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) throw ActionError{"\"arg\" is out of the int range"};
    return static_cast<int>(n);
  }
  if (v.is_number()) return toFloat(v, "arg");
  if (v.is_string()) return v.get<std::string>();
  if (v.is_object() && v.size() == 1 && v.contains("path") && v["path"].is_string())
    return ObjectPath{v["path"].get<std::string>()};
  throw ActionError{"\"arg\" must be a number, true/false, a string, null or {\"path\": PATH}"};
}

void parseCall(const json& a, const engine::Registry& registry, ScriptAction& out) {
  allowOnly(a, {"at", "call", "component", "method", "arg"});
  out.path = requireString(a, "call");
  out.component = requireString(a, "component");
  out.method = requireString(a, "method");
  const engine::TypeInfo* t = registry.find(out.component);
  if (!t) throw ActionError{"no registered component type \"" + out.component + "\""};
  if (!t->method(out.method)) throw ActionError{out.component + " has no registered method \"" + out.method + "\""};
  if (auto it = a.find("arg"); it != a.end()) out.arg = parseArg(*it);
}

// Leaves `index` for parseScript to set, as one action does not know its place in the array.
ScriptAction parseAction(const json& a, const engine::Registry& registry) {
  if (!a.is_object()) throw ActionError{"an action must be a JSON object"};
  ScriptAction out;
  const json& at = require(a, "at");
  if (!at.is_number() || !std::isfinite(at.get<double>()) || at.get<double>() < 0)
    throw ActionError{"\"at\" must be a number of seconds >= 0"};
  out.at = at.get<double>();

  // Exactly one kind key may be present, which makes the order of the branches below irrelevant.
  // "key" together with "click" counts 2 and is refused; a misspelt kind counts 0 and gets the
  // same message.
  int kinds = 0;
  for (const char* k : kKinds) kinds += a.contains(k) ? 1 : 0;
  if (kinds != 1) throw ActionError{kNeedsOne};

  if (a.contains("slider")) {
    allowOnly(a, {"at", "slider", "value"});
    out.kind = ScriptAction::Kind::Slider;
    out.path = requireString(a, "slider");
    const json& v = require(a, "value");
    if (!v.is_number()) throw ActionError{"\"value\" must be a number"};
    out.value = toFloat(v, "value");
  } else if (a.contains("click")) {
    allowOnly(a, {"at", "click"});
    out.kind = ScriptAction::Kind::Click;
    out.path = requireString(a, "click");
  } else if (a.contains("key")) {
    allowOnly(a, {"at", "key"});
    out.kind = ScriptAction::Kind::Key;
    const std::string name = requireString(a, "key");
    out.key = engine::keyFromName(name);
    if (out.key == engine::Key::Unknown) throw ActionError{"unknown key \"" + name + "\""};
  } else if (a.contains("pointer")) {
    allowOnly(a, {"at", "pointer", "x", "y"});
    out.kind = ScriptAction::Kind::Pointer;
    const std::string op = requireString(a, "pointer");
    if (op == "press") out.pointer = ScriptAction::PointerOp::Press;
    else if (op == "move") out.pointer = ScriptAction::PointerOp::Move;
    else if (op == "release") out.pointer = ScriptAction::PointerOp::Release;
    else throw ActionError{"\"pointer\" must be \"press\", \"move\" or \"release\", not \"" + op + "\""};
    // Both types are checked before either conversion, so the message can name the coordinate at
    // fault.
    for (const char* k : {"x", "y"}) {
      const json& v = require(a, k);
      if (!v.is_number()) throw ActionError{std::string("\"") + k + "\" must be a number of pixels"};
    }
    out.point = engine::Vec2(toFloat(a["x"], "x"), toFloat(a["y"], "y"));
  } else if (a.contains("pad")) {
    allowOnly(a, {"at", "pad"});
    out.kind = ScriptAction::Kind::Pad;
    const std::string name = requireString(a, "pad");
    if (!engine::padButtonFromName(name, out.pad)) throw ActionError{"unknown pad button \"" + name + "\""};
  } else if (a.contains("axis")) {
    allowOnly(a, {"at", "axis", "value"});
    out.kind = ScriptAction::Kind::Axis;
    const std::string name = requireString(a, "axis");
    if (!engine::padAxisFromName(name, out.axis)) throw ActionError{"unknown pad axis \"" + name + "\""};
    const json& v = require(a, "value");
    if (!v.is_number()) throw ActionError{"\"value\" must be a number"};
    out.value = toFloat(v, "value");
    // Triggers rest at 0 and go one way, sticks go both ways: -0.5 is accepted for a stick and
    // refused for a trigger.
    const bool trigger = out.axis == engine::PadAxis::LeftTrigger || out.axis == engine::PadAxis::RightTrigger;
    if (out.value > 1.0f || out.value < (trigger ? 0.0f : -1.0f))
      throw ActionError{std::string("\"value\" must be in ") + (trigger ? "0..1 for a trigger" : "-1..1 for a stick")};
  } else if (a.contains("gamepad")) {
    allowOnly(a, {"at", "gamepad"});
    out.kind = ScriptAction::Kind::Gamepad;
    const std::string op = requireString(a, "gamepad");
    if (op != "connect" && op != "disconnect")
      throw ActionError{"\"gamepad\" must be \"connect\" or \"disconnect\", not \"" + op + "\""};
    out.connect = op == "connect";
  } else if (a.contains("call")) {
    out.kind = ScriptAction::Kind::Call;
    parseCall(a, registry, out);
  } else if (a.contains("screenshot")) {
    allowOnly(a, {"at", "screenshot"});
    out.kind = ScriptAction::Kind::Screenshot;
    out.path = requireString(a, "screenshot");
    if (out.path.empty()) throw ActionError{"\"screenshot\" needs a file name"};
  } else {
    // The count above left exactly one kind, so here it can only be "print".
    allowOnly(a, {"at", "print"});
    out.kind = ScriptAction::Kind::Print;
    out.path = requireString(a, "print");
  }
  return out;
}

}  // namespace

const char* actionKindName(ScriptAction::Kind k) { return kKinds[static_cast<int>(k)]; }

bool parseScript(std::string_view text, const std::string& file, const engine::Registry& registry, Script& out,
                 std::string& error) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {  // also a number too large for a double (1e999)
    error = file + ": not valid JSON: " + e.what();
    return false;
  }
  if (!doc.is_array()) {
    error = file + ": a script is a JSON array of actions";
    return false;
  }
  // Cleared only once the document is known to be an array; the failures above leave `out` as it
  // was.
  out.actions.clear();
  for (std::size_t i = 0; i < doc.size(); ++i) {
    try {
      ScriptAction a = parseAction(doc[i], registry);
      // ScriptPlayer puts this index into its warnings, so they point at the same action as a
      // parse error would.
      a.index = i;
      out.actions.push_back(std::move(a));
    } catch (const ActionError& e) {
      error = file + ": action [" + std::to_string(i) + "]: " + e.message;
      return false;
    } catch (const json::exception& e) {
      error = file + ": action [" + std::to_string(i) + "]: " + e.what();
      return false;
    }
  }
  return true;
}

bool loadScript(const std::string& path, const engine::Registry& registry, Script& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the script";
    return false;
  }
  std::ostringstream buf;
  // An empty file yields empty text, which parseScript then reports as not valid JSON.
  buf << in.rdbuf();
  return parseScript(buf.str(), path, registry, out, error);
}

}  // namespace drivers
