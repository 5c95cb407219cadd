// levelgen's builders as the tests link them: every component written is checked against the
// game's registry at once, and the gameplay builder refuses a start the train cannot use (the
// content reader takes any start node; only the track tells whether it is one).
#include <gtest/gtest.h>

#include <stdexcept>

#include "Content.h"
#include "GamePlayScene.h"
#include "SceneJson.h"

namespace {

using levelgen::component;
using levelgen::Json;
using levelgen::Obj;

// The expected texts start with "object 'car'", the first name given to Obj below; the component
// itself carries only its type and fields.
TEST(LevelgenBuilders, AComponentIsCheckedAgainstTheRegistryAsItIsWritten) {
  struct Case {
    const char* name;
    Json component;
    const char* error;  // empty: accepted
  };
  // Builds a component with one field set and nothing refused yet. The case table stands outside
  // the try below, so a throw from here would end the test before any case ran; the check has to
  // come from Obj::add.
  auto with = [](const char* type, const char* key, Json value) {
    Json c = component(type);
    c[key] = std::move(value);
    return c;
  };
  const Case cases[] = {
      {"known fields", with("WayPath", "speed", 2.5), ""},
      {"a reference", with("WayPath", "path", levelgen::ref("p")), ""},
      {"misspelt field", with("WayPath", "sped", 2.5), "object 'car': WayPath has no field 'sped'"},
      {"unknown type", component("WayPaths"), "object 'car': unknown component type 'WayPaths'"},
      {"wrong kind", with("WayPath", "currentNodeIndex", 1.5),
       "object 'car': WayPath.currentNodeIndex: expected int, got 1.5"},
      {"text for a reference", with("WayPath", "path", "p"),
       "object 'car': WayPath.path: expected component reference, got \"p\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Obj o("car", "Car");
    // An empty error marks a case that must pass, so it never reaches the try below.
    if (*c.error == '\0') {
      EXPECT_NO_THROW(o.add(c.component));
      continue;
    }
    try {
      o.add(c.component);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(LevelgenBuilders, TheGamePlayBuilderRefusesAStartTheTrainCannotUse) {
  // The shipped content must build first, or a refusal below could stem from something other than
  // the start node.
  const levelgen::Content shipped = levelgen::loadContent(std::string(NEXTSTOP_SOURCE_DIR) + "/content/gameplay");
  EXPECT_NO_THROW(levelgen::buildGamePlayScene(shipped));
  struct Case {
    int startNode;
    const char* error;
  };
  for (const Case c : {Case{9999, "layouts.json: layouts[0]: start node 9999 is not on Path1"},
                       Case{1, "layouts.json: layouts[0]: the track behind node 1 of Path1 is not a level straight "
                               "as long as the longest train"}}) {
    // A fresh copy per case, so the faults do not add up. The node is changed in memory after
    // loadContent, so the refusal comes from the builder: Path1 has no node 9999, and node 1 lacks
    // the straight behind it.
    levelgen::Content broken = shipped;
    broken.layouts[0].startNode = c.startNode;
    try {
      levelgen::buildGamePlayScene(broken);
      ADD_FAILURE() << c.startNode << " accepted";
    } catch (const levelgen::ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

}  // namespace
