// The waypoint path mover: where it is when, in every loop mode and in reverse; pause and
// resume; waypoint events in order; no path.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/SmoothPath.h"
#include "engine/nav/WaypointMover.h"

using namespace engine;

namespace {

// Receives the waypoint events by name. Note records the order of passing, and Hold pauses a mover
// from inside its own event, but only in the test that sets pauseMe.
struct Notes : Component {
  std::vector<int> seen;
  WaypointMover* pauseMe = nullptr;
  void Note(int i) { seen.push_back(i); }
  void Hold(float s) {
    if (pauseMe) pauseMe->pause(s);
  }
  static void reflect(TypeBuilder<Notes>& t) { t.method("Note", &Notes::Note).method("Hold", &Notes::Hold); }
};

struct MoverScene {
  Engine engine;
  LogCapture log;
  WaypointMover* mover = nullptr;
  Notes* notes = nullptr;
  GameObject* container = nullptr;
  // Every waypoint notes its index when passed.
  MoverScene(const std::vector<Vec3>& points, const std::string& loop, bool reverse = false, int start = 0,
             float speed = 2.0f) {
    Log::setQuiet(true);
    // The events find their component and method by these names, so the type is registered before
    // the scene is built.
    Registry::global().add<Notes>("TestNotes");
    engine.scenes().registerScene("M", [&](Scene& s) {
      GameObject* walker = s.createObject("Walker");
      notes = walker->addComponent<Notes>();
      container = s.createObject("Path");
      for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* w = s.createObject("P" + std::to_string(i), container);
        w->setLocalPosition(points[i]);
        // The index is cast to int because the argument's type has to match the one Note takes;
        // the loop counter is unsigned.
        w->addComponent<WaypointEvents>()->onReach.push_back({walker, "TestNotes", "Note", static_cast<int>(i)});
      }
      mover = walker->addComponent<WaypointMover>();
      mover->path = container;
      mover->loopType = loop;
      mover->reverse = reverse;
      mover->startPoint = start;
      mover->speed = speed;
      // The mover sets off by itself, so the tests only have to let time pass.
      mover->onStart = true;
    });
    std::string err;
    EXPECT_TRUE(engine.scenes().loadSceneNow("M", err)) << err;
  }
  Vec3 at() const { return mover->gameObject().position(); }
  void seconds(float s) {
    // Rounding keeps one sixtieth of a second at one frame. Cutting off the fraction could turn a
    // product just under 1 into no frame at all.
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.frame(1.0 / 60);
  }
};

const std::vector<Vec3> kLine{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
const std::vector<Vec3> kSquare{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

TEST(WaypointMover, IsWhereItShouldBeAtKnownTimes) {
  struct Case {
    const char* name;
    const std::vector<Vec3>* points;
    const char* loop;
    bool reverse;
    int start;
    float time;  // [s] at 2 units per s
    Vec3 expected;
  };
  // At 2 units per second, 12 seconds are 24 units: 20 to the end of the line and 4 back, which
  // gives x = 16. After 22 seconds it is 44 units, out and back and 4 out again. In reverse the
  // mover starts from the last waypoint, so 3 seconds lead to 20 - 6 = 14.
  const Case cases[] = {
      {"once, midway", &kLine, "once", false, 0, 3.0f, {6, 0, 0}},
      {"once, stays at the end", &kLine, "once", false, 0, 15.0f, {20, 0, 0}},
      {"once, from the middle waypoint", &kLine, "once", false, 1, 2.0f, {14, 0, 0}},
      {"once, reverse", &kLine, "once", true, 0, 3.0f, {14, 0, 0}},
      {"once, reverse, stays at the first", &kLine, "once", true, 0, 12.0f, {0, 0, 0}},
      {"ping-pong, on the way back", &kLine, "pingPong", false, 0, 12.0f, {16, 0, 0}},
      {"ping-pong, out again", &kLine, "pingPong", false, 0, 22.0f, {4, 0, 0}},
      {"ping-pong, reverse", &kLine, "pingPong", true, 0, 12.0f, {4, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoverScene s(*c.points, c.loop, c.reverse, c.start);
    s.seconds(c.time);
    EXPECT_NEAR(glm::length(s.at() - c.expected), 0.0f, 0.01f) << s.at().x << " " << s.at().z;
  }
}

TEST(WaypointMover, LoopsRoundAClosedCurveThroughEveryWaypoint) {
  // The length is taken from the closed curve itself, so the speeds below give whole laps although
  // the curve is longer than the square's 40 units.
  const float perimeter = SmoothPath(kSquare, true).length();
  ASSERT_GT(perimeter, 40.0f);  // a curve, not the square's corners
  struct Case {
    bool reverse;
    float laps;
    Vec3 expected;
  };
  // The square is symmetric, so each quarter lap ends on a waypoint. Forward, a quarter gives
  // waypoint 1 and one and a half laps give waypoint 2. In reverse the start is waypoint 3, so a
  // quarter leads to 2 and three quarters, after two full laps, to 0.
  for (const Case c : {Case{false, 0.25f, {10, 0, 0}}, Case{false, 1.5f, {10, 0, 10}}, Case{true, 0.25f, {10, 0, 10}},
                       Case{true, 2.75f, {0, 0, 0}}}) {
    SCOPED_TRACE(c.laps);
    MoverScene s(kSquare, "loop", c.reverse, 0, perimeter / 6.0f);  // a lap in 6 s
    s.seconds(c.laps * 6.0f);
    EXPECT_NEAR(glm::length(s.at() - c.expected), 0.0f, 0.05f);
    EXPECT_TRUE(s.mover->moving());
  }
}

TEST(WaypointMover, CurveHasNoCornersAndFacesAlongIt) {
  MoverScene s(kSquare, "once", false, 0, 2.0f);
  // One frame is run first, so the mover already faces along its path when the first direction is
  // taken.
  s.seconds(1.0f / 60);
  Vec3 last = s.mover->gameObject().forward();
  float sharpest = 0.0f;
  // 14 seconds cover 28 units and the straight legs alone add up to 30, so the mover is under way
  // for the whole measurement.
  for (int i = 0; i < 60 * 14; ++i) {
    s.seconds(1.0f / 60);
    const Vec3 f = s.mover->gameObject().forward();
    // Rounding can bring the dot product of two unit vectors just above 1, for which acos gives
    // NaN; the clamp prevents that.
    sharpest = std::max(sharpest, std::acos(std::clamp(glm::dot(f, last), -1.0f, 1.0f)));
    last = f;
  }
  EXPECT_LT(glm::degrees(sharpest), 5.0f);  // per frame at 2 units per s
}

TEST(WaypointMover, PauseHoldsTheSpotThenGoesOnFromIt) {
  struct Case {
    const char* name;
    float pause;  // [s]; 0: until resume()
  };
  for (const Case c : {Case{"timed", 2.0f}, Case{"until resumed", 0.0f}}) {
    SCOPED_TRACE(c.name);
    MoverScene s(kLine, "once");
    s.seconds(1.0f);
    s.mover->pause(c.pause);
    const Vec3 held = s.at();
    // Just as long as the timed pause, so in that case the mover is about to go on by itself; the
    // other case needs resume().
    s.seconds(2.0f);
    EXPECT_EQ(s.at(), held);
    if (c.pause <= 0.0f) {
      EXPECT_TRUE(s.mover->paused());
      s.mover->resume();
    }
    s.seconds(1.0f);
    // One more second is 2 units. The tolerance of 0.05 allows for a single frame, about 0.033
    // units, at the end of the pause.
    EXPECT_NEAR(s.at().x, held.x + 2.0f, 0.05f);
  }
}

TEST(WaypointMover, EventsFireOncePerPassInOrder) {
  struct Case {
    const char* loop;
    bool reverse;
    float time;
    std::vector<int> seen;
  };
  // The waypoint at the start fires as well. In ping-pong, 26 seconds are 52 units and waypoints
  // lie at each 10, which gives 0, 1, 2, 1, 0, 1; an end where the mover turns is noted once.
  const Case cases[] = {
      {"once", false, 30.0f, {0, 1, 2}},
      {"once", true, 30.0f, {2, 1, 0}},
      {"pingPong", false, 26.0f, {0, 1, 2, 1, 0, 1}},
      {"loop", false, 0.0f, {}},  // filled below: two laps of the square
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    if (std::string(c.loop) == "loop") {
      const float perimeter = SmoothPath(kSquare, true).length();
      // A lap takes 4 seconds, so a waypoint is passed each second. The extra 0.1 second keeps the
      // ninth event, at 8 seconds, clear of the last frame.
      MoverScene s(kSquare, "loop", false, 0, perimeter / 4.0f);
      s.seconds(8.1f);
      EXPECT_EQ(s.notes->seen, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
      continue;
    }
    MoverScene s(kLine, c.loop, c.reverse);
    s.seconds(c.time);
    EXPECT_EQ(s.notes->seen, c.seen);
  }
}

TEST(WaypointMover, AnEventMayPauseTheMoverAtItsWaypoint) {
  MoverScene s(kLine, "once");
  s.notes->pauseMe = s.mover;
  // Added behind the Note event of the middle waypoint, so that one still records its index. The
  // argument is a float, as Hold expects.
  s.container->child(1)->getComponent<WaypointEvents>()->onReach.push_back(
      {&s.mover->gameObject(), "TestNotes", "Hold", 1.5f});
  s.seconds(5.5f);  // reached at 5 s
  EXPECT_NEAR(s.at().x, 10.0f, 1e-3f);
  s.seconds(1.5f);
  // Reached at 5 seconds and held for 1.5, the mover goes on at 6.5. At 7 seconds it has moved for
  // half a second, which is 1 unit.
  EXPECT_NEAR(s.at().x, 11.0f, 0.05f);
  EXPECT_EQ(s.notes->seen, (std::vector<int>{0, 1}));
}

TEST(WaypointMover, WithoutAPathItSaysSoOnceAndDoesNotMove) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty container" : "no container");
    MoverScene s(kLine, "once");
    if (empty) {
      // A copy of the list, because setParent takes each waypoint out of the container while the
      // loop is running.
      const std::vector<GameObject*> points = s.container->children();
      for (GameObject* w : points) w->setParent(nullptr);
    } else {
      s.mover->path = nullptr;
    }
    s.mover->gameObject().setPosition({3, 0, 3});
    // Started twice on purpose, with onStart set as well: the missing path may still be reported
    // only once.
    s.mover->startMove();
    s.mover->startMove();
    s.seconds(1.0f);
    EXPECT_FALSE(s.mover->moving());
    EXPECT_EQ(s.at(), Vec3(3, 0, 3));
    EXPECT_EQ(s.log.count("WaypointMover.path"), 1);
  }
}

}  // namespace
