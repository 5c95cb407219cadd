/*
 * Feeds scene texts to the loader and checks the scene, the faults and the log lines that come
 * back. A fatal fault leaves the scene null and is told through error(); a data fault gives one
 * log line, a fallback value or a dropped entry, and a scene that still loads. Tables of cases run
 * through parameterised fixtures that register the test component types first, as the texts name
 * types by string. Another group loads each text by loadSceneJson and by loadSceneJsonInto and
 * compares printed pictures of both scenes. The last cases write a build folder to disk and go
 * through the SceneManager, which wakes the components.
 */
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneTestTypes.h"

using namespace engine;
using scenetest::TestOther;
using scenetest::TestThing;

namespace {

// Base of both the plain and the table fixtures. SetUp runs before each test in the same process,
// so registering the same types again has to be harmless.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { scenetest::registerSceneTestTypes(); }
};

// Returns the first object in walk order whose path matches, or null. The walk has no early exit,
// so the `!found` test is what keeps a later object of the same path from replacing the first. The
// pointer belongs to the scene and must not outlive it, which matters where the scene sits in a
// SceneLoadResult.
GameObject* byPath(const Scene& s, const std::string& path) {
  GameObject* found = nullptr;
  s.forEach([&](GameObject& o) {
    if (!found && o.path() == path) found = &o;
  });
  return found;
}

// Keeps the order of the fault list and leaves data faults out, so a test can state the form
// faults of a text exactly even when it has both kinds.
std::vector<std::string> fatalLines(const SceneLoadResult& r) {
  std::vector<std::string> out;
  for (const auto& f : r.faults)
    if (f.fatal) out.push_back(f.line());
  return out;
}

// ---- form faults: the load fails with one message ---------------------------------------------

struct FormCase {
  const char* name;
  std::string json;
  // The whole message, compared character for character both with error() and with the one fatal
  // line.
  std::string error;
};

// Builds objects named N, each the only child of the one before, with an empty list in the
// innermost. So nested(2) is N holding N, with paths /N and /N/N, and nested(kMaxSceneDepth + 1)
// has exactly one object too many.
std::string nested(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// A fault is placed by the path of the nearest object that has one. The number 5 among the
// children of A is "/A: children[1]", while an object without a name has no path and is called by
// its index, "objects[1]". Text that is not JSON gets a line and column instead. The value of 513
// brackets passes the limit of 512 by itself, and its message names the file alone.
const FormCase kFormCases[] = {
    {"NotJson", "{\n  \"objects\": [\n}",
     "t.json: not valid JSON at line 3, column 1: syntax error while parsing value - unexpected '}'; expected '[', "
     "'{', or a literal"},
    {"Empty", "", "t.json: not valid JSON at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    {"TopLevelArray", "[]", "t.json: the top level is not a JSON object (it is an array)"},
    {"NoObjects", R"({"name": "S"})", "t.json: no \"objects\" array at the top level"},
    {"ObjectsNotArray", R"({"objects": {}})", "t.json: no \"objects\" array at the top level"},
    {"UnknownTopKey", R"({"objects": [], "colour": 1})", "t.json: colour: unknown key at the top level"},
    {"ObjectNotObject", R"({"objects": [{"name": "A", "children": [{"name": "B"}, 5]}]})",
     "t.json: /A: children[1]: expected an object, got a number"},
    {"NoName", R"({"objects": [{"name": "A"}, {"id": "x"}]})", "t.json: objects[1]: object has no \"name\""},
    {"NameNotString", R"({"objects": [{"name": 3}]})", "t.json: objects[0].name: expected a string, got a number"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [1, 2, 3]}]})",
     "t.json: /A: postion: unknown key on an object"},
    {"ComponentsNotArray", R"({"objects": [{"name": "A", "components": {"type": "TestThing"}}]})",
     "t.json: /A: components: expected an array, got an object"},
    {"ChildrenNotArray", R"({"objects": [{"name": "A", "children": "B"}]})",
     "t.json: /A: children: expected an array, got a string"},
    {"ComponentNotObject", R"({"objects": [{"name": "A", "components": ["TestThing"]}]})",
     "t.json: /A: components[0]: expected an object, got a string"},
    {"ComponentNoType", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})",
     "t.json: /A: components[0].type: component has no \"type\" name"},
    {"UnknownType", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestThing"}, {"type": "Teleporter"}]}]}]})",
     "t.json: /A/B: components[1].type: unknown component type 'Teleporter'"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "TestThing", "cuont": 1}]}]})",
     "t.json: /A: components[0].cuont: TestThing has no field 'cuont'"},
    {"DuplicateId", R"({"objects": [{"id": "x", "name": "A"}, {"name": "B", "children": [{"id": "x", "name": "C"}]}]})",
     "t.json: /B/C: id: duplicate id 'x' (first on /A)"},
    {"ValueNestedTooDeep",
     R"({"objects": [{"name": "A", "components": [{"type": "TestThing", "weights": )" + std::string(513, '[') +
         std::string(513, ']') + R"(, "count": 1}]}]})",
     "t.json: arrays and objects nested deeper than 512 levels"},
    {"TooDeep", nested(kMaxSceneDepth + 1),
     "t.json: " + [] {
       // The object that is one too deep is reported on its parent, so the path has kMaxSceneDepth
       // names, followed by children[0]. The 128 in the message ties the constant to that value.
       std::string p;
       for (int i = 0; i < kMaxSceneDepth; ++i) p += "/N";
       return p;
     }() + ": children[0]: objects nested deeper than 128 levels"},
};

class FormFaults : public SceneLoaderTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormFaults, FailTheLoadWithOneMessage) {
  const FormCase& c = GetParam();
  // Has to exist before the load, since it is there to catch what the load logs.
  LogCapture cap;
  SceneLoadResult r = loadSceneJson(c.json, "t.json", "T");
  EXPECT_EQ(r.scene, nullptr);
  EXPECT_EQ(r.error(), c.error);
  // error() alone would not show a second fatal fault, so the list is compared too: one wrong
  // thing in the text must not set off follow-up messages.
  EXPECT_EQ(fatalLines(r), std::vector<std::string>{c.error});
  EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();  // the caller reports error()
}

// The lambda turns each case's name into the test's name. GoogleTest needs these to be unique
// within the table and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FormFaults, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The loader does not stop at the first fatal fault. It goes on through the other components and
// objects, so one run lists all that has to be mended.
TEST_F(SceneLoaderTest, EveryFormFaultOfAFileIsListed) {
  SceneLoadResult r = loadSceneJson(
      R"({"objects": [{"name": "A", "components": [{"type": "Nope"}, {"type": "TestThing", "bad": 1, "count": "x"}]},
                      {"id": "a", "name": "B"}, {"id": "a", "name": "C"}]})",
      "t.json", "T", false);
  EXPECT_EQ(r.scene, nullptr);
  EXPECT_EQ(fatalLines(r), (std::vector<std::string>{
                               "t.json: /A: components[0].type: unknown component type 'Nope'",
                               "t.json: /A: components[1].bad: TestThing has no field 'bad'",
                               "t.json: /C: id: duplicate id 'a' (first on /B)",
                           }));
  // Data faults are still found, for scenecheck.
  ASSERT_EQ(r.faults.size(), 4u);
  // This fault lies in /A, yet comes after the duplicate id on /C: in this list the form faults
  // stand before the fault in a field's value.
  EXPECT_EQ(r.faults.back().line(), "t.json: /A: components[1].count: expected an int, got a string");
}

// ---- data faults: one line each, the scene goes on ---------------------------------------------

struct DataCase {
  const char* name;
  std::string thing;  // the members of /A's TestThing (after "type")
  // Compared in full and in order with the captured log; an empty list means the value must load
  // without a word.
  std::vector<std::string> lines;
  // Runs on /A's TestThing once the scene is built, to show what a refused value left behind.
  std::function<void(const TestThing&)> check;
};

// /A holds the TestThing under test; /B has only a TestOther; /C has a TestThing.
std::string dataScene(const std::string& thing) {
  // The comma is added with the members, so that an empty `thing` still gives valid JSON. /B and
  // /C stand after /A, so a reference to them from the tested component points forward and can be
  // resolved only once they exist.
  return R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "TestThing")" +
         (thing.empty() ? "" : ", " + thing) + R"(}]},
    {"id": "b", "name": "B", "components": [{"type": "TestOther"}]},
    {"id": "c", "name": "C", "components": [{"type": "TestThing"}]}]})";
}

// The TestThing under test is the first component of /A, so the faults of its fields start with
// this.
const std::string kA = "t.json: /A: components[0].";

// What a bad value turns into depends on the field. A reference becomes null, and a scalar or
// vector of the wrong kind stays at its default. A number that is merely out of range or not whole
// is still used: 10000000000 is clamped to 2147483647, and 2.5 is rounded to 2. Elements of plain
// lists keep their slot with an empty value, so [1, "x", true] reads as 1, 0, 0, whereas a clip
// without a name and a faulty binding are dropped.
const DataCase kDataCases[] = {
    {"DanglingObject", R"("target": {"ref": "nope"})", {kA + "target: no object with id 'nope' in this file"},
     [](const TestThing& t) { EXPECT_EQ(t.target, nullptr); }},
    {"DanglingComponent", R"("buddy": {"ref": "nope"})", {kA + "buddy: no object with id 'nope' in this file"},
     [](const TestThing& t) { EXPECT_EQ(t.buddy, nullptr); }},
    {"ObjectLacksComponent", R"("buddy": {"ref": "b"})", {kA + "buddy: 'b' (/B) has no TestThing component"},
     [](const TestThing& t) { EXPECT_EQ(t.buddy, nullptr); }},
    {"ComponentOfAnotherType", R"("buddy": {"ref": "b", "component": "TestOther"})",
     {kA + "buddy: TestOther on /B is not a TestThing"}, [](const TestThing& t) { EXPECT_EQ(t.buddy, nullptr); }},
    {"UnknownReferencedType", R"("buddy": {"ref": "c", "component": "Ghost"})",
     {kA + "buddy: unknown component type 'Ghost'"}, [](const TestThing& t) { EXPECT_EQ(t.buddy, nullptr); }},
    {"ReferenceNotARef", R"("target": "c")", {kA + "target: expected {\"ref\": id} or null, got a string"},
     [](const TestThing& t) { EXPECT_EQ(t.target, nullptr); }},
    {"WrongKindInt", R"("count": "three")", {kA + "count: expected an int, got a string"},
     [](const TestThing& t) { EXPECT_EQ(t.count, 0); }},
    {"IntegralFloatForInt", R"("count": 2.0)", {}, [](const TestThing& t) { EXPECT_EQ(t.count, 2); }},
    {"NonIntegralInt", R"("count": 2.5)", {kA + "count: 2.5 is not an integer; rounded to 2"},
     [](const TestThing& t) { EXPECT_EQ(t.count, 2); }},
    {"IntOutOfRange", R"("count": 10000000000)", {kA + "count: 10000000000 is out of range; clamped to 2147483647"},
     [](const TestThing& t) { EXPECT_EQ(t.count, 2147483647); }},
    {"FloatOutOfRange", R"("speed": -1e300)", {kA + "speed: -1e+300 is out of range; clamped"},
     [](const TestThing& t) { EXPECT_EQ(t.speed, -FLT_MAX); }},
    {"WrongKindBool", R"("flag": 1)", {kA + "flag: expected a bool, got a number"},
     [](const TestThing& t) { EXPECT_FALSE(t.flag); }},
    {"WrongKindString", R"("label": ["x"])", {kA + "label: expected a string, got an array"},
     [](const TestThing& t) { EXPECT_EQ(t.label, ""); }},
    {"ShortVector", R"("point": [1, 2])", {kA + "point: expected an array of 3 numbers, got [2 elements]"},
     [](const TestThing& t) { EXPECT_EQ(t.point, Vec3(0.0f)); }},
    {"VectorOfStrings", R"("offset": ["1", "2"])", {kA + "offset: expected an array of 2 numbers, got [2 elements]"},
     [](const TestThing& t) { EXPECT_EQ(t.offset, Vec2(0.0f)); }},
    {"ListNotArray", R"("weights": 1)", {kA + "weights: expected an array, got a number"},
     [](const TestThing& t) { EXPECT_TRUE(t.weights.empty()); }},
    {"ObjectListElement", R"("objects": [{"ref": "c"}, 5, null, {"ref": "gone"}])",
     {kA + "objects[1]: expected {\"ref\": id} or null, got a number",
      kA + "objects[3]: no object with id 'gone' in this file"},
     [](const TestThing& t) {
       ASSERT_EQ(t.objects.size(), 4u);  // the slots stay, so indices keep their meaning
       EXPECT_EQ(t.objects[0]->name(), "C");
       EXPECT_EQ(t.objects[1], nullptr);
       EXPECT_EQ(t.objects[2], nullptr);
       EXPECT_EQ(t.objects[3], nullptr);
     }},
    {"ComponentListElement", R"("things": [{"ref": "b"}, {"ref": "c"}, {"ref": "b", "component": "TestOther"}])",
     {kA + "things[0]: 'b' (/B) has no TestThing component", kA + "things[2]: TestOther on /B is not a TestThing"},
     [](const TestThing& t) {
       // Component lists keep their slots as well. /B has no TestThing for the first entry, and
       // the third names a component that is there but of the wrong type, so just the middle one
       // is filled.
       ASSERT_EQ(t.things.size(), 3u);
       EXPECT_EQ(t.things[0], nullptr);
       EXPECT_NE(t.things[1], nullptr);
       EXPECT_EQ(t.things[2], nullptr);
     }},
    {"FloatListElement", R"("weights": [1, "x", true])",
     {kA + "weights[1]: expected a number, got a string", kA + "weights[2]: expected a number, got a bool"},
     [](const TestThing& t) { EXPECT_EQ(t.weights, (std::vector<float>{1, 0, 0})); }},
    {"StringListElement", R"("names": ["a", 2])", {kA + "names[1]: expected a string, got a number"},
     [](const TestThing& t) { EXPECT_EQ(t.names, (std::vector<std::string>{"a", ""})); }},
    {"ClipWithoutName", R"("clips": [{"length": 2}, {"name": "Shut", "length": "long"}])",
     {kA + "clips[0]: expected a clip {\"name\": text, \"length\": seconds}, got an object; clip dropped",
      kA + "clips[1].length: expected a number, got a string"},
     [](const TestThing& t) {
       // Dropping the nameless clip moves Shut from index 1 to 0, while its fault line still gives
       // the index in the file, clips[1]. Its own bad length does not drop it: the length stays at
       // 1.
       ASSERT_EQ(t.clips.size(), 1u);
       EXPECT_EQ(t.clips[0].name, "Shut");
       EXPECT_EQ(t.clips[0].length, 1.0f);
     }},
    {"EnabledNotBool", R"("enabled": "no")", {kA + "enabled: expected a bool, got a string"},
     [](const TestThing& t) { EXPECT_TRUE(t.enabled()); }},
    {"BindingUnknownMethod", R"("onClick": [{"target": "c", "component": "TestThing", "method": "Explode"}])",
     {kA + "onClick[0]: TestThing has no method 'Explode'; binding dropped"},
     [](const TestThing& t) { EXPECT_TRUE(t.onClick.empty()); }},
    {"BindingDanglingTarget", R"("onClick": [{"target": "zz", "component": "TestThing", "method": "Ping"}])",
     {kA + "onClick[0]: no object with id 'zz' in this file; binding dropped"},
     [](const TestThing& t) { EXPECT_TRUE(t.onClick.empty()); }},
    {"BindingTargetLacksComponent", R"("onClick": [{"target": "b", "component": "TestThing", "method": "Ping"}])",
     {kA + "onClick[0]: 'b' (/B) has no TestThing component; binding dropped"},
     [](const TestThing& t) { EXPECT_TRUE(t.onClick.empty()); }},
    {"BindingUnknownType", R"("onClick": [{"target": "b", "component": "Ghost", "method": "Ping"}])",
     {kA + "onClick[0]: unknown component type 'Ghost'; binding dropped"},
     [](const TestThing& t) { EXPECT_TRUE(t.onClick.empty()); }},
    {"BindingArgMismatch",
     R"("onClick": [{"target": "c", "component": "TestThing", "method": "SetCount", "arg": "x"},
                    {"target": "c", "component": "TestThing", "method": "Ping", "arg": 1},
                    {"target": "c", "component": "TestThing", "method": "SetFlag"},
                    {"target": "c", "component": "TestThing", "method": "SetTarget", "arg": 3},
                    {"target": "c", "component": "TestThing", "method": "SetLabel", "arg": "ok"}])",
     {kA + "onClick[0]: TestThing.SetCount takes int, got a string; binding dropped",
      kA + "onClick[1]: TestThing.Ping takes no argument, got a number; binding dropped",
      kA + "onClick[3]: TestThing.SetTarget takes object, got a number; binding dropped"},
     [](const TestThing& t) {
       // Of the five bindings 0, 1 and 3 are dropped, so those at 2 and 4 in the file are now at 0
       // and 1. An argument for a method that takes none is a fault, but leaving out one that is
       // needed is not.
       ASSERT_EQ(t.onClick.size(), 2u);
       EXPECT_EQ(t.onClick[0].method, "SetFlag");  // no arg: the caller gives one
       EXPECT_TRUE(std::holds_alternative<std::monostate>(t.onClick[0].arg));
       EXPECT_EQ(std::get<std::string>(t.onClick[1].arg), "ok");
     }},
    {"BindingArgReference",
     R"("onClick": [{"target": "c", "component": "TestThing", "method": "SetBuddy", "arg": {"ref": "b"}},
                    {"target": "c", "component": "TestThing", "method": "SetTarget", "arg": {"ref": "gone"}},
                    {"target": "c", "component": "TestThing", "method": "SetTarget", "arg": null}])",
     {kA + "onClick[0]: arg: 'b' (/B) has no TestThing component; binding dropped",
      kA + "onClick[1]: arg: no object with id 'gone' in this file; binding dropped"},
     [](const TestThing& t) {
       ASSERT_EQ(t.onClick.size(), 1u);
       // A written null is an argument in its own right: the variant holds a null GameObject*, not
       // the monostate of a missing one. std::get would throw if it held anything else.
       EXPECT_EQ(std::get<GameObject*>(t.onClick[0].arg), nullptr);
     }},
    {"BindingNonIntegralArg", R"("onClick": [{"target": "c", "component": "TestThing", "method": "SetCount", "arg": 1.5}])",
     {kA + "onClick[0].arg: 1.5 is not an integer; rounded to 2"},
     [](const TestThing& t) {
       ASSERT_EQ(t.onClick.size(), 1u);
       // 1.5 goes up to 2 while 2.5 in the count case goes down to 2: halves are rounded to the
       // even neighbour.
       EXPECT_EQ(std::get<int>(t.onClick[0].arg), 2);
     }},
    {"BindingNotObject", R"("onClick": ["Ping"])",
     {kA + "onClick[0]: expected a binding object, got a string; binding dropped"},
     [](const TestThing& t) { EXPECT_TRUE(t.onClick.empty()); }},
};

class DataFaults : public SceneLoaderTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(DataFaults, LogOneLineEachAndTheSceneGoesOn) {
  const DataCase& c = GetParam();
  LogCapture cap;
  SceneLoadResult r = loadSceneJson(dataScene(c.thing), "t.json", "T");
  ASSERT_NE(r.scene, nullptr) << r.error();
  // Compares order and number as well as wording, so a fault that is logged twice, or a second one
  // caused by the first, fails the case.
  EXPECT_EQ(cap.lines(), c.lines);
  // The result carries the same faults as the log, for callers that read the list instead.
  EXPECT_EQ(r.faults.size(), c.lines.size());
  GameObject* a = byPath(*r.scene, "/A");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->getComponent<TestThing>(), nullptr);
  c.check(*a->getComponent<TestThing>());
}

INSTANTIATE_TEST_SUITE_P(Table, DataFaults, ::testing::ValuesIn(kDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys of the object itself follow the rule for component fields: a value of the wrong kind is
// logged and skipped. A misspelt key, by contrast, fails the whole load, as in the
// UnknownObjectKey case.
TEST_F(SceneLoaderTest, ObjectKeysOfTheWrongKindAreDataFaults) {
  LogCapture cap;
  SceneLoadResult r = loadSceneJson(
      R"({"skybox": 1, "objects": [{"id": 7, "name": "A", "tag": false, "active": "no", "position": [1, 2],
          "rotation": "up", "scale": [1, 1, 1, 1]}]})",
      "t.json", "T");
  ASSERT_NE(r.scene, nullptr);
  // The lines come in the order in which the keys stand in the text.
  EXPECT_EQ(cap.lines(), (std::vector<std::string>{
                             "t.json: skybox: expected a string, got a number",
                             "t.json: /A: id: expected a string, got a number",
                             "t.json: /A: tag: expected a string, got a bool",
                             "t.json: /A: active: expected a bool, got a string",
                             "t.json: /A: position: expected an array of 3 numbers, got [2 elements]",
                             "t.json: /A: rotation: expected an array of 3 numbers, got a string",
                             "t.json: /A: scale: expected an array of 3 numbers, got [4 elements]",
                         }));
  const GameObject* a = r.scene->roots().at(0);
  // Each refused key leaves what an object has without it: the tag Untagged, active, at the
  // origin, scale 1.
  EXPECT_EQ(a->tag(), "Untagged");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->localPosition(), Vec3(0.0f));
  EXPECT_EQ(a->localScale(), Vec3(1.0f));
}

TEST_F(SceneLoaderTest, DataFaultFixtureLoadsWithItsFaultsLogged) {
  LogCapture cap;
  SceneLoadResult r = loadSceneFile(scenetest::fixturePath("datafaults.json"), "DataFaults");
  ASSERT_NE(r.scene, nullptr) << r.error();
  // For a file the faults begin with the path as it was passed in, where the texts above use the
  // label t.json.
  const std::string f = scenetest::fixturePath("datafaults.json") + ": ";
  // Faults in the object's own keys, its component fields, list elements and bindings are mixed in
  // one file here; each gets its line and none stops those after it.
  EXPECT_EQ(cap.lines(), (std::vector<std::string>{
                             f + "/A: position: expected an array of 3 numbers, got [2 elements]",
                             f + "/A: components[0].count: 2.5 is not an integer; rounded to 2",
                             f + "/A: components[0].target: no object with id 'missing' in this file",
                             f + "/A: components[0].buddy: 'b' (/B) has no TestThing component",
                             f + "/A: components[0].objects[2]: expected {\"ref\": id} or null, got a number",
                             f + "/A: components[0].onClick[0]: TestOther has no method 'Explode'; binding dropped",
                             f + "/B: components[0].value: expected an int, got a string",
                         }));
}

// ---- a good scene --------------------------------------------------------------------------------

TEST_F(SceneLoaderTest, BasicFixtureLoadsWithReferencesAndBindingsResolved) {
  LogCapture cap;
  SceneLoadResult r = loadSceneFile(scenetest::fixturePath("basic.json"), "Basic");
  ASSERT_NE(r.scene, nullptr) << r.error();
  // GoogleTest evaluates the streamed part only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(r.faults.empty()) << r.faults.front().line();
  EXPECT_TRUE(cap.lines().empty());
  const Scene& s = *r.scene;
  EXPECT_EQ(s.name(), "Basic");  // the caller's name, not the file's
  EXPECT_EQ(s.skybox, "day");
  EXPECT_FALSE(s.isLive());
  // Exactly the six paths looked up below, so nothing was built twice or added.
  EXPECT_EQ(s.objectCount(), 6u);

  GameObject* root = byPath(s, "/Root");
  GameObject* child = byPath(s, "/Root/Child");
  GameObject* late = byPath(s, "/Late");
  GameObject* sleeper = byPath(s, "/Sleeper");
  ASSERT_TRUE(root && child && late && sleeper && byPath(s, "/Root/Child/Leaf") && byPath(s, "/Sleeper/Dream"));
  EXPECT_EQ(root->fileId(), "root");
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(child->tag(), "Untagged");
  EXPECT_EQ(root->localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(root->localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(root->localScale(), Vec3(2.0f));
  // Child sits 1 ahead of Root: turned 90 degrees about Y and scaled 2, that is +2 on X.
  const Vec3 cp = child->position();
  // The 2 on X is added to Root's own position (1, 2, 3), which gives (3, 2, 3). Scaling or
  // turning in the wrong order, or leaving out the parent, would show here.
  EXPECT_NEAR(cp.x, 3.0f, 1e-4f);
  EXPECT_NEAR(cp.y, 2.0f, 1e-4f);
  EXPECT_NEAR(cp.z, 3.0f, 1e-4f);
  EXPECT_FALSE(sleeper->activeSelf());
  // activeSelf is the object's own switch and does not follow its parent: Dream is on inside a
  // Sleeper that is off. What the two give together is activeInHierarchy, checked in the
  // SceneManager test.
  EXPECT_TRUE(byPath(s, "/Sleeper/Dream")->activeSelf());

  const auto* t = root->getComponent<TestThing>();
  const auto* ct = child->getComponent<TestThing>();
  const auto* lt = late->getComponent<TestThing>();
  ASSERT_TRUE(t && ct && lt);
  EXPECT_EQ(t->count, 3);
  EXPECT_EQ(t->speed, 1.5f);
  EXPECT_TRUE(t->flag);
  EXPECT_EQ(t->label, "hello");
  EXPECT_EQ(t->level(), 4);
  // The level is counted each time it is written, so this shows that the loader sets the field
  // once and not again in a later pass.
  EXPECT_EQ(t->levelWrites, 1);
  EXPECT_EQ(t->offset, Vec2(1, 2));
  EXPECT_EQ(t->point, Vec3(1, 2, 3));
  EXPECT_EQ(t->colour, Vec4(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(t->target, late);  // a forward reference
  EXPECT_EQ(t->buddy, ct);
  EXPECT_EQ(t->objects, (std::vector<GameObject*>{child, root}));
  // The casts only match the element type of the list, which holds non-const pointers; the
  // addresses are compared and nothing is written through them.
  EXPECT_EQ(t->things, (std::vector<TestThing*>{const_cast<TestThing*>(ct), const_cast<TestThing*>(lt)}));
  EXPECT_EQ(t->weights, (std::vector<float>{0.5f, 2.0f}));
  EXPECT_EQ(t->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(t->clips.size(), 2u);
  EXPECT_EQ(t->clips[0].name, "Open");
  EXPECT_EQ(t->clips[0].length, 1.5f);
  EXPECT_EQ(t->clips[1].length, 1.0f);
  EXPECT_FALSE(lt->enabled());
  EXPECT_EQ(late->getComponent<TestOther>()->value, 4);

  ASSERT_EQ(t->onClick.size(), 4u);
  EXPECT_EQ(t->onClick[0].target, child);
  EXPECT_EQ(t->onClick[0].component, "TestThing");
  EXPECT_EQ(t->onClick[0].method, "SetCount");
  // std::get throws when the variant holds another type, so these lines check the kind of the
  // argument along with its value.
  EXPECT_EQ(std::get<int>(t->onClick[0].arg), 7);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(t->onClick[1].arg));
  EXPECT_EQ(std::get<GameObject*>(t->onClick[2].arg), root);
  EXPECT_EQ(std::get<GameObject*>(t->onClick[3].arg), late);
  // Nothing has woken: the scene is not live.
  EXPECT_EQ(t->awakes, 0);
  // Loading only fills in fields. Awake and enable calls come when the SceneManager makes the
  // scene live, which is what separates this test from the one near the end.
  EXPECT_EQ(t->enables, 0);
}

// First points to an object two levels down in a later branch and to the last one in the file.
// Neither exists when First is read, so references have to be resolved after the objects are
// built. Comparing with what byPath finds shows that they lead to the scene's own objects and not
// to copies.
TEST_F(SceneLoaderTest, ReferencesPointForwardAndDeepIntoTheHierarchy) {
  SceneLoadResult r = loadSceneJson(R"({"objects": [
      {"name": "First", "components": [{"type": "TestThing", "things": [{"ref": "deep"}], "target": {"ref": "last"}}]},
      {"name": "Mid", "children": [{"name": "Deep", "id": "deep", "components": [{"type": "TestThing"}]}]},
      {"name": "Last", "id": "last"}]})",
                                    "t.json", "T");
  ASSERT_NE(r.scene, nullptr) << r.error();
  EXPECT_TRUE(r.faults.empty());
  const auto* t = byPath(*r.scene, "/First")->getComponent<TestThing>();
  ASSERT_EQ(t->things.size(), 1u);
  EXPECT_EQ(t->things[0], byPath(*r.scene, "/Mid/Deep")->getComponent<TestThing>());
  EXPECT_EQ(t->target, byPath(*r.scene, "/Last"));
}

// ---- read while building, or read whole -------------------------------------------------------
// A scene whose objects put "children" last is built while it is read; any other text is read
// whole first. Both must give the same objects, fields and faults, in the same order. The
// picture is what the whole read of the same text builds into an empty scene.

// Every object in walk order with its keys' values and its components as the runner prints them.
std::vector<std::string> picture(const Scene& s) {
  // One line of text for each object, so that comparing two vectors checks the walk order as well,
  // and a failure prints the object that differs.
  std::vector<std::string> out;
  s.forEach([&](GameObject& o) {
    const Vec3 p = o.localPosition(), e = o.localEulerAngles(), k = o.localScale();
    std::string line = o.path() + " id=" + o.fileId() + " tag=" + o.tag() + " active=" +
                       std::to_string(o.activeSelf()) + " at=" + std::to_string(p.x) + "," + std::to_string(p.y) +
                       "," + std::to_string(p.z) + " turn=" + std::to_string(e.y) + " scale=" + std::to_string(k.x);
    // Components are appended in the order they sit on the object, so a changed order counts as a
    // difference even when the fields agree.
    for (const auto& c : o.components()) line += " " + componentToJson(*c).dump();
    out.push_back(line);
  });
  return out;
}

// Unlike fatalLines, this keeps data faults too: both ways of reading must agree on each fault and
// on their order.
std::vector<std::string> lines(const std::vector<SceneFault>& faults) {
  std::vector<std::string> out;
  for (const SceneFault& f : faults) out.push_back(f.line());
  return out;
}

struct ReadCase {
  const char* name;
  std::string json;
};

const std::string kThing =
    R"({"type": "TestThing", "count": 2.0, "speed": 3.5e38, "flag": 1, "point": [1, -0, 2.5],
        "buddy": {"ref": "b"}, "target": {"ref": "nobody"}, "weights": [0.5, "x", -0.0],
        "onClick": [{"target": "b", "component": "TestThing", "method": "SetCount", "arg": 3}],
        "names": ["a\u00e9\n", 4], "clips": [{"name": "Open", "length": 1.5}]})";

// Top is level 1 and the innermost N is level depth + 1. With kMaxSceneDepth + 2 that is 131
// levels against a limit of 128, so the limit is passed well before the innermost object. Top has
// a component and puts "children" last, the form that is built while it is read.
std::string deepScene(int depth) {
  std::string s = R"({"objects": [{"name": "Top", "components": [{"type": "TestOther"}], "children": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}]}";
}

// The cases aim at places where building early could go wrong: a key repeated after its first
// value was used, scene keys that follow the objects, and a syntax error after good objects have
// been built, as in FaultAtTheEnd. The value of 200000 nested brackets would use up the stack of a
// reader that recursed once for each without a limit.
const ReadCase kReadCases[] = {
    {"ChildrenLast",
     R"({"name": "S", "skybox": "dusk", "bogus": 1, "objects": [
          {"id": "a", "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [)" + kThing +
         R"(, {"type": "TestOther", "nope": 1}], "children": [
             {"id": "b", "name": "B", "tag": "car", "active": false, "components": [{"type": "TestThing", "buddy": {"ref": "a"}}]},
             5, [1, {"name": "Hidden"}], {"name": "C", "extra": true, "children": []}]},
          {"name": "D", "children": 7}, {"id": "a", "name": "Again"}, "loose"]})"},
    {"ChildrenBeforeComponents",
     R"({"objects": [{"id": "a", "name": "A", "children": [{"id": "b", "name": "B"}], "components": [)" + kThing +
         R"(]}]})"},
    {"SceneKeysAfterObjects", R"({"objects": [{"id": "b", "name": "B", "components": [)" + kThing +
                                  R"(]}], "skybox": 3, "name": "Late"})"},
    {"RepeatedKeys", R"({"objects": [{"name": "First", "id": "b", "name": "Second", "children": [{"name": "X"}],
                         "children": [{"name": "Y"}]}], "objects": [{"id": "b", "name": "Z"}]})"},
    {"RepeatedKeysBeforeChildren",
     R"({"objects": [{"name": "First", "tag": "t1", "id": "b", "tag": "t2", "name": "Second", "children": [{"name": "X"}]}]})"},
    {"ChildrenNotAList", R"({"objects": [{"name": "A", "children": {"name": "B"}}, {"name": "C", "children": null}]})"},
    {"NestedTooDeep", deepScene(kMaxSceneDepth + 2)},
    {"FaultAtTheEnd", R"({"objects": [{"name": "A", "components": [{"type": "TestOther"}]}]} x)"},
    {"NumberBeyondADouble", R"({"objects": [{"name": "A", "components": [{"type": "TestThing", "speed": 1e400}]}]})"},
    {"FaultInTheMiddle", R"({"objects": [{"name": "A"}, {"name": "B", "position": [1, 2,]}]})"},
    {"NoObjects", R"({"name": "S", "skybox": "day"})"},
    {"ObjectsNotAList", R"({"objects": {"name": "A"}})"},
    {"TopLevelNotAnObject", R"([{"name": "A"}])"},
    {"DeeplyNestedValue", R"({"objects": [{"name": "A", "components": [{"type": "TestThing", "weights": )" +
                              std::string(200000, '[') + std::string(200000, ']') + R"(, "count": 1}]}]})"},
    {"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}], "children": [{"name": "B"}]}]})"},
};

class StreamedRead : public ::testing::TestWithParam<ReadCase> {
 protected:
  void SetUp() override { scenetest::registerSceneTestTypes(); }
};

TEST_P(StreamedRead, BuildsWhatTheWholeReadBuilds) {
  const ReadCase& c = GetParam();
  LogCapture quiet;
  const SceneLoadResult streamed = loadSceneJson(c.json, "t.json", "T", false);
  // Takes the same name and file label as the streamed load, because the label begins each fault
  // line and the lines are compared as text.
  Scene whole("T", "t.json");
  const std::vector<SceneFault> wholeFaults = loadSceneJsonInto(whole, c.json, "t.json", false);
  EXPECT_EQ(lines(streamed.faults), lines(wholeFaults));
  // loadSceneJsonInto fills a scene that the caller owns, so it has no null scene to signal
  // failure with; a fatal fault in its list stands for that.
  const bool fatal = std::any_of(wholeFaults.begin(), wholeFaults.end(), [](const SceneFault& f) { return f.fatal; });
  // The streamed load must give a scene exactly when the whole read has no fatal fault. The
  // pictures are compared only then, since after a fatal fault there is no streamed scene to
  // print.
  ASSERT_EQ(streamed.scene != nullptr, !fatal) << streamed.error();
  if (streamed.scene) {
    EXPECT_EQ(picture(*streamed.scene), picture(whole));
    EXPECT_EQ(streamed.scene->skybox, whole.skybox);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, StreamedRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's own scenes are written so that they can be built while read (children last), and
// so read they build what a whole read builds.
TEST_F(SceneLoaderTest, TheShippedScenesAreBuiltAsTheyAreRead) {
  namespace fs = std::filesystem;
  int scenes = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(NEXTSTOP_BUILD_DIR) / "assets" / "scenes")) {
    std::string text;
    ASSERT_TRUE(readSceneText(entry.path().string(), text));
    SCOPED_TRACE(entry.path().filename().string());
    // The ordered variant keeps keys as they stand in the file. Plain nlohmann::json sorts them,
    // and which key came last would be lost.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
    // A std::function taken by reference, because the lambda calls itself for each child and a
    // lambda held in `auto` cannot name itself.
    std::function<void(const nlohmann::ordered_json&)> childrenLast = [&](const nlohmann::ordered_json& o) {
      if (!o.contains("children")) return;
      // The last key of the object. Stepping back from end() is valid here because the object is
      // known to hold "children". The failure message gives the object's name, or ? when it has
      // none.
      EXPECT_EQ(std::prev(o.end()).key(), "children") << o.value("name", "?");
      for (const auto& c : o["children"]) childrenLast(c);
    };
    // The same rule at the top level: the scene's own keys have to come before the objects for the
    // file to be built as it is read.
    EXPECT_EQ(std::prev(doc.end()).key(), "objects");
    for (const auto& o : doc["objects"]) childrenLast(o);

    LogCapture quiet;
    const SceneLoadResult streamed = loadSceneJson(text, "f", "F", false);
    ASSERT_TRUE(streamed.scene) << streamed.error();
    // As in StreamedRead, the name and label repeat those of the first load so that the fault
    // lines can match.
    Scene whole("F", "f");
    const std::vector<SceneFault> wholeFaults = loadSceneJsonInto(whole, text, "f", false);
    EXPECT_EQ(lines(streamed.faults), lines(wholeFaults));
    EXPECT_EQ(picture(*streamed.scene), picture(whole));
    ++scenes;
  }
  // A lower bound, so that the loop cannot pass by finding a folder with few or no scenes in it.
  // Adding scenes does not break it, but going below eight does.
  EXPECT_GE(scenes, 8);
}

// A file that cannot be read takes the same way out as a form fault: no scene, and one message
// that starts with the path.
TEST_F(SceneLoaderTest, MissingFileFailsWithOneMessage) {
  SceneLoadResult r = loadSceneFile("/nonexistent/x.json", "X");
  EXPECT_EQ(r.scene, nullptr);
  EXPECT_EQ(r.error(), "/nonexistent/x.json: cannot read the file");
}

// ---- through the SceneManager ---------------------------------------------------------------------

class SceneFilesTest : public SceneLoaderTest {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    // This override hides the base version, so it has to call it, or the component types would not
    // be registered.
    SceneLoaderTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Names of parameterised tests contain slashes, which would turn into nested folders.
    // Table/BuildSettingsFile-LoadsOrSaysWhy/Good becomes
    // Table_BuildSettingsFile-LoadsOrSaysWhy_Good.
    std::replace(name.begin(), name.end(), '/', '_');
    // The pid keeps runs of the suite from other build trees apart.
    dir = std::filesystem::temp_directory_path() / ("nextstop-scenes-" + std::to_string(getpid()) + "-" + name);
    // Clears what a run that was stopped early may have left under the same name; remove_all does
    // not mind a missing folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
  }
  // GoogleTest calls this after a failed ASSERT too, so the folder goes away whatever the outcome.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // when this returns. `rel` is taken from `dir`, and its folder must already exist.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

TEST_F(SceneFilesTest, LoadedSceneBecomesLiveThroughTheSceneManager) {
  // Broken is valid as a name in the build list; its fault lies in the scene file and shows up
  // only when that scene is loaded. So installing succeeds with it present.
  write("build.json", R"({"scenes": ["Basic", "Broken"], "settings": {"storeUrl": "https://x/y",
        "privacyPolicyUrl": "https://x/p", "advertManagerTag": "AdManager"}})");
  std::filesystem::copy_file(scenetest::fixturePath("basic.json"), dir / "scenes/Basic.json");
  write("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");

  Engine e;
  std::string error;
  BuildSettings settings;
  ASSERT_TRUE(installSceneFiles(e.scenes(), dir.string(), error, &settings)) << error;
  EXPECT_EQ(settings.storeUrl, "https://x/y");
  EXPECT_EQ(settings.advertManagerTag, "AdManager");
  ASSERT_EQ(e.scenes().build().size(), 2u);
  // The build file lists bare names; each one becomes scenes/NAME.json under the installed folder.
  EXPECT_EQ(e.scenes().build()[1].path, (dir / "scenes/Broken.json").string());

  // The scene is live as soon as this returns. The awake and enable counts below are read before
  // any frame has run.
  ASSERT_TRUE(e.scenes().loadSceneNow("Basic", error)) << error;
  Scene* s = e.scenes().activeScene();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name(), "Basic");
  auto* root = e.scenes().findByPath("/Root");
  auto* t = root->getComponent<TestThing>();
  auto* lt = e.scenes().findByPath("#late")->getComponent<TestThing>();
  auto* st = e.scenes().findByPath("/Sleeper")->getComponent<TestThing>();
  EXPECT_TRUE(root->activeInHierarchy());
  EXPECT_EQ(t->awakes, 1);
  EXPECT_EQ(t->enables, 1);
  EXPECT_EQ(lt->awakes, 1);  // disabled: awake but not enabled
  EXPECT_EQ(lt->enables, 0);
  EXPECT_EQ(st->awakes, 0);  // inactive object: asleep
  EXPECT_FALSE(e.scenes().findByPath("/Sleeper/Dream")->activeInHierarchy());
  // Starts wait for the first frame, unlike awakes. The disabled component on Late has been woken
  // but still gets no start.
  e.frame(1.0 / 60);
  EXPECT_EQ(t->starts, 1);
  EXPECT_EQ(lt->starts, 0);

  // The bindings call what they name.
  for (const Binding& b : t->onClick) {
    // A binding stores names, not pointers to code: the component is looked up on the target
    // object and the method in the global registry, and then the two are brought together by
    // invoke.
    Component* target = b.target->getComponent(b.component);
    const MethodInfo* m = Registry::global().find(b.component)->method(b.method);
    MethodArg arg;
    // Hands over whichever alternative the binding holds, the monostate of a binding without an
    // argument included.
    std::visit([&](const auto& v) { arg = v; }, b.arg);
    EXPECT_TRUE(m->invoke(*target, arg)) << b.method;
  }
  auto* ct = e.scenes().findByPath("/Root/Child")->getComponent<TestThing>();
  EXPECT_EQ(ct->count, 7);
  EXPECT_EQ(ct->target, root);
  // The binding's argument was the object Late, but what arrives is the TestThing on it: invoke
  // turns an object into the component that the method takes.
  EXPECT_EQ(ct->buddy, lt);
  EXPECT_EQ(lt->pings, 1);

  // A scene that fails leaves the live one in place and says why, once.
  LogCapture cap;
  EXPECT_FALSE(e.scenes().loadSceneNow("Broken", error));
  EXPECT_EQ(error, (dir / "scenes/Broken.json").string() + ": /A: components[0].type: unknown component type 'Nope'");
  EXPECT_TRUE(cap.lines().empty());
  // The same pointer as before, so the old scene was kept and not loaded anew.
  EXPECT_EQ(e.scenes().activeScene(), s);
}

struct BuildCase {
  const char* name;
  const char* json;  // nullptr: no build.json at all
  std::string error;  // after "DIR/build.json: "; empty when it loads
};

// Each fault is placed by its key or index within the file. In NotJson the text has 12 characters,
// so its end is found at column 13. An unknown key fails the load instead of being passed over,
// which catches storeURL written for storeUrl.
const BuildCase kBuildCases[] = {
    {"Good", R"({"scenes": ["Boot", "Home"]})", ""},
    {"Missing", nullptr, "cannot read the file"},
    {"NotJson", R"({"scenes": [)",
     "not valid JSON at line 1, column 13: syntax error while parsing value - unexpected end of input; expected "
     "'[', '{', or a literal"},
    {"NoScenes", R"({"settings": {}})", "no \"scenes\" array"},
    {"SceneNotString", R"({"scenes": ["Boot", 3]})", "scenes[1]: expected a scene name"},
    {"SceneTwice", R"({"scenes": ["Boot", "Home", "Boot"]})", "scenes[2]: 'Boot' is listed twice"},
    {"UnknownSetting", R"({"scenes": [], "settings": {"storeURL": "x"}})", "settings.storeURL: unknown setting"},
    {"SettingNotString", R"({"scenes": [], "settings": {"storeUrl": 1}})", "settings.storeUrl: expected a string"},
    {"UnknownKey", R"({"scenes": [], "levels": 3})", "levels: unknown key"},
};

class BuildSettingsFile : public SceneFilesTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BuildSettingsFile, LoadsOrSaysWhy) {
  const BuildCase& c = GetParam();
  // A null json leaves the folder without a build.json, which is the Missing case; an empty string
  // would instead write an empty file.
  if (c.json) write("build.json", c.json);
  BuildSettings out;
  std::string error;
  const std::string path = (dir / "build.json").string();
  // An empty expected error stands for success, so the return value and the message are checked
  // against the same column and cannot disagree.
  EXPECT_EQ(loadBuildSettings(path, out, error), c.error.empty());
  EXPECT_EQ(error, c.error.empty() ? "" : path + ": " + c.error);
  if (c.error.empty()) {
    // Good is the one case that loads, so its scenes are written out here. Another loading case
    // with a different list would need an expectation of its own.
    EXPECT_EQ(out.scenes, (std::vector<std::string>{"Boot", "Home"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BuildSettingsFile, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
