/*
 * Tests how component fields are written as scene JSON. Values come from a fixture scene or from
 * objects built in code, and componentToJson and fieldToJson turn them into JSON that is compared
 * with the expected form. One test feeds the written JSON to the loader again, so writer and
 * loader have to agree. A scene can only be built after SetUp has registered the test types.
 */
#include "engine/scene/FieldJson.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneTestTypes.h"

using namespace engine;
using nlohmann::json;
using scenetest::TestThing;

namespace {

class FieldJsonTest : public ::testing::Test {
 protected:
  void SetUp() override { scenetest::registerSceneTestTypes(); }
};

TEST_F(FieldJsonTest, ComponentIsWrittenInTheSceneFileForms) {
  SceneLoadResult r = loadSceneFile(scenetest::fixturePath("basic.json"), "Basic", false);
  ASSERT_NE(r.scene, nullptr) << r.error();
  const auto* t = r.scene->roots()[0]->getComponent<TestThing>();
  // A reference carries the id and the path, and one to a component adds the type name. The
  // SetBuddy argument has no "component" because a binding holds it as an object. Key order and 1
  // against 1.0 make no difference to json equality.
  const json expected = json::parse(R"({
    "type": "TestThing", "enabled": true,
    "count": 3, "speed": 1.5, "flag": true, "label": "hello", "level": 4,
    "offset": [1, 2], "point": [1, 2, 3], "colour": [0.25, 0.5, 0.75, 1],
    "target": {"ref": "late", "path": "/Late"},
    "buddy": {"ref": "child", "component": "TestThing", "path": "/Root/Child"},
    "objects": [{"ref": "child", "path": "/Root/Child"}, {"ref": "root", "path": "/Root"}],
    "things": [{"ref": "child", "component": "TestThing", "path": "/Root/Child"},
               {"ref": "late", "component": "TestThing", "path": "/Late"}],
    "weights": [0.5, 2], "names": ["a", "b"],
    "onClick": [
      {"target": "child", "path": "/Root/Child", "component": "TestThing", "method": "SetCount", "arg": 7},
      {"target": "late", "path": "/Late", "component": "TestThing", "method": "Ping"},
      {"target": "child", "path": "/Root/Child", "component": "TestThing", "method": "SetTarget",
       "arg": {"ref": "root", "path": "/Root"}},
      {"target": "child", "path": "/Root/Child", "component": "TestThing", "method": "SetBuddy",
       "arg": {"ref": "late", "path": "/Late"}}],
    "clips": [{"name": "Open", "length": 1.5}, {"name": "Close", "length": 1}]
  })");
  EXPECT_EQ(componentToJson(*t), expected) << componentToJson(*t).dump(1);
}

TEST_F(FieldJsonTest, WrittenComponentsLoadBackUnchanged) {
  json doc;
  {
    std::string text;
    ASSERT_TRUE(readSceneText(scenetest::fixturePath("basic.json"), text));
    doc = json::parse(text);
  }
  SceneLoadResult first = loadSceneJson(doc.dump(), "basic.json", "Basic", false);
  ASSERT_NE(first.scene, nullptr);
  const json written = componentToJson(*first.scene->roots()[0]->getComponent<TestThing>());
  // Only this component is replaced. The rest of the document stays, so the ids child, late and
  // root in the written references can still be resolved.
  doc["objects"][0]["components"][0] = written;
  SceneLoadResult second = loadSceneJson(doc.dump(), "basic.json", "Basic", false);
  ASSERT_NE(second.scene, nullptr) << second.error();
  EXPECT_TRUE(second.faults.empty()) << second.faults.front().line();
  EXPECT_EQ(componentToJson(*second.scene->roots()[0]->getComponent<TestThing>()), written);
}

TEST_F(FieldJsonTest, EmptyAndRunTimeReferences) {
  Scene s("S");
  GameObject* made = s.createObject("Made");  // no file id
  GameObject* kid = s.createObject("Kid", made);
  auto* t = kid->addComponent<TestThing>();
  // An object without a file id is written by its instance id after a '#'. A component reference
  // uses the same value, since it names the owning object.
  const std::string hash = "#" + std::to_string(kid->instanceId());
  EXPECT_EQ(fieldToJson(FieldValue(static_cast<GameObject*>(nullptr))), json(nullptr));
  EXPECT_EQ(fieldToJson(FieldValue(static_cast<Component*>(nullptr))), json(nullptr));
  EXPECT_EQ(fieldToJson(FieldValue(kid)), (json{{"ref", hash}, {"path", "/Made/Kid"}}));
  EXPECT_EQ(fieldToJson(FieldValue(static_cast<Component*>(t))),
            (json{{"ref", hash}, {"component", "TestThing"}, {"path", "/Made/Kid"}}));
  // The null entry keeps its place in the list. Comparing dumped text works because json prints
  // object keys in sorted order, path before ref.
  EXPECT_EQ(fieldToJson(FieldValue(std::vector<GameObject*>{nullptr, made})).dump(),
            R"([null,{"path":"/Made","ref":"#)" + std::to_string(made->instanceId()) + R"("}])");
  EXPECT_EQ(fieldToJson(FieldValue()), json(nullptr));
}

TEST_F(FieldJsonTest, FloatsAreWrittenShortest) {
  // 0.1f widened to double would print as 0.10000000149011612, so the writer has to find the
  // shortest decimal that still names the float.
  EXPECT_EQ(fieldToJson(FieldValue(0.1f)).dump(), "0.1");
  EXPECT_EQ(fieldToJson(FieldValue(Vec3(0.1f, -2.5f, 1e-7f))).dump(), "[0.1,-2.5,1e-07]");
  EXPECT_EQ(fieldToJson(FieldValue(std::vector<float>{0.3f})).dump(), "[0.3]");
}

}  // namespace
