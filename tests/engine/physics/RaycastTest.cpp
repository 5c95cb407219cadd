/*
 * Casts rays along Z into a live scene of small boxes and checks which object is hit, how far off
 * and with which normal. The table-driven rays need the fixture's scene loaded first, then their
 * three boxes built and stepped once. The later tests change the world between rays: by
 * deactivating or destroying a box, which must show at once, or by moving it directly or through
 * its parents, which must show after the next step. Distances are to the face, so a box of edge 1
 * at z = 5 is hit at 4.5.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  // In world units, whatever the length of direction.
  float maxDistance;
  const char* expected;  // object name, or "" for no hit
  // Compared only on a hit. With direction (0, 0, 7) and a face at z = 4.5 it is still 4.5, not
  // 4.5 / 7.
  float distance;
  Vec3 normal;
};

// Along +Z from the origin: a trigger at z = 2, a solid box at z = 5, a falling-free body at
// z = 10 (edges 1).
const RayCase kRays[] = {
    {"NearestSolidSkippingTheTrigger", Vec3(0), Vec3(0, 0, 1), 100, "Near", 4.5f, Vec3(0, 0, -1)},
    {"LengthOfDirectionDoesNotMatter", Vec3(0), Vec3(0, 0, 7), 100, "Near", 4.5f, Vec3(0, 0, -1)},
    {"TooShort", Vec3(0), Vec3(0, 0, 1), 4.4f, "", 0, Vec3(0)},
    {"FromBetweenHitsTheBody", Vec3(0, 0, 7), Vec3(0, 0, 1), 100, "Body", 2.5f, Vec3(0, 0, -1)},
    {"FromBehindHitsTheBackFace", Vec3(0, 0, 20), Vec3(0, 0, -1), 100, "Body", 9.5f, Vec3(0, 0, 1)},
    {"OnlyTheTriggerInTheWay", Vec3(0, 0, 2.5f), Vec3(0, 0, -1), 100, "", 0, Vec3(0)},
    {"AwayFromEverything", Vec3(0), Vec3(0, 0, -1), 100, "", 0, Vec3(0)},
    {"ZeroDirection", Vec3(0), Vec3(0), 100, "", 0, Vec3(0)},
    {"NegativeDistance", Vec3(0), Vec3(0, 0, 1), -1, "", 0, Vec3(0)},
    {"InfiniteDistance", Vec3(0), Vec3(0, 0, 1), std::numeric_limits<float>::infinity(), "Near", 4.5f,
     Vec3(0, 0, -1)},
};

class Raycast : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
 protected:
  void SetUp() override {
    // Must come first: it loads the scene in which box() creates its objects.
    PhysicsTest::SetUp();
    // Its front face is at z = 1.5, ahead of Near's at 4.5, so a ray from the origin that counted
    // triggers would stop here.
    box("Trigger", Vec3(0, 0, 2), Vec3(1), true, Body::None);
    box("Near", Vec3(0, 0, 5), Vec3(1), false, Body::None);
    box("Body", Vec3(0, 0, 10), Vec3(1), false, Body::Kinematic);
    step();
  }
};

TEST_P(Raycast, HitsTheNearestSolid) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool got = engine.physics().raycast(c.origin, c.direction, c.maxDistance, hit);
  ASSERT_EQ(got, std::string(c.expected) != "");
  // A hit of its own, so that nothing left by the first call can satisfy the comparison at the
  // end.
  RaycastHit viaEngine;
  EXPECT_EQ(Physics::raycast(c.origin, c.direction, c.maxDistance, viaEngine), got);
  // Also keeps the zero direction away from normalize below, which would divide by zero.
  if (!got) return;
  ASSERT_NE(hit.gameObject, nullptr);
  EXPECT_EQ(hit.gameObject->name(), c.expected);
  EXPECT_EQ(hit.collider, hit.gameObject->getComponent<Collider>());
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
  EXPECT_EQ(viaEngine.gameObject, hit.gameObject);
}

// The row's name becomes part of the test's name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Physics, Raycast, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaycastSkipsCollidersThatLeftTheWorld) {
  GameObject* near = box("Near", Vec3(0, 0, 5), Vec3(1), false, Body::None);
  box("Far", Vec3(0, 0, 10), Vec3(1), false, Body::None);
  RaycastHit hit;
  ASSERT_TRUE(engine.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit)) << "placed on entering the world";
  EXPECT_EQ(hit.gameObject, near);

  // No step runs between this and the ray: leaving the world takes effect at once.
  near->setActive(false);
  ASSERT_TRUE(engine.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.gameObject->name(), "Far");

  // Back in the world first, so that only the destroy can explain the miss that follows.
  near->setActive(true);
  engine.scenes().destroy(*near);  // marked, freed at the end of the frame
  ASSERT_TRUE(engine.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.gameObject->name(), "Far");
}

TEST_F(PhysicsTest, RaycastSeesStaticCollidersMovedByGameCodeAfterAStep) {
  GameObject* train = box("Train", Vec3(0, 0, 5), Vec3(1), false, Body::None);
  train->setPosition(Vec3(0, 0, 8));
  step();
  RaycastHit hit;
  ASSERT_TRUE(engine.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// A static box inside a rig (Rig > Car > Box, the box at z = 5) placed by a step; then game
// code changes something up its chain, and the next step must place it anew.
struct Chain {
  // Borrowed pointers; the scene owns the objects.
  GameObject *rig, *car, *box, *other;
  // Lets a case run a physics step in the middle of its change.
  std::function<void()> step;
};

struct ChainMove {
  const char* name;
  std::function<void(Chain&)> apply;
  float distance;  // of the hit along +Z from the origin afterwards
};
// gtest finds this through the parameter's namespace and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ChainMove& m, std::ostream* os) { *os << m.name; }

class StaticChainMove : public PhysicsTest, public ::testing::WithParamInterface<ChainMove> {};

TEST_P(StaticChainMove, TheNextStepPlacesTheBoxWhereItNowIs) {
  Chain c;
  c.rig = object("Rig", Vec3(0));
  c.car = object("Car", Vec3(0, 0, 5), c.rig);
  // Car already stands at z = 5 and positions here are world ones, so the box's local offset is
  // zero.
  c.box = thing("Box", Vec3(0, 0, 5), Shape::Box, false, Body::None, c.car);
  c.other = object("Other", Vec3(0, 0, 12));
  c.step = [this] { step(); };
  step();
  RaycastHit hit;
  ASSERT_TRUE(engine.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
  ASSERT_NEAR(hit.distance, 4.5f, 1e-3f);

  GetParam().apply(c);
  // The result is dropped. The read itself matters: the step must still notice the change after
  // something else has asked for the box's transform.
  c.box->transformPoint(Vec3(0));  // game code reads where it is before the step
  step();
  ASSERT_TRUE(engine.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.gameObject, c.box);
  EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
}

// Each distance is the box's new centre less half its edge: a parent at z = 8 gives 7.5. Scaling
// the rig by 2 puts the centre at 10 and makes the half edge 1, giving 9. Under Other the zero
// local offset is kept, so the box lands at 12 and is hit at 11.5.
const ChainMove kChainMoves[] = {
    {"ItsParentMoved", [](Chain& c) { c.car->setLocalPosition(Vec3(0, 0, 8)); }, 7.5f},
    {"ItsGrandparentMoved", [](Chain& c) { c.rig->setLocalPosition(Vec3(0, 0, 3)); }, 7.5f},
    {"ItsGrandparentScaled", [](Chain& c) { c.rig->setLocalScale(Vec3(2.0f)); }, 9.0f},
    {"MovedUnderAnotherParent", [](Chain& c) { c.box->setParent(c.other, false); }, 11.5f},
    {"SetInPlaceForAStepThenItsParentMoved",
     [](Chain& c) {
       // Writes back the same value, so the box stays put; the step after it must not stop a later
       // move of the parent from being followed.
       c.box->setLocalPosition(c.box->localPosition());
       c.step();
       c.car->setLocalPosition(Vec3(0, 0, 8));
     },
     7.5f},
};

INSTANTIATE_TEST_SUITE_P(Physics, StaticChainMove, ::testing::ValuesIn(kChainMoves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
