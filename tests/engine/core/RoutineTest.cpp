// Routine timing on the scaled clock and the rules that end routines.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// Records how far its routines got. waitOnce() leaves steps at 1 while it waits and at 2 once
// resumed; ticker() adds one for each resume and never ends by itself.
struct Waiter : Component {
  float seconds = 1.0f;
  bool useNextFrame = false;
  bool startOnStart = true;
  // Stays -1 until the wait is over, which is how the tests recognise a routine that never came
  // back.
  std::int64_t resumedAtFrame = -1;
  int steps = 0;

  Routine waitOnce() {
    ++steps;
    if (useNextFrame) {
      auto f = nextFrame();
      co_await f;
    } else {
      auto w = wait(seconds);
      co_await w;
    }
    resumedAtFrame = Time::frameCount();
    ++steps;
  }
  Routine ticker() {
    for (;;) {
      auto f = nextFrame();
      co_await f;
      ++steps;
    }
  }
  void start() override {
    if (startOnStart) startRoutine(waitOnce());
  }
};

// An engine with one scene holding one Waiter. setup runs while the scene is being built, before
// the first frame calls start(), so what it sets is in place when the routine begins. The scene
// builder refers to the constructor's own argument, so "T" is loaded here and must not be loaded
// again later.
struct Fixture {
  Engine engine;
  Waiter* w = nullptr;
  explicit Fixture(std::function<void(Waiter&)> setup = {}) {
    engine.scenes().registerScene("T", [&](Scene& s) {
      w = s.createObject("W")->addComponent<Waiter>();
      if (setup) setup(*w);
    });
    std::string err;
    engine.scenes().loadSceneNow("T", err);
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

// One wait to time: expectedFrame is 1 for the frame that starts it, plus the frames the scaled
// clock needs to cover seconds.
struct TimingCase {
  const char* name;
  float scale;
  float seconds;
  std::int64_t expectedFrame;  // -1: never within the run
  double dt = 1.0 / 60;        // [s] per frame
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class RoutineTiming : public ::testing::TestWithParam<TimingCase> {};

// Started in start() on frame 1, when the clock already reads dt x scale; frame k reads
// k x dt x scale. The wait is due on the first frame whose clock has gone `seconds` further,
// by the decimal value written (0.3f is a hair above 0.3, and must not cost a frame).
TEST_P(RoutineTiming, WaitComesDueOnTheScaledClock) {
  const TimingCase c = GetParam();
  Fixture f([&](Waiter& w) { w.seconds = c.seconds; });
  // Set before any frame has run, so the first step of the clock is scaled too.
  Time::setTimeScale(c.scale);
  // Well beyond the latest expected frame, 121, so -1 means the wait did not end rather than that
  // the run was too short.
  f.frames(600, c.dt);
  EXPECT_EQ(f.w->resumedAtFrame, c.expectedFrame);
}

// At scale 1 a second takes 60 frames after frame 1, hence 61; at scale 2 it takes 30, hence 31. A
// wait of zero still costs one frame and ends on frame 2. With 0.05 s frames, 0.31 s is not over
// after six more frames (0.30) but after seven (0.35), hence 8.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTiming,
                         ::testing::Values(TimingCase{"scale1", 1.0f, 1.0f, 61}, TimingCase{"scale2", 2.0f, 1.0f, 31},
                                           TimingCase{"scale0", 0.0f, 1.0f, -1},
                                           TimingCase{"zeroWait", 1.0f, 0.0f, 2},
                                           TimingCase{"halfScale", 0.5f, 1.0f, 121},
                                           TimingCase{"tenthAt60", 1.0f, 0.1f, 7},
                                           TimingCase{"fifthAt60", 1.0f, 0.2f, 13},
                                           TimingCase{"threeTenthsAt60", 1.0f, 0.3f, 19},
                                           TimingCase{"fourTenthsAt60", 1.0f, 0.4f, 25},
                                           TimingCase{"tenthAt20", 1.0f, 0.1f, 3, 0.05},
                                           TimingCase{"fifthAt20", 1.0f, 0.2f, 5, 0.05},
                                           TimingCase{"threeTenthsAt20", 1.0f, 0.3f, 7, 0.05},
                                           TimingCase{"fourTenthsAt20", 1.0f, 0.4f, 9, 0.05},
                                           TimingCase{"notYetAt20", 1.0f, 0.31f, 8, 0.05}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Chain : Component {
  float seconds = 0.3f;
  int links = 4;
  std::vector<std::int64_t> frames;
  // Each link starts the next one from inside its own resume, as a reveal does.
  Routine link() {
    auto w = wait(seconds);
    co_await w;
    frames.push_back(Time::frameCount());
    // The frame is recorded before this check, so the size already counts the current link: with
    // links at 4, the fourth one starts no fifth.
    if (static_cast<int>(frames.size()) < links) startRoutine(link());
  }
};

struct ChainCase {
  const char* name;
  double dt;  // [s]
  float seconds;
  std::vector<std::int64_t> frames;
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainedWaits : public ::testing::TestWithParam<ChainCase> {};

// Started before the first frame (clock at 0): link k lands on the frame whose clock reads
// k x seconds, whatever the float error of each link's duration adds up to.
TEST_P(ChainedWaits, EachLinkLandsOnTheFrameItsSumGives) {
  const ChainCase c = GetParam();
  Engine e;
  Chain* chain = nullptr;
  e.scenes().registerScene("T", [&](Scene& s) { chain = s.createObject("C")->addComponent<Chain>(); });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("T", err)) << err;
  // Both fields must be set before startRoutine(), because the body runs up to its first await at
  // once and reads seconds there.
  chain->seconds = c.seconds;
  chain->links = static_cast<int>(c.frames.size());
  chain->startRoutine(chain->link());
  for (int i = 0; i < 200; ++i) e.frame(c.dt);
  EXPECT_EQ(chain->frames, c.frames);
}

// No frame has passed when the first link starts, so the numbers are plain multiples, without the
// extra 1 of the table above: 0.3 s at 60 frames a second gives 18, 36, 54, 72, and 0.4 s in steps
// of 0.05 gives 8, 16, 24.
INSTANTIATE_TEST_SUITE_P(Rates, ChainedWaits,
                         ::testing::Values(ChainCase{"threeTenthsAt60", 1.0 / 60, 0.3f, {18, 36, 54, 72}},
                                           ChainCase{"threeTenthsAt20", 0.05, 0.3f, {6, 12, 18, 24}},
                                           ChainCase{"fifthsAt60", 1.0 / 60, 0.2f, {12, 24, 36, 48, 60}},
                                           ChainCase{"fourTenthsAt20", 0.05, 0.4f, {8, 16, 24}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, BodyRunsAtOnceUpToItsFirstAwaitThenNextFrameResumesOnTheNextPass) {
  Fixture f([](Waiter& w) { w.useNextFrame = true; });
  f.frames(1);
  // The first frame calls start(), which runs the body as far as its await: one step counted, no
  // resume yet.
  EXPECT_EQ(f.w->steps, 1);
  EXPECT_EQ(f.w->resumedAtFrame, -1);
  f.frames(1);
  EXPECT_EQ(f.w->resumedAtFrame, 2);
}

TEST(Routine, PausedClockFreezesAndResumingContinuesWhereItStood) {
  Fixture f([](Waiter& w) { w.seconds = 1.0f; });
  f.frames(30);  // half a second in
  Time::setTimeScale(0.0f);
  f.frames(300);
  EXPECT_EQ(f.w->resumedAtFrame, -1);
  Time::setTimeScale(1.0f);
  // The wait began on frame 1, so 29 of its 60 frames had passed at the pause. The 300 frozen
  // frames bring the count to 330, and the 31 still owed end it on 361.
  f.frames(31);
  EXPECT_EQ(f.w->resumedAtFrame, 361);
}

TEST(Routine, DeactivationEndsRoutinesAndDisablingDoesNot) {
  {
    Fixture f;
    f.frames(10);
    f.w->setEnabled(false);
    f.frames(60);
    // The same frame as for a wait that nothing disturbed, so disabling neither ends nor delays
    // it.
    EXPECT_EQ(f.w->resumedAtFrame, 61) << "a disabled component's routine keeps running";
  }
  {
    Fixture f;
    f.frames(10);
    f.w->gameObject().setActive(false);
    // No frame runs in between: the routine is gone as soon as setActive(false) returns.
    EXPECT_EQ(f.engine.scenes().routines().countFor(f.w), 0u);
    f.w->gameObject().setActive(true);
    // Goes far past frame 61, where the wait would have ended. start() does not run a second time
    // either, as it would have begun a new wait.
    f.frames(120);
    EXPECT_EQ(f.w->resumedAtFrame, -1) << "reactivation does not bring the routine back";
  }
}

TEST(Routine, StopAllEndsOnlyThatComponentsRoutines) {
  Fixture f([](Waiter& w) { w.startOnStart = false; });
  // The second Waiter sits on the same object, so the test tells stopping by component from
  // stopping by object.
  auto* other = f.w->gameObject().addComponent<Waiter>();
  other->startOnStart = false;
  f.w->startRoutine(f.w->ticker());
  other->startRoutine(other->ticker());
  f.frames(3);
  f.w->stopAllRoutines();
  f.frames(3);
  // Three ticks before the stop and none after it, while the other component goes on to six.
  EXPECT_EQ(f.w->steps, 3);
  EXPECT_EQ(other->steps, 6);
}

TEST(Routine, InactiveObjectCannotStartARoutine) {
  Fixture f([](Waiter& w) { w.startOnStart = false; });
  f.w->gameObject().setActive(false);
  f.w->startRoutine(f.w->ticker());
  EXPECT_EQ(f.engine.scenes().routines().count(), 0u);
}

// after counts how far the body gets past its own deactivation: 1 means that it ran on to the next
// await, 2 that it was wrongly resumed from there.
struct SelfStopper : Component {
  int after = 0;
  Routine run() {
    auto w = wait(0.1f);
    co_await w;
    // Code already running is not cut short, so the increment below still happens. The end takes
    // hold at the following co_await.
    gameObject().setActive(false);  // ends this very routine while it runs
    ++after;
    auto again = wait(0.1f);
    co_await again;
    ++after;
  }
  void start() override { startRoutine(run()); }
};

TEST(Routine, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextAwait) {
  Engine e;
  SelfStopper* s = nullptr;
  e.scenes().registerScene("T", [&](Scene& sc) { s = sc.createObject("S")->addComponent<SelfStopper>(); });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("T", err));
  // One second, against the two waits of 0.1 s each, leaves ample time for a second resume to show
  // up.
  for (int i = 0; i < 60; ++i) e.frame(1.0 / 60);
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(e.scenes().routines().count(), 0u);
}

TEST(Routine, SceneUnloadEndsRoutines) {
  Fixture f;
  f.engine.scenes().registerScene("Other", [](Scene& s) { s.createObject("X"); });
  // Enough for start() to run and leave its one-second wait pending, which the count of 1 below
  // confirms before the scene goes.
  f.frames(2);
  ASSERT_EQ(f.engine.scenes().routines().count(), 1u);
  // This only asks for the change of scene; the next frame carries it out.
  f.engine.scenes().loadScene("Other");
  f.frames(1);
  EXPECT_EQ(f.engine.scenes().routines().count(), 0u);
}

}  // namespace
