/*
 * Checks how a vehicle follows a path. WayPoints lists the active objects below it as nodes; a
 * following WayPath moves towards its current node, takes the next once it is closer than 2 units,
 * counts XP for the node it reached and stands at the end of an open path. Most tests place one
 * car with Rig, step short frames and read index, target and position. The index and the target
 * object describe the same node, so tests that set one set the other, except where a mismatch is
 * the point. WayPointSetter and the debug lines are checked at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "driving/WayPath.h"
#include "driving/WayPointSetter.h"
#include "driving/WayPoints.h"
#include "engine/core/Log.h"
#include "engine/render/DebugDraw.h"
#include "fixtures/gameplay/GameplayFixtures.h"

using namespace engine;
using driving::WayPath;
using driving::WayPoints;

namespace {

constexpr double kDt = 1.0 / 64;  // exact in binary: distances and steps stay exact

// A path of `n` nodes and one vehicle at `start` targeting node `index`, following.
struct Rig {
  Engine e;
  WayPoints* path = nullptr;
  WayPath* car = nullptr;

  // Node i lies at z = i x spacing: with a spacing of 10, node 1 is at z = 10. A car's distance to
  // its node can be read straight from its start position.
  void build(int n, float spacing, bool circular, Vec3 start, int index, float speed = 0.0f) {
    fixtures::load(e, "Track", [&](Scene& s) {
      path = fixtures::makePath(s, "Path", n, spacing, circular);
      GameObject* v = s.createObject("Vehicle");
      v->setPosition(start);
      car = v->addComponent<WayPath>();
      car->isCustomStart = true;
      car->path = path;
      car->speed = speed;
    });
    // Index and target are set after the load, because waking up with a custom start resolves the
    // start node itself and could replace them. The target comes from the path's children, as the
    // node list is only built in the first frame.
    car->currentNodeIndex = index;
    car->objectToMoveTowards = path->gameObject().child(index);
  }
  Vec3 pos() const { return car->gameObject().position(); }
};

}  // namespace

// An inactive object drops out together with everything below it: B1 is active itself but is left
// out with B. The path object is no node of its own, and each parent comes before its children.
TEST(WayPoints, BuildsActiveNodesDepthFirst) {
  // A: node, B: inactive (with a child), C: with two children, D: plain.
  Engine e;
  WayPoints* wp = nullptr;
  fixtures::load(e, "Track", [&](Scene& s) {
    GameObject* p = s.createObject("Path");
    wp = p->addComponent<WayPoints>();
    s.createObject("A", p);
    GameObject* b = s.createObject("B", p);
    s.createObject("B1", b);
    b->setActive(false);
    GameObject* c = s.createObject("C", p);
    GameObject* c1 = s.createObject("C1", c);
    s.createObject("C1a", c1);
    s.createObject("C2", c);
    s.createObject("D", p);
    wp->nodes = {p};  // a stored list is replaced
  });
  fixtures::step(e, 1);
  std::vector<std::string> names;
  for (GameObject* n : wp->nodes) names.push_back(n->name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "C1", "C1a", "C2", "D"}));
}

TEST(WayPoints, PathWithoutChildrenHasNoNodes) {
  Engine e;
  WayPoints* wp = nullptr;
  fixtures::load(e, "Track", [&](Scene& s) { wp = fixtures::makePath(s, "Path", 0, 1.0f); });
  fixtures::step(e, 1);
  EXPECT_TRUE(wp->nodes.empty());
}

TEST(WayPath, ReachesANodeOnlyWhenStrictlyCloserThanTwo) {
  struct Case {
    float distance;
    int indexAfter;
  };
  // The car stands at speed 0, short of node 1 by the given distance, so only the distance check
  // can change the index. At exactly 2 it keeps node 1; at 1.999 index and target both move on to
  // node 2 in the same frame.
  for (Case c : {Case{1.999f, 2}, Case{2.0f, 1}, Case{2.001f, 1}, Case{0.0f, 2}}) {
    Rig r;
    r.build(5, 10.0f, false, {0.0f, 0.0f, 10.0f - c.distance}, 1);
    fixtures::step(r.e, 1, kDt);
    EXPECT_EQ(r.car->currentNodeIndex, c.indexAfter) << "distance " << c.distance;
    EXPECT_EQ(r.car->objectToMoveTowards, r.path->nodes[c.indexAfter]) << "distance " << c.distance;
  }
}

TEST(WayPath, CountsXpOnlyBelowTheSpeedLimit) {
  // Displayed speed = speed x 15; the limit compares strictly.
  struct Case {
    float speed;
    float limit;
    int xp;
  };
  // The car starts 0.5 from node 1 and reaches it in the first frame. Speed 1 counts as 15: below
  // 25 it earns XP, at a limit of 15 it does not. totalXp goes up either way.
  for (Case c : {Case{1.0f, 25.0f, 1}, Case{1.0f, 15.0f, 0}, Case{2.0f, 30.0f, 0}, Case{2.0f, 15.0f, 0},
                 Case{0.0f, 0.0f, 0}}) {
    Rig r;
    r.build(5, 10.0f, false, {0.0f, 0.0f, 9.5f}, 1, c.speed);
    r.car->speedLimit = c.limit;
    fixtures::step(r.e, 1, kDt);
    EXPECT_EQ(r.car->totalXp, 1) << c.speed << " vs " << c.limit;
    EXPECT_EQ(r.car->xp, c.xp) << c.speed << " vs " << c.limit;
  }
}

TEST(WayPath, StepIsClampedToOneUnitAndNeverBackwards) {
  struct Case {
    float speed;
    double dt;
    float moved;
  };
  // The step is speed x time, held between 0 and 1: 100 x 0.1 = 10 becomes 1, 5 x 0.125 = 0.625
  // stays, and -5 gives 0. A spacing of 100 keeps the node out of reach, so no node change
  // interferes.
  for (Case c : {Case{100.0f, 0.1, 1.0f}, Case{5.0f, 0.125, 0.625f}, Case{16.0f, 1.0 / 16, 1.0f},
                 Case{-5.0f, 0.125, 0.0f}}) {
    Rig r;
    r.build(3, 100.0f, false, {0.0f, 0.0f, 0.0f}, 1, c.speed);
    fixtures::step(r.e, 1, c.dt);
    EXPECT_NEAR(r.pos().z, c.moved, 1e-5f) << "speed " << c.speed;
  }
}

TEST(WayPath, OpenPathHoldsAtItsLastNode) {
  Rig r;
  // The car is 40 units short of node 4 and is stopped all the same: having the last index is what
  // holds it, not being near the node. That node is never counted as reached, so totalXp stays 0.
  r.build(5, 10.0f, false, {0.0f, 0.0f, 0.0f}, 4, 3.0f);
  for (int i = 0; i < 5; ++i) {
    r.car->speed = 3.0f;  // the throttle writes it again every frame
    fixtures::step(r.e, 1, kDt);
    EXPECT_EQ(r.car->speed, 0.0f);
    EXPECT_EQ(r.car->currentNodeIndex, 4);
  }
  EXPECT_EQ(r.car->totalXp, 0);
}

TEST(WayPath, OpenPathDrivesThroughEveryNodeToTheEnd) {
  Rig r;
  r.build(5, 4.0f, false, {0.0f, 0.0f, -1.0f}, 0, 8.0f);
  // At 8 / 64 = 0.125 units a frame the trip takes about 90 frames; the bound of 400 only keeps a
  // stuck car from looping for ever.
  for (int i = 0; i < 400 && r.car->currentNodeIndex < 4; ++i) fixtures::step(r.e, 1, kDt);
  EXPECT_EQ(r.car->currentNodeIndex, 4);
  // Nodes 0 to 3 each count once, and the last one only stops the car.
  EXPECT_EQ(r.car->totalXp, 4);
  fixtures::step(r.e, 1, kDt);
  EXPECT_EQ(r.car->speed, 0.0f);
}

TEST(WayPath, CircularPathSkipsItsLastNode) {
  Rig r;
  // Node 3 is at z = 30, so the car is 0.5 away and reaches it at once. With five nodes the next
  // index is 0, not 4.
  r.build(5, 10.0f, true, {0.0f, 0.0f, 29.5f}, 3);
  fixtures::step(r.e, 1, kDt);
  EXPECT_EQ(r.car->currentNodeIndex, 0);
  EXPECT_EQ(r.car->objectToMoveTowards, r.path->nodes[0]);
  EXPECT_EQ(r.car->totalXp, 1);
}

TEST(WayPath, TurnsTowardsItsTarget) {
  Rig r;
  // The speed is left at 0, which shows that the car turns even while it stands.
  r.build(3, 10.0f, false, {10.0f, 0.0f, 10.0f}, 1);  // node 1 at (0, 0, 10): due -x
  r.car->turnSpeed = 64.0f;                           // the whole turn in one frame
  fixtures::step(r.e, 1, kDt);
  const Vec3 f = r.car->gameObject().forward();
  EXPECT_NEAR(f.x, -1.0f, 1e-4f);
  EXPECT_NEAR(f.z, 0.0f, 1e-4f);
}

TEST(WayPath, CustomStartByName) {
  struct Case {
    std::string name;
    int index;  // -1: unchanged
  };
  for (const Case& c : {Case{"N3", 3}, Case{"N0", 0}, Case{"Nowhere", -1}}) {
    Rig r;
    r.build(5, 10.0f, false, {0.0f, 0.0f, 0.0f}, 2);
    fixtures::step(r.e, 1, kDt);  // builds the node list
    // setNewPath stops the car and sets it back to node 0. Index and target are then put on node 2
    // by hand, so that "unchanged" can be told apart from that reset.
    r.car->setNewPath(r.path);
    r.car->currentNodeIndex = 2;
    r.car->objectToMoveTowards = r.path->nodes[2];
    Scene* s = r.e.scenes().activeScene();
    // This object only shares a node's name and is not part of the path, so the match must go by
    // name. An unknown name keeps the node but still starts the car.
    GameObject* named = s->createObject(c.name);
    r.car->setCustomStartNode(named);
    const int want = c.index < 0 ? 2 : c.index;
    EXPECT_EQ(r.car->currentNodeIndex, want) << c.name;
    EXPECT_EQ(r.car->objectToMoveTowards, r.path->nodes[want]) << c.name;
    EXPECT_TRUE(r.car->following()) << c.name;
  }
}

TEST(WayPath, WakeUpResolvesTheStoredStartNodeByName) {
  Engine e;
  WayPath* car = nullptr;
  WayPoints* path = nullptr;
  fixtures::load(e, "Track", [&](Scene& s) {
    path = fixtures::makePath(s, "Path", 5, 10.0f);
    // Waking up happens during the load, before the first frame builds the node list, so the
    // lookup needs a stored list that already holds N2. No frame is stepped before the checks.
    path->nodes = {path->gameObject().child(0), path->gameObject().child(1), path->gameObject().child(2)};
    GameObject* marker = s.createObject("N2");
    car = s.createObject("Vehicle")->addComponent<WayPath>();
    car->isCustomStart = true;
    car->path = path;
    car->objectToMoveTowards = marker;
  });
  EXPECT_EQ(car->currentNodeIndex, 2);
  // The target is now the path's own node, no longer the marker of the same name.
  EXPECT_EQ(car->objectToMoveTowards, path->gameObject().child(2));
  EXPECT_TRUE(car->following());
}

TEST(WayPath, WithoutCustomStartNeverMoves) {
  Engine e;
  WayPath* car = nullptr;
  fixtures::load(e, "Track", [&](Scene& s) {
    WayPoints* p = fixtures::makePath(s, "Path", 5, 10.0f);
    car = s.createObject("Vehicle")->addComponent<WayPath>();
    // Path, target, index and speed are all in place; only isCustomStart is left unset, and that
    // alone keeps the car standing.
    car->path = p;
    car->objectToMoveTowards = p->gameObject().child(1);
    car->currentNodeIndex = 1;
    car->speed = 50.0f;
  });
  fixtures::step(e, 30, kDt);
  EXPECT_FALSE(car->following());
  EXPECT_EQ(car->gameObject().position(), Vec3(0.0f));
}

TEST(WayPath, SetNewPathLogsAndStands) {
  Rig r;
  r.build(5, 10.0f, false, {0.0f, 0.0f, 0.0f}, 2, 5.0f);
  // Builds the node list, which setNewPath needs to find node 0. It also moves the car a little,
  // so the position to compare with is taken only after the call.
  fixtures::step(r.e, 1, kDt);
  LogCapture cap;
  r.car->setNewPath(r.path);
  EXPECT_EQ(cap.lines(), std::vector<std::string>{"setting New Path forVehicle"});
  EXPECT_EQ(r.car->currentNodeIndex, 0);
  EXPECT_EQ(r.car->objectToMoveTowards, r.path->nodes[0]);
  const Vec3 before = r.pos();
  fixtures::step(r.e, 10, kDt);
  EXPECT_EQ(r.pos(), before);
}

TEST(WayPath, IndexOutsideTheNodeListIsLoggedOnceAndStands) {
  Rig r;
  r.build(5, 10.0f, false, {0.0f, 0.0f, 0.0f}, 1, 5.0f);
  // Only the index is wrong: the path has nodes 0 to 4, and the target object is still a valid
  // node. Five frames must give one log line, not five, and no movement.
  r.car->currentNodeIndex = 9;
  LogCapture cap;
  fixtures::step(r.e, 5, kDt);
  EXPECT_EQ(cap.count("WayPath.currentNodeIndex"), 1);
  EXPECT_TRUE(cap.contains("Track: /Vehicle: WayPath.currentNodeIndex: 9 is outside"));
  EXPECT_EQ(r.pos(), Vec3(0.0f));
}

TEST(WayPointSetter, HoldsTheObjectFourAboveItsValue) {
  Engine e;
  driving::WayPointSetter* w = nullptr;
  fixtures::load(e, "Track", [&](Scene& s) {
    GameObject* o = s.createObject("Marker");
    o->setPosition({3.0f, 50.0f, -2.0f});
    w = o->addComponent<driving::WayPointSetter>();
    w->yValue = 1.5f;
  });
  fixtures::step(e, 1);
  // The height becomes 1.5 + 4 = 5.5 whatever it was before, while x and z are kept. Later frames
  // bring a moved object back to that same height.
  EXPECT_EQ(w->gameObject().position(), Vec3(3.0f, 5.5f, -2.0f));
  w->gameObject().setPosition({7.0f, 0.0f, 1.0f});
  fixtures::step(e, 3);
  EXPECT_EQ(w->yValue, 5.5f);  // the offset is added once
  EXPECT_EQ(w->gameObject().position(), Vec3(7.0f, 5.5f, 1.0f));
}

namespace {

// The development view's lines: a follower's cyan line to its target and the path's magenta
// chain without its closing segment; nothing at all while the view is hidden.
TEST(PathLines, DrawnOnlyInTheDevelopmentView) {
  for (bool visible : {false, true}) {
    SCOPED_TRACE(visible);
    // Visibility is shared by the whole process, so the test hides the view again at the end of
    // each pass to keep later tests unaffected.
    engine::DebugDraw::setVisible(visible);
    Rig r;
    // Starting 3 units before node 0 keeps the car outside the reach of 2, so it still has that
    // target when the line is drawn.
    r.build(5, 3.0f, /*circular=*/true, Vec3(0, 0, -3), 0, 1.0f);
    fixtures::step(r.e, 1, kDt);
    const auto& lines = engine::DebugDraw::lines();
    const auto count = [&](engine::Color c) {
      return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.color == c; });
    };
    // Five nodes make four segments; a fifth would be the closing one, which is left out even
    // though the path is circular.
    EXPECT_EQ(count(engine::Color(1, 0, 1, 1)), visible ? 4 : 0);
    EXPECT_EQ(count(engine::Color(0, 1, 1, 1)), visible ? 1 : 0);
    engine::DebugDraw::setVisible(false);
  }
}

}  // namespace
