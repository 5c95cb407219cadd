#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct FallCase {
  const char* name;
  Shape shape;
  float restHeight;  // centre above the floor's top face once it lies still
};

const FallCase kFalls[] = {
    {"Sphere", Shape::Sphere, 0.5f},
    {"Box", Shape::Box, 0.5f},
    {"UprightCapsule", Shape::CapsuleY, 1.0f},
    {"LyingCapsule", Shape::CapsuleX, 0.5f},
};

class FallOntoFloor : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

// The floor's top face is y = 0.
TEST_P(FallOntoFloor, OneCollisionEnterWithContactOnTheTopFaceAndNormalUp) {
  const FallCase& c = GetParam();
  GameObject* floor = box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false, Body::None);
  GameObject* ball = thing("Ball", Vec3(0.3f, 3, -0.2f), c.shape, false, Body::Falling);
  step(150);  // 3 s: long enough to land and lie still

  ASSERT_EQ(rec(ball).trace, "C");
  const Collision& hit = rec(ball).collisions[0];
  EXPECT_EQ(hit.collider, floor->getComponent<Collider>());
  EXPECT_EQ(hit.gameObject, floor);
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& p : hit.contacts) {
    // Midway between the surfaces: landing at about 7 units/s sinks it up to 0.14 in one step.
    EXPECT_NEAR(p.point.y, 0.0f, 0.08f);
    EXPECT_LT(std::abs(p.point.x), 10.0f);
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
  }
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);

  // The floor is told too, with the normal pointing into it.
  ASSERT_EQ(rec(floor).trace, "C");
  EXPECT_EQ(rec(floor).collisions[0].gameObject, ball);
  EXPECT_NEAR(rec(floor).collisions[0].normal.y, -1.0f, 1e-3f);

  EXPECT_NEAR(ball->position().y, c.restHeight, 0.02f);
  EXPECT_NEAR(ball->position().x, 0.3f, 1e-4f);
  EXPECT_NEAR(ball->getComponent<Rigidbody>()->velocity.y, 0.0f, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Physics, FallOntoFloor, ::testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodyWithoutGravityOrKinematicDoesNotFall) {
  GameObject* kinematic = thing("Kinematic", Vec3(0, 5, 0), Shape::Sphere, false, Body::Kinematic);
  GameObject* floating = thing("Floating", Vec3(3, 5, 0), Shape::Sphere, false, Body::Falling);
  auto* rb = floating->getComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = Vec3(1, 0, 0);  // world units per [s]
  step(50);
  EXPECT_EQ(kinematic->position(), Vec3(0, 5, 0));
  EXPECT_NEAR(floating->position().x, 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(floating->position().y, 5.0f);
}

// A collision enter comes once per touch: not again while touching, again after parting.
TEST_F(PhysicsTest, KinematicTouchRepeatsOnlyAfterParting) {
  GameObject* wall = box("Wall", Vec3(0), Vec3(2), false, Body::None);
  GameObject* train = thing("Train", Vec3(-5, 0, 0), Shape::Box, false, Body::Kinematic);
  const float path[] = {-5, -1.2f, -1.1f, -1.0f, -5, -5, -1.2f, -1.2f};
  std::string marks;
  for (float x : path) {
    train->setPosition(Vec3(x, 0, 0));
    rec(train).trace.clear();
    step();
    marks += rec(train).trace.empty() ? "-" : rec(train).trace;
  }
  EXPECT_EQ(marks, "-C----C-");
  EXPECT_EQ(rec(wall).count('C'), 2);
  const Collision& c = rec(train).collisions[0];
  EXPECT_NEAR(c.normal.x, -1.0f, 1e-3f) << "from the wall into the train";
}

TEST_F(PhysicsTest, StaticCollidersNeverCollideWithEachOther) {
  GameObject* a = box("A", Vec3(0), Vec3(2), false, Body::None);
  GameObject* b = box("B", Vec3(0.5f, 0, 0), Vec3(2), false, Body::None);
  step(3);
  EXPECT_EQ(rec(a).trace, "");
  EXPECT_EQ(rec(b).trace, "");
}

}  // namespace
}  // namespace physics_test
