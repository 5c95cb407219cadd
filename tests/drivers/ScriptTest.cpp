/*
 * Checks how a JSON script of timed actions is read into typed actions, and how faulty text is
 * refused. Accepted text goes through parseOk, whose result is then compared field by field;
 * rejected text goes straight to the parser, and its error message is compared from the first
 * character. Calls name a component type and a method that are looked up in the global registry,
 * so the probe component has to be registered before such a script is parsed. No engine is run
 * here: actions are read but not carried out.
 */
#include "drivers/Script.h"

#include <gtest/gtest.h>

#include "app/RunnerProbe.h"

namespace {

using drivers::ScriptAction;

// A parse failure is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a
// function that returns a value. The caller therefore still gets a script back after a failure and
// has to check its size before indexing.
drivers::Script parseOk(const std::string& text) {
  // Runs on each parseOk call, several times within one test, so registering the probe has to bear
  // repetition.
  apptest::registerProbe();
  drivers::Script s;
  std::string error;
  EXPECT_TRUE(drivers::parseScript(text, "s.json", engine::Registry::global(), s, error)) << error;
  return s;
}

// The checks go by position, so an action inserted into the script shifts every index after it.
TEST(Script, ReadsEveryKindOfAction) {
  const auto s = parseOk(R"([
    {"at": 0.5, "slider": "/Canvas/Throttle", "value": 0.75},
    {"at": 1, "click": "#play"},
    {"at": 1, "key": "F9"},
    {"at": 2, "call": "/Probe", "component": "RunnerProbe", "method": "Count"},
    {"at": 2, "call": "/Probe", "component": "RunnerProbe", "method": "SetValue", "arg": 3},
    {"at": 2, "call": "/Probe", "component": "RunnerProbe", "method": "SetValue", "arg": 2.5},
    {"at": 2, "call": "/Probe", "component": "RunnerProbe", "method": "SetName", "arg": "/not/a/ref"},
    {"at": 2, "call": "/Probe", "component": "RunnerProbe", "method": "Target", "arg": {"path": "/Canvas"}},
    {"at": 2, "call": "/Probe", "component": "RunnerProbe", "method": "Target", "arg": null},
    {"at": 3, "print": "/Probe"}
  ])");
  // ASSERT rather than EXPECT: a shorter list must end the test here, before a[9] reads past the
  // end.
  ASSERT_EQ(s.actions.size(), 10u);
  const auto& a = s.actions;
  EXPECT_EQ(a[0].kind, ScriptAction::Kind::Slider);
  EXPECT_DOUBLE_EQ(a[0].at, 0.5);
  EXPECT_EQ(a[0].path, "/Canvas/Throttle");
  EXPECT_FLOAT_EQ(a[0].value, 0.75f);
  EXPECT_EQ(a[1].kind, ScriptAction::Kind::Click);
  EXPECT_EQ(a[1].path, "#play");
  EXPECT_EQ(a[2].kind, ScriptAction::Kind::Key);
  EXPECT_EQ(a[2].key, engine::Key::F9);
  EXPECT_EQ(a[3].kind, ScriptAction::Kind::Call);
  EXPECT_EQ(a[3].component, "RunnerProbe");
  EXPECT_EQ(a[3].method, "Count");
  // An argument left out and an explicit null (a[8]) both come back as monostate.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a[3].arg));
  // The JSON form of the number picks the type held: 3 arrives as an int, 2.5 as a float. std::get
  // throws if the other one is held.
  EXPECT_EQ(std::get<int>(a[4].arg), 3);
  EXPECT_FLOAT_EQ(std::get<float>(a[5].arg), 2.5f);
  EXPECT_EQ(std::get<std::string>(a[6].arg), "/not/a/ref");  // a plain string stays a string
  EXPECT_EQ(std::get<drivers::ObjectPath>(a[7].arg).path, "/Canvas");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a[8].arg));
  EXPECT_EQ(a[9].kind, ScriptAction::Kind::Print);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].index, i);
  // An empty array is a valid script with nothing to do, not an error.
  EXPECT_TRUE(parseOk("[]").actions.empty());

  // A stick takes -1..1, so -0.25 is accepted here, while the table below has a trigger refuse
  // -0.5.
  const auto pad = parseOk(R"([{"at": 1, "axis": "LeftY", "value": -0.25}, {"at": 2, "gamepad": "disconnect"}])");
  ASSERT_EQ(pad.actions.size(), 2u);
  EXPECT_EQ(pad.actions[0].kind, ScriptAction::Kind::Axis);
  EXPECT_EQ(pad.actions[0].axis, engine::PadAxis::LeftY);
  EXPECT_FLOAT_EQ(pad.actions[0].value, -0.25f);
  EXPECT_EQ(pad.actions[1].kind, ScriptAction::Kind::Gamepad);
  EXPECT_FALSE(pad.actions[1].connect);
}

struct BadScript {
  const char* text;
  // Matched as a prefix, so an entry may stop early where the rest of the wording does not matter.
  const char* message;  // the whole message after "s.json: "
};

// Some entries pin which fault is reported first: with "vlaue" the unknown key is named, not the
// missing "value". The number cases sit just past different limits. 99999999999 is above the int
// maximum of 2147483647, and 18446744073709551615 is 2^64 - 1, which a signed 64-bit integer
// cannot hold either. 1e39 and 1e300 fit a double but not a float, whose maximum is about 3.4e38.
// 1e999 is too big even for a double, so the JSON reading itself fails and no action index is
// given.
const BadScript kBadScripts[] = {
    {R"({"at": 0, "print": "/A"})", "a script is a JSON array of actions"},
    {R"([{"at": 0, "print": "/A"}, 3])", "action [1]: an action must be a JSON object"},
    {R"([{"print": "/A"}])", "action [0]: missing \"at\""},
    {R"([{"at": "soon", "print": "/A"}])", "action [0]: \"at\" must be a number of seconds >= 0"},
    {R"([{"at": -1, "print": "/A"}])", "action [0]: \"at\" must be a number of seconds >= 0"},
    {R"([{"at": 0}])", "action [0]: needs exactly one of \"slider\", \"click\", \"key\", \"call\", \"print\", \"pointer\", \"pad\""},
    {R"([{"at": 0, "jump": "/A"}])", "action [0]: needs exactly one of \"slider\", \"click\", \"key\", \"call\", \"print\", \"pointer\", \"pad\""},
    {R"([{"at": 0, "click": "/A", "print": "/A"}])", "action [0]: needs exactly one of"},
    {R"([{"at": 0, "slider": "/A"}])", "action [0]: missing \"value\""},
    {R"([{"at": 0, "slider": "/A", "value": "max"}])", "action [0]: \"value\" must be a number"},
    {R"([{"at": 0, "slider": "/A", "vlaue": 1}])", "action [0]: unknown key \"vlaue\""},
    {R"([{"at": 0, "click": ""}])", "action [0]: \"click\" must be a non-empty string"},
    {R"([{"at": 0, "click": 7}])", "action [0]: \"click\" must be a non-empty string"},
    {R"([{"at": 0, "key": "F99"}])", "action [0]: unknown key \"F99\""},
    {R"([{"at": 0, "axis": "Wheel", "value": 1}])", "action [0]: unknown pad axis \"Wheel\""},
    {R"([{"at": 0, "axis": "RightTrigger"}])", "action [0]: missing \"value\""},
    {R"([{"at": 0, "axis": "RightTrigger", "value": -0.5}])", "action [0]: \"value\" must be in 0..1 for a trigger"},
    {R"([{"at": 0, "axis": "LeftY", "value": 2}])", "action [0]: \"value\" must be in -1..1 for a stick"},
    {R"([{"at": 0, "gamepad": "unplug"}])", "action [0]: \"gamepad\" must be \"connect\" or \"disconnect\", not \"unplug\""},
    {R"([{"at": 0, "call": "/P", "method": "Count"}])", "action [0]: missing \"component\""},
    {R"([{"at": 0, "call": "/P", "component": "RunnerProbe"}])", "action [0]: missing \"method\""},
    {R"([{"at": 0, "call": "/P", "component": "Nope", "method": "Count"}])",
     "action [0]: no registered component type \"Nope\""},
    {R"([{"at": 0, "call": "/P", "component": "RunnerProbe", "method": "Fly"}])",
     "action [0]: RunnerProbe has no registered method \"Fly\""},
    {R"([{"at": 0, "call": "/P", "component": "RunnerProbe", "method": "Target", "arg": {"ref": "x"}}])",
     "action [0]: \"arg\" must be a number, true/false, a string, null or {\"path\": PATH}"},
    {R"([{"at": 0, "call": "/P", "component": "RunnerProbe", "method": "Count", "arg": [1]}])",
     "action [0]: \"arg\" must be a number"},
    {R"([{"at": 0, "call": "/P", "component": "RunnerProbe", "method": "SetValue", "arg": 99999999999}])",
     "action [0]: \"arg\" is out of the int range"},
    {R"([{"at": 0, "call": "/P", "component": "RunnerProbe", "method": "SetValue", "arg": 18446744073709551615}])",
     "action [0]: \"arg\" is out of the int range"},
    {R"([{"at": 0, "call": "/P", "component": "RunnerProbe", "method": "SetValue", "arg": 1e300}])",
     "action [0]: \"arg\" is out of the float range"},
    {R"([{"at": 0, "slider": "/A", "value": 1e39}])", "action [0]: \"value\" is out of the float range"},
    {R"([{"at": 0, "slider": "/A", "value": 1e999}])", "not valid JSON"},
    {R"([{"at": 1e999, "print": "/A"}])", "not valid JSON"},
};

TEST(Script, FormFaultsNameTheFileAndTheAction) {
  apptest::registerProbe();
  for (const auto& c : kBadScripts) {
    SCOPED_TRACE(c.text);
    drivers::Script s;
    // Fresh for each case: neighbouring entries can expect the same message, and one left over
    // from the case before would hide a missing one.
    std::string error;
    EXPECT_FALSE(drivers::parseScript(c.text, "s.json", engine::Registry::global(), s, error));
    // rfind with position 0 can only match at the start, so this is a "begins with" test.
    EXPECT_EQ(error.rfind(std::string("s.json: ") + c.message, 0), 0u) << error;
  }
}

TEST(Script, NotJsonAndMissingFile) {
  drivers::Script s;
  std::string error;
  // Text cut off in the middle of an action fails as JSON, before any action is looked at.
  EXPECT_FALSE(drivers::parseScript("[{\"at\": 0,", "s.json", engine::Registry::global(), s, error));
  EXPECT_EQ(error.rfind("s.json: not valid JSON", 0), 0u) << error;
  EXPECT_FALSE(drivers::loadScript("/nonexistent/s.json", engine::Registry::global(), s, error));
  // Compared whole, and it begins with the path given to loadScript.
  EXPECT_EQ(error, "/nonexistent/s.json: cannot open the script");
}

}  // namespace
