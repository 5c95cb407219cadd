/*
 * Checks that the global registry lists the expected fields for each physics type in a table, and
 * that a capsule with a bad direction is reported once and handled as upright. The first test
 * needs no scene; the second steps the fixture's live one.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

struct TypeFields {
  const char* type;
  std::vector<std::string> fields;
};

// Derived colliders must carry the base fields, or scene data for them fails to load.
const TypeFields kTypes[] = {
    {"Collider", {"isTrigger", "center"}},
    {"BoxCollider", {"isTrigger", "center", "size"}},
    {"SphereCollider", {"isTrigger", "center", "radius"}},
    {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
    {"Rigidbody", {"isKinematic", "useGravity", "mass", "velocity"}},
};

TEST(PhysicsRegistry, EveryTypeListsItsFields) {
  for (const TypeFields& t : kTypes) {
    const TypeInfo* info = Registry::global().find(t.type);
    ASSERT_NE(info, nullptr) << t.type;
    std::vector<std::string> names;
    for (const FieldInfo& f : info->fields) names.push_back(f.name);
    // Vectors compare element by element, so a different field order fails too.
    EXPECT_EQ(names, t.fields) << t.type;
  }
}

TEST_F(PhysicsTest, CapsuleDirectionOutOfRangeIsLoggedOnceAndTakenAsY) {
  LogCapture log;
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  // With radius 0.5 and length 2, an upright pole reaches x = -1.3, short of the trigger's face at
  // -1; lying along X it would reach -0.8.
  GameObject* pole = object("Pole", Vec3(-1.8f, 0, 0));
  addBody(pole, Body::Kinematic);
  auto* cap = pole->addComponent<CapsuleCollider>();
  cap->direction = 7;
  step(3);
  EXPECT_EQ(log.count("CapsuleCollider.direction"), 1);
  EXPECT_TRUE(log.contains("Physics: /Pole: CapsuleCollider.direction: 7"));
  EXPECT_EQ(rec(trigger).trace, "") << "lying along X it would reach the trigger";
}

}  // namespace
}  // namespace physics_test
