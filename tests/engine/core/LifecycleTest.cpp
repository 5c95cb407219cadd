// Order of the life-cycle hooks and the activation rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// Components in these tests log each hook as "label:hook" through this global pointer, and the
// tests compare the log with the exact order expected. The fixture points it at its own vector in
// SetUp, `load` builds and wakes a scene from a lambda, `frame` steps the engine once, and `take`
// hands over the log and empties it. Each expectation therefore covers only what ran since the
// previous `take`.
std::vector<std::string>* g_events = nullptr;

struct Recorder : Component {
  std::string label = "?";
  void note(const char* hook) {
    if (g_events) g_events->push_back(label + ":" + hook);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
};

// The label is set before the component is attached, because attaching to an active object in a
// loaded scene runs awake at once, which would otherwise log "?:awake". The cast relies on
// addComponent returning the very component it was given.
Recorder* addRecorder(GameObject* o, const std::string& label) {
  auto r = std::make_unique<Recorder>();
  r->label = label;
  return static_cast<Recorder*>(o->addComponent(std::move(r)));
}

class Lifecycle : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<std::string> events;
  void SetUp() override { g_events = &events; }
  // Members are destroyed in reverse order, so `events` is gone before `engine`. With the pointer
  // null, a hook that runs while the engine is torn down logs nothing instead of writing to a dead
  // vector.
  void TearDown() override { g_events = nullptr; }
  // The builder runs before this returns, so tests may capture local pointers by reference and use
  // them straight afterwards. Hooks wait until the whole scene is built. A failed ASSERT leaves
  // only this helper, not the calling test.
  void load(std::function<void(Scene&)> build) {
    engine.scenes().registerScene("T", std::move(build));
    std::string err;
    ASSERT_TRUE(engine.scenes().loadSceneNow("T", err)) << err;
  }
  void frame() { engine.frame(1.0 / 60); }
  std::vector<std::string> take() {
    auto out = events;
    events.clear();
    return out;
  }
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, LoadWakesInHierarchyOrderThenFirstFrameStartsBeforeUpdates) {
  load([](Scene& s) {
    GameObject* a = s.createObject("A");
    addRecorder(a, "a1");
    addRecorder(a, "a2");
    addRecorder(s.createObject("B", a), "b");
  });
  // Awake and onEnable come in pairs per component, not as two passes over the scene; the parent's
  // components come before the child's.
  EXPECT_EQ(take(), (V{"a1:awake", "a1:onEnable", "a2:awake", "a2:onEnable", "b:awake", "b:onEnable"}));
  frame();
  EXPECT_EQ(take(), (V{"a1:start", "a2:start", "b:start", "a1:update", "a2:update", "b:update", "a1:lateUpdate",
                       "a2:lateUpdate", "b:lateUpdate"}));
  frame();
  EXPECT_EQ(take(), (V{"a1:update", "a2:update", "b:update", "a1:lateUpdate", "a2:lateUpdate", "b:lateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectSleepsUntilActivatedAndAwakesOnce) {
  GameObject* o = nullptr;
  load([&](Scene& s) {
    o = s.createObject("Sleeper");
    o->setActive(false);
    addRecorder(o, "r");
  });
  frame();
  EXPECT_EQ(take(), V{});
  o->setActive(true);
  EXPECT_EQ(take(), (V{"r:awake", "r:onEnable"}));
  o->setActive(false);
  EXPECT_EQ(take(), (V{"r:onDisable"}));
  o->setActive(true);
  EXPECT_EQ(take(), (V{"r:onEnable"}));
  frame();
  // Start was still owed: the object had been enabled twice, but no frame had run while it was
  // active.
  EXPECT_EQ(take(), (V{"r:start", "r:update", "r:lateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
  Recorder* r = nullptr;
  load([&](Scene& s) {
    r = addRecorder(s.createObject("A"), "r");
    r->setEnabled(false);
  });
  // Unlike a component on an inactive object, a disabled one on an active object does awake; only
  // onEnable and start are held back.
  EXPECT_EQ(take(), (V{"r:awake"}));
  frame();
  EXPECT_EQ(take(), V{});
  r->setEnabled(true);
  EXPECT_EQ(take(), (V{"r:onEnable"}));
  frame();
  EXPECT_EQ(take(), (V{"r:start", "r:update", "r:lateUpdate"}));
}

TEST_F(Lifecycle, ParentDeactivationDisablesChildrenButKeepsTheirOwnFlag) {
  GameObject *parent = nullptr, *child = nullptr;
  load([&](Scene& s) {
    parent = s.createObject("P");
    child = s.createObject("C", parent);
    addRecorder(child, "c");
  });
  take();
  parent->setActive(false);
  EXPECT_EQ(take(), (V{"c:onDisable"}));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  // Switching the child off under an inactive parent logs nothing, since it is already disabled in
  // the hierarchy. The empty log below covers this call and the parent's return together.
  child->setActive(false);
  parent->setActive(true);
  EXPECT_EQ(take(), V{});  // the child's own flag keeps it asleep
  child->setActive(true);
  EXPECT_EQ(take(), (V{"c:onEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* o = nullptr;
  load([&](Scene& s) {
    o = s.createObject("Doomed");
    addRecorder(o, "d");
    addRecorder(s.createObject("Keeper"), "k");
  });
  frame();
  take();
  engine.scenes().destroy(*o);
  EXPECT_EQ(take(), V{});  // nothing runs at the call
  EXPECT_EQ(engine.scenes().find("Doomed"), o);
  frame();
  // The doomed object gets no update in its last frame, although `find` still returned it
  // beforehand, and its closing hooks come after the others' lateUpdate.
  EXPECT_EQ(take(), (V{"k:update", "k:lateUpdate", "d:onDisable", "d:onDestroy"}));
  EXPECT_EQ(engine.scenes().find("Doomed"), nullptr);
  frame();
  EXPECT_EQ(take(), (V{"k:update", "k:lateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedToActiveObjectWakesAtOnceAndStartsNextFrame) {
  GameObject* o = nullptr;
  load([&](Scene& s) { o = s.createObject("A"); });
  frame();
  addRecorder(o, "late");
  EXPECT_EQ(take(), (V{"late:awake", "late:onEnable"}));
  frame();
  EXPECT_EQ(take(), (V{"late:start", "late:update", "late:lateUpdate"}));
}

struct SelfDeactivator : Component {
  void awake() override { gameObject().setActive(false); }
};

TEST_F(Lifecycle, AwakeThatDeactivatesItsObjectStopsTheWakeOfTheRest) {
  GameObject* o = nullptr;
  load([&](Scene& s) {
    o = s.createObject("A");
    o->addComponent<SelfDeactivator>();
    // Added second, so its turn to wake comes after the object has already been switched off.
    addRecorder(o, "after");
  });
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(take(), V{});
  o->setActive(true);
  // SelfDeactivator does not awake a second time; if it did, the object would switch itself off
  // again before "after" could wake.
  EXPECT_EQ(take(), (V{"after:awake", "after:onEnable"}));
}

TEST_F(Lifecycle, ReparentingIntoAnInactiveParentDisables) {
  GameObject *a = nullptr, *hidden = nullptr;
  load([&](Scene& s) {
    a = s.createObject("A");
    addRecorder(a, "a");
    hidden = s.createObject("Hidden");
    hidden->setActive(false);
  });
  take();
  a->setLocalPosition({1, 2, 3});
  hidden->setLocalPosition({10, 0, 0});
  ASSERT_TRUE(a->setParent(hidden));
  EXPECT_EQ(take(), (V{"a:onDisable"}));
  EXPECT_NEAR(a->position().x, 1.0f, 1e-5f);  // world placement kept
  // World x stays 1 under a parent at x = 10, so the local x becomes 1 - 10 = -9.
  EXPECT_NEAR(a->localPosition().x, -9.0f, 1e-5f);
  EXPECT_FALSE(hidden->setParent(a));  // no cycles
}

// An update that changes other components in the middle of the pass: the pass goes on in
// order from where it was, so what it enables further on runs in this pass, what it disables
// does not, one enabled behind it waits a frame, and one it adds waits for the next pass.
struct Meddler : Component {
  // All three targets must be set before `armed`, since update dereferences them unchecked.
  Component* enableBehind = nullptr;
  Component* enableAhead = nullptr;
  Component* disableAhead = nullptr;
  bool armed = false;
  void update() override {
    if (g_events) g_events->push_back("meddler:update");
    if (!armed) return;
    // Disarming first makes the changes happen in one update only, so the following frame shows
    // their plain result.
    armed = false;
    enableBehind->setEnabled(true);
    enableAhead->setEnabled(true);
    disableAhead->setEnabled(false);
    addRecorder(&gameObject(), "added");
  }
};

TEST_F(Lifecycle, AnUpdateThatEnablesDisablesOrAddsOthersTakesEffectInOrder) {
  Recorder *behind = nullptr, *ahead = nullptr, *goner = nullptr;
  Meddler* m = nullptr;
  // The update order built here is behind, meddler, ahead, goner: components in order of adding,
  // child B after its parent A, then C.
  load([&](Scene& s) {
    GameObject* o = s.createObject("A");
    behind = addRecorder(o, "behind");
    m = o->addComponent<Meddler>();
    ahead = addRecorder(s.createObject("B", o), "ahead");
    goner = addRecorder(s.createObject("C"), "goner");
  });
  m->enableBehind = behind;
  m->enableAhead = ahead;
  m->disableAhead = goner;
  // This frame uses up the pending starts, so the only start logged later is that of "added".
  frame();
  behind->setEnabled(false);
  ahead->setEnabled(false);
  take();
  m->armed = true;
  frame();
  // "behind" missed its turn in the update pass but is enabled in time for lateUpdate, while
  // "goner" gets neither.
  EXPECT_EQ(take(), (V{"meddler:update", "behind:onEnable", "ahead:onEnable", "goner:onDisable", "added:awake",
                       "added:onEnable", "ahead:update", "behind:lateUpdate", "ahead:lateUpdate"}));
  frame();
  // "added" updates after "ahead" even though it sits on the parent object: a late addition goes
  // to the end, not to its place in the hierarchy.
  EXPECT_EQ(take(), (V{"added:start", "behind:update", "meddler:update", "ahead:update", "added:update",
                       "behind:lateUpdate", "ahead:lateUpdate", "added:lateUpdate"}));
}

// A registered type is listed only for the per-frame hooks it (or a base below Component)
// overrides; a hook inherited from a base still runs.
struct CountingBase : Component {
  int updates = 0;
  void update() override { ++updates; }
};
struct StartingLeaf : CountingBase {
  bool started = false;
  void start() override { started = true; }
};
struct OnlyLate : Component {
  int lates = 0;
  void lateUpdate() override { ++lates; }
};

TEST_F(Lifecycle, ARegisteredTypeRunsTheHooksItOrItsBaseOverrides) {
  // The update bit comes from CountingBase, the start bit from the leaf itself.
  EXPECT_EQ(detail::hooksOf<StartingLeaf>(), kHookStart | kHookUpdate);
  EXPECT_EQ(detail::hooksOf<OnlyLate>(), kHookLateUpdate);
  // Awake is overridden here but is not among the listed hooks, so the mask is empty.
  EXPECT_EQ(detail::hooksOf<SelfDeactivator>(), 0);
  EXPECT_EQ(detail::hooksOf<Recorder>(), kHookStart | kHookUpdate | kHookLateUpdate);
  Registry::global().add<StartingLeaf>("LifecycleStartingLeaf");
  Registry::global().add<OnlyLate>("LifecycleOnlyLate");
  StartingLeaf* leaf = nullptr;
  OnlyLate* late = nullptr;
  load([&](Scene& s) {
    GameObject* o = s.createObject("A");
    leaf = o->addComponent<StartingLeaf>();
    late = o->addComponent<OnlyLate>();
  });
  frame();
  frame();
  EXPECT_TRUE(leaf->started);
  EXPECT_EQ(leaf->updates, 2);
  EXPECT_EQ(late->lates, 2);
}

}  // namespace
