// Routine timing on the scaled clock and the rules that end routines.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

struct Waiter : Component {
  float seconds = 1.0f;
  bool useNextFrame = false;
  bool startOnStart = true;
  // Stays -1 until the wait is over, so -1 in a check means the routine never resumed.
  std::int64_t resumedAtFrame = -1;
  int steps = 0;

  // steps is 1 while the routine waits and 2 once it has resumed.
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
  // Never returns by itself, so it runs until something stops it. steps grows by one per resume,
  // not at the start.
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

struct Fixture {
  Engine engine;
  Waiter* w = nullptr;
  // The setup callback runs while the scene is being built, before the first frame calls start(),
  // so the values it sets are the ones the routine sees.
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

struct TimingCase {
  const char* name;
  float scale;
  float seconds;
  std::int64_t expectedFrame;  // -1: never within the run
};

class RoutineTiming : public ::testing::TestWithParam<TimingCase> {};

// Started in start() on frame 1; frame k ends at k/60 x scale on the scaled clock.
TEST_P(RoutineTiming, WaitComesDueOnTheScaledClock) {
  const TimingCase c = GetParam();
  Fixture f([&](Waiter& w) { w.seconds = c.seconds; });
  Time::setTimeScale(c.scale);
  // 600 frames are 10 s unscaled, far beyond the latest expected frame, so a -1 does not come from
  // stopping too early.
  f.frames(600);
  EXPECT_EQ(f.w->resumedAtFrame, c.expectedFrame);
}

// At scale 1 the wait starts at 1/60 s and is due at 61/60, which is frame 61. At scale 2 it runs
// from 2/60 to 62/60, so frame 31; at 0.5 from 1/120 to 121/120, so frame 121. A zero wait still
// resumes on the next frame, not in the one that started it.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTiming,
                         ::testing::Values(TimingCase{"scale1", 1.0f, 1.0f, 61}, TimingCase{"scale2", 2.0f, 1.0f, 31},
                                           TimingCase{"scale0", 0.0f, 1.0f, -1},
                                           TimingCase{"zeroWait", 1.0f, 0.0f, 2},
                                           TimingCase{"halfScale", 0.5f, 1.0f, 121}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, BodyRunsAtOnceUpToItsFirstAwaitThenNextFrameResumesOnTheNextPass) {
  Fixture f([](Waiter& w) { w.useNextFrame = true; });
  f.frames(1);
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
  // 30 frames before the pause and 31 after it make the 61 that the wait needs. The frame counter
  // also counted the 300 paused ones, hence 361.
  f.frames(31);
  EXPECT_EQ(f.w->resumedAtFrame, 361);
}

TEST(Routine, DeactivationEndsRoutinesAndDisablingDoesNot) {
  {
    Fixture f;
    f.frames(10);
    f.w->setEnabled(false);
    f.frames(60);
    EXPECT_EQ(f.w->resumedAtFrame, 61) << "a disabled component's routine keeps running";
  }
  {
    Fixture f;
    f.frames(10);
    f.w->gameObject().setActive(false);
    EXPECT_EQ(f.engine.scenes().routines().countFor(f.w), 0u);
    // start() has already run and is not called again on reactivation, so nothing begins a new
    // routine either.
    f.w->gameObject().setActive(true);
    f.frames(120);
    EXPECT_EQ(f.w->resumedAtFrame, -1) << "reactivation does not bring the routine back";
  }
}

TEST(Routine, StopAllEndsOnlyThatComponentsRoutines) {
  Fixture f([](Waiter& w) { w.startOnStart = false; });
  auto* other = f.w->gameObject().addComponent<Waiter>();
  // Still in time although the component is already awake: start() does not run before the next
  // frame.
  other->startOnStart = false;
  f.w->startRoutine(f.w->ticker());
  other->startRoutine(other->ticker());
  f.frames(3);
  f.w->stopAllRoutines();
  f.frames(3);
  // Each ticker adds one step a frame. The stopped one stays at 3 while the other goes on to 6,
  // though both sit on the same object, so stopping goes by component.
  EXPECT_EQ(f.w->steps, 3);
  EXPECT_EQ(other->steps, 6);
}

TEST(Routine, InactiveObjectCannotStartARoutine) {
  Fixture f([](Waiter& w) { w.startOnStart = false; });
  f.w->gameObject().setActive(false);
  f.w->startRoutine(f.w->ticker());
  // The call is refused without an error, and no routine is left waiting for the object to become
  // active.
  EXPECT_EQ(f.engine.scenes().routines().count(), 0u);
}

struct SelfStopper : Component {
  int after = 0;
  Routine run() {
    auto w = wait(0.1f);
    co_await w;
    gameObject().setActive(false);  // ends this very routine while it runs
    // Still runs, because a routine can only be ended where it suspends. The second increment is
    // never reached.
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
  // 60 frames are 1 s, while both waits together take only 0.2 s, so a routine that had survived
  // would have raised the count to 2.
  for (int i = 0; i < 60; ++i) e.frame(1.0 / 60);
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(e.scenes().routines().count(), 0u);
}

TEST(Routine, SceneUnloadEndsRoutines) {
  Fixture f;
  f.engine.scenes().registerScene("Other", [](Scene& s) { s.createObject("X"); });
  // The wait lasts 1 s from frame 1, so it is still pending here and on the next frame; only the
  // unload can end it.
  f.frames(2);
  ASSERT_EQ(f.engine.scenes().routines().count(), 1u);
  // Only asks for the change of scene, which takes place during the next frame.
  f.engine.scenes().loadScene("Other");
  f.frames(1);
  EXPECT_EQ(f.engine.scenes().routines().count(), 0u);
}

}  // namespace
