/*
 * Both types describe themselves in a static reflect(), which pairs a string with a member
 * pointer, so a scene file can name fields and methods as text. registerSceneTestTypes() puts them
 * in the global registry under the names the files must use, and fixturePath() builds the path of
 * such a file. The plain counters record how often the lifecycle callbacks, Ping() and the level
 * setter ran, so a test can check calls as well as loaded values.
 */
#pragma once
// Components for scene-file tests: TestThing has a field of every kind and a method of every
// argument kind; TestOther is a second type to refer to. The fixtures in
// tests/fixtures/scenes/ use both; call registerSceneTestTypes() before loading them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace scenetest {

struct TestThing : engine::Component {
  int count = 0;
  float speed = 0.0f;  // world units per [s]
  bool flag = false;
  std::string label;
  engine::Vec2 offset{0.0f};
  engine::Vec3 point{0.0f};
  engine::Vec4 colour{0.0f};
  engine::GameObject* target = nullptr;
  TestThing* buddy = nullptr;
  std::vector<engine::GameObject*> objects;
  std::vector<TestThing*> things;
  std::vector<float> weights;
  std::vector<std::string> names;
  std::vector<engine::Binding> onClick;
  std::vector<engine::AnimClip> clips;

  int level() const { return level_; }
  // Counts the write even when the value stays the same: setLevel(5) twice leaves level 5 and
  // levelWrites 2. That tells a write through the setter from a direct store.
  void setLevel(int l) { level_ = l; ++levelWrites; }

  int awakes = 0;
  int enables = 0;
  int starts = 0;
  int pings = 0;
  int levelWrites = 0;
  void awake() override { ++awakes; }
  void onEnable() override { ++enables; }
  void start() override { ++starts; }

  void Ping() { ++pings; }
  void SetCount(int c) { count = c; }
  void SetSpeed(float s) { speed = s; }
  void SetFlag(bool f) { flag = f; }
  void SetLabel(std::string l) { label = std::move(l); }
  void SetTarget(engine::GameObject* o) { target = o; }
  void SetBuddy(TestThing* b) { buddy = b; }

  // The strings are what scene files and bindings refer to, so renaming a member leaves them valid
  // while changing a string does not. level is a property because level_ is private and its writes
  // must pass through setLevel(). The counters are left out and are read directly from C++.
  static void reflect(engine::TypeBuilder<TestThing>& t) {
    t.field("count", &TestThing::count)
        .field("speed", &TestThing::speed)
        .field("flag", &TestThing::flag)
        .field("label", &TestThing::label)
        .field("offset", &TestThing::offset)
        .field("point", &TestThing::point)
        .field("colour", &TestThing::colour)
        .field("target", &TestThing::target)
        .field("buddy", &TestThing::buddy)
        .field("objects", &TestThing::objects)
        .field("things", &TestThing::things)
        .field("weights", &TestThing::weights)
        .field("names", &TestThing::names)
        .field("onClick", &TestThing::onClick)
        .field("clips", &TestThing::clips)
        .property("level", &TestThing::level, &TestThing::setLevel)
        .method("Ping", &TestThing::Ping)
        .method("SetCount", &TestThing::SetCount)
        .method("SetSpeed", &TestThing::SetSpeed)
        .method("SetFlag", &TestThing::SetFlag)
        .method("SetLabel", &TestThing::SetLabel)
        .method("SetTarget", &TestThing::SetTarget)
        .method("SetBuddy", &TestThing::SetBuddy);
  }

 private:
  int level_ = 0;
};

struct TestOther : engine::Component {
  int value = 0;
  static void reflect(engine::TypeBuilder<TestOther>& t) { t.field("value", &TestOther::value); }
};

inline void registerSceneTestTypes() {
  engine::Registry::global().add<TestThing>("TestThing");
  engine::Registry::global().add<TestOther>("TestOther");
}

// The name is appended unchanged, extension included.
inline std::string fixturePath(const std::string& name) { return std::string(NEXTSTOP_FIXTURES) + "/scenes/" + name; }

}  // namespace scenetest
