// Nav mesh agents on small fixture floors: around an obstacle, past each other, to corrected
// destinations, and standing where there is no mesh.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

struct Box {
  // Size is the full extent and becomes the object's scale, so a box reaches half of it to each
  // side of the centre.
  Vec3 centre, size;
  bool walkable;
};

// Floors and obstacles given as boxes; agents added by the test.
struct NavScene {
  Engine engine;
  LogCapture log;
  Scene* scene = nullptr;
  explicit NavScene(const std::vector<Box>& boxes) {
    Log::setQuiet(true);
    // The builder holds the boxes by reference. It is run by loadSceneNow below, while the
    // constructor's argument still exists, so this scene must not be loaded again later.
    engine.scenes().registerScene("N", [&](Scene& s) {
      scene = &s;
      int i = 0;
      for (const Box& b : boxes) {
        GameObject* o = s.createObject("Box" + std::to_string(i++));
        o->setLocalPosition(b.centre);
        o->setLocalScale(b.size);
        o->addComponent<MeshRenderer>();
        o->addComponent<NavMeshSource>()->walkable = b.walkable;
      }
    });
    std::string err;
    EXPECT_TRUE(engine.scenes().loadSceneNow("N", err)) << err;
  }
  NavMeshAgent* agent(const std::string& name, const Vec3& at) {
    GameObject* o = engine.scenes().createObject(name);
    // The object is placed before the agent is added, so the agent starts from its real position.
    o->setPosition(at);
    auto* a = o->addComponent<NavMeshAgent>();
    // The time limits in the tests are worked out from this speed: in 10 seconds an agent covers
    // at most 15 units.
    a->speed = 1.5f;
    return a;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
  }
};

// A 20 x 20 floor whose top is at y = 0.
const Box kFloor{{0, -0.5f, 0}, {20, 1, 20}, true};

// Distance on the ground only, so a small difference in height between agent and goal does not
// count.
float flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST(NavMesh, AgentWalksAroundAnObstacleAndStopsWithinItsStoppingDistance) {
  // A wall across the middle, open at one end.
  NavScene s({kFloor, {{-2, 1, 0}, {16, 2, 1}, false}});
  // The wall reaches from x = -10 to 6 and the floor ends at 10, so the only way is the gap
  // between 6 and 10. Start and goal face each other across the closed part.
  NavMeshAgent* a = s.agent("Walker", {-4, 0, -5});
  a->stoppingDistance = 0.5f;
  const Vec3 goal(-4, 0, 5);
  a->setDestination(goal);
  // The path is not found within the call; it is still pending until frames have run.
  EXPECT_TRUE(a->pathPending());
  float closestToWall = 1e9f;
  for (int i = 0; i < 60 * 40 && !a->reached(); ++i) {
    s.frames(1);
    const Vec3 p = a->gameObject().position();
    // Samples count only while the agent is beside the wall, whose end is at x = 6; in the gap it
    // may cross z = 0. The wall is 1 thick, so a distance above 0.5 from its middle line means the
    // agent stayed outside.
    if (p.x < 5.5f) closestToWall = std::min(closestToWall, std::fabs(p.z));
  }
  ASSERT_TRUE(a->reached());
  EXPECT_FALSE(a->pathPending());
  EXPECT_GT(closestToWall, 0.5f);  // never through the wall
  // Reached is reported within the stopping distance, when the agent may still be moving. A second
  // to brake and one more to compare show that it really stands.
  s.frames(60);  // it brakes to a stand
  const Vec3 stood = a->gameObject().position();
  s.frames(60);
  EXPECT_LT(glm::length(a->gameObject().position() - stood), 1e-3f);
  const float left = flat(stood, goal);
  EXPECT_LE(left, 0.5f);
  EXPECT_GT(left, 0.2f);  // it stopped short, not on the spot
  EXPECT_EQ(s.log.count("NavMeshAgent"), 0);
}

TEST(NavMesh, TwoAgentsCrossingDoNotOverlap) {
  NavScene s({kFloor});
  // The two start slightly to either side of the line between them, 0.1 apart, so they are not
  // exactly head-on.
  NavMeshAgent* a = s.agent("A", {-6, 0, 0.05f});
  NavMeshAgent* b = s.agent("B", {6, 0, -0.05f});
  a->setDestination({6, 0, 0});
  b->setDestination({-6, 0, 0});
  float closest = 1e9f;
  // The way is 12 units, 8 seconds at full speed; 20 seconds leave room for stepping aside.
  for (int i = 0; i < 60 * 20; ++i) {
    s.frames(1);
    closest = std::min(closest, flat(a->gameObject().position(), b->gameObject().position()));
  }
  EXPECT_TRUE(a->reached());
  EXPECT_TRUE(b->reached());
  // A tenth of the summed radii is allowed as overlap, since avoidance steers the agents and does
  // not hold them rigidly apart.
  EXPECT_GE(closest, (a->radius + b->radius) * 0.9f);
}

TEST(NavMesh, DestinationsOffTheMeshOrUnreachableGoToTheNearestPoint) {
  struct Case {
    const char* name;
    Vec3 asked;
    Vec3 expected;  // where the agent ends up
    // Part of the line the log must hold, or null when the correction is too small to be reported.
    const char* line;
  };
  // The mesh ends one agent radius inside the floor, at 9.7. The point at x = 11 is close enough
  // to be moved there silently, while x = 15 is reported. The second floor begins at z = 13, so a
  // goal on it is on the mesh but out of reach, and the agent goes to the near edge.
  const float edge = 10.0f - 0.3f;  // the floor's edge less the agent's radius
  const Case cases[] = {
      {"beside the floor", {15, 0, 2}, {edge, 0, 2}, "is off the nav mesh; going to"},
      {"a step beside it is on it", {11, 0, -2}, {edge, 0, -2}, nullptr},
      {"on the other island", {0, 0, 15}, {0, 0, edge}, "cannot be reached; going to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A second floor 3 units beyond the first: too far to step over.
    NavScene s({kFloor, {{0, -0.5f, 16}, {20, 1, 6}, true}});
    NavMeshAgent* a = s.agent("A", {0, 0, 0});
    a->setDestination(c.asked);
    // The longest way is about 10 units, under 7 seconds of walking, so 15 seconds are ample.
    s.frames(60 * 15);
    EXPECT_TRUE(a->reached());
    EXPECT_LT(flat(a->gameObject().position(), c.expected), 0.45f);
    EXPECT_EQ(s.log.count("NavMeshAgent"), c.line ? 1 : 0);
    if (c.line) {
      EXPECT_EQ(s.log.count(c.line), 1);
    }
    a->setDestination(c.asked);  // asking again for the same place says nothing new
    s.frames(10);
    EXPECT_EQ(s.log.count("NavMeshAgent"), c.line ? 1 : 0);
  }
}

// The same station either way it is drawn: its deck and bench as objects of their own, or
// folded into one MeshGroup on the station (as levelgen builds the shipped stations).
TEST(NavMesh, ASourceCanMarkAWholeSubtreeAndBenchesOnItAreWalkedAround) {
  for (bool folded : {false, true}) {
    SCOPED_TRACE(folded ? "parts folded into a MeshGroup" : "parts as objects");
    NavScene s({});
    GameObject* station = s.engine.scenes().createObject("Station");
    auto* group = folded ? station->addComponent<MeshGroup>() : nullptr;
    auto shape = [&](const char* name, const Vec3& at, const Vec3& size, const char* mesh) {
      if (group) {
        group->meshes.push_back(mesh);
        group->placements.insert(group->placements.end(), {at.x, at.y, at.z, 0, 0, 0, size.x, size.y, size.z, 1, 1, 1, 1});
        return;
      }
      GameObject* o = s.engine.scenes().createObject(name, station);
      o->setLocalPosition(at);
      o->setLocalScale(size);
      o->addComponent<MeshRenderer>()->mesh = mesh;
    };
    shape("Deck", {0, -0.5f, 0}, {4, 1, 30}, "box");
    shape("Bench", {-0.4f, 0.45f, 0}, {3.2f, 0.9f, 1}, "box");  // across the deck but for a gap
    shape("Sign", {0, 2, 5}, {1, 1, 1}, "quad");                 // not a shape that counts
    s.engine.scenes().createObject("Source")->addComponent<NavMeshSource>()->geometry = station;
    NavMeshAgent* a = s.agent("A", {0, 0, -8});
    a->setDestination({0, 0, 8});
    float worst = 1e9f;
    for (int i = 0; i < 60 * 20 && !a->reached(); ++i) {
      s.frames(1);
      const Vec3 p = a->gameObject().position();
      if (std::fabs(p.z) < 0.5f) worst = std::min(worst, p.x);
    }
    EXPECT_TRUE(a->reached());
    EXPECT_GT(worst, 1.2f);  // through the gap beside the bench, never over it
    EXPECT_LT(a->gameObject().position().y, 0.3f);  // on the deck, not the bench
  }
}

TEST(NavMesh, AgentWithNoMeshUnderItStandsAndSaysSoOnce) {
  NavScene s({kFloor});
  NavMeshAgent* a = s.agent("Lost", {50, 0, 50});
  a->setDestination({0, 0, 0});
  // Two seconds of frames with a destination set: the agent must not repeat its line in each of
  // them.
  s.frames(120);
  EXPECT_FALSE(a->onMesh());
  EXPECT_FALSE(a->reached());
  EXPECT_EQ(a->gameObject().position(), Vec3(50, 0, 50));
  EXPECT_EQ(s.log.count("no nav mesh under it"), 1);
}

TEST(NavMesh, NoSourcesMeansNoMeshAndAgentsStand) {
  NavScene s({});
  NavMeshAgent* a = s.agent("A", {0, 0, 0});
  a->setDestination({1, 0, 1});
  s.frames(30);
  // Unlike the case above, there is no mesh anywhere, not merely none under the agent.
  EXPECT_FALSE(s.engine.nav().hasMesh());
  EXPECT_EQ(s.log.count("no nav mesh under it"), 1);
}

TEST(NavMesh, AgentFacesWhereItWalksAndFreezesAtTimeScaleZero) {
  NavScene s({kFloor});
  NavMeshAgent* a = s.agent("A", {0, 0, 0});
  a->setDestination({8, 0, 0});
  s.frames(60);
  const Vec3 f = a->gameObject().forward();
  // More than 0.95 along x means facing within about 18 degrees of the walking direction.
  EXPECT_GT(f.x, 0.95f);
  const Vec3 at = a->gameObject().position();
  Time::setTimeScale(0.0f);
  s.frames(60);
  EXPECT_EQ(a->gameObject().position(), at);
  // The time scale is global, so it has to be put back or the tests that follow would stand still.
  Time::setTimeScale(1.0f);
}

TEST(NavMesh, DeactivatedAgentLeavesTheCrowdAndComesBackWhereItStands) {
  NavScene s({kFloor});
  NavMeshAgent* a = s.agent("A", {0, 0, 0});
  a->setDestination({8, 0, 0});
  s.frames(30);
  a->gameObject().setActive(false);
  // Moved while inactive: the agent must neither pull the object back nor walk on from its old
  // place.
  a->gameObject().setPosition({-5, 0, -5});
  s.frames(30);
  EXPECT_EQ(a->gameObject().position(), Vec3(-5, 0, -5));
  a->gameObject().setActive(true);
  // The destination is not set again, so it has to outlast the deactivation. From (-5, -5) to (8,
  // 0) is about 14 units, a little over 9 seconds at 1.5 units per second.
  s.frames(60 * 12);
  EXPECT_TRUE(a->reached());
  EXPECT_LT(flat(a->gameObject().position(), {8, 0, 0}), 0.1f);
}

}  // namespace
