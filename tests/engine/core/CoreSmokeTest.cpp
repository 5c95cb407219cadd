/*
 * Loads a scene with one component and drives it for 60 frames of 1/60 s. This shows that awake
 * runs once at load, update runs once a frame, and a routine started in start() gets past its
 * half-second wait.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
struct Counter : Component {
  int updates = 0;
  int awakes = 0;
  bool done = false;
  void awake() override { ++awakes; }
  void update() override { ++updates; }
  Routine later() {
    auto w = wait(0.5f);
    co_await w;
    done = true;
  }
  void start() override { startRoutine(later()); }
};
}  // namespace

TEST(CoreSmoke, FrameRunsUpdatesAndRoutines) {
  Engine e;
  e.scenes().registerScene("S", [](Scene& s) { s.createObject("A")->addComponent<Counter>(); });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("S", err)) << err;
  auto* c = e.scenes().findObjectOfType<Counter>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->awakes, 1);
  for (int i = 0; i < 60; ++i) e.frame(1.0 / 60);
  EXPECT_EQ(c->updates, 60);
  EXPECT_TRUE(c->done);
}
