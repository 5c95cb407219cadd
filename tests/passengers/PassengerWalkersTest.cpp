// Passenger walkers: boarding and alighting over the nav mesh, the three poses, the spline
// walker's hooks and the IK control.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/runtime/Engine.h"
#include "passengers/Agentcontroller.h"
#include "passengers/Anim_Handler.h"
#include "passengers/IKControl.h"
#include "level/LevelObjectivesManager.h"
#include "passengers/SplineWalker.h"
#include "passengers/passengerController.h"

using namespace engine;

namespace {

// Runs passenger components in a minimal world and checks where the figures end up and what their
// animators hold. World loads a floor, a level manager and optional boarding points at once; a
// test then adds a figure and the component under test and lets time pass with seconds(). Posed
// and Walking wrap it for the pose handler and the spline walker. Fields that matter at the start
// must be set before the first seconds() call. The captured log shows calls that leave no other
// trace.
struct World {
  Engine engine;
  LogCapture log;
  Scene* scene = nullptr;
  level::LevelObjectivesManager* lom = nullptr;
  std::vector<GameObject*> doors;

  // A 20 x 20 walkable floor with its top at y = 0 and a level manager whose boarding points
  // stand at x = 8, z = -6, -2, 2, 6 (active as `activeDoors` says).
  explicit World(std::vector<bool> activeDoors = {}, const std::function<void(Scene&)>& more = {}) {
    Log::setQuiet(true);
    engine.scenes().registerScene("P", [&](Scene& s) {
      scene = &s;
      GameObject* floor = s.createObject("Floor");
      floor->setLocalPosition({0, -0.5f, 0});
      floor->setLocalScale({20, 1, 20});
      floor->addComponent<NavMeshSource>();
      lom = s.createObject("LevelObjectivesManager")->addComponent<level::LevelObjectivesManager>();
      for (std::size_t i = 0; i < activeDoors.size(); ++i) {
        GameObject* d = s.createObject("Door" + std::to_string(i));
        d->setLocalPosition({8, 0, -6.0f + 4.0f * static_cast<float>(i)});
        d->setActive(activeDoors[i]);
        doors.push_back(d);
        lom->Destinations_Trains.push_back(d);
      }
      if (more) more(s);
    });
    std::string err;
    EXPECT_TRUE(engine.scenes().loadSceneNow("P", err)) << err;
  }
  // Leaves the component under test to the caller. The position is set before the agent is added,
  // so the agent starts from the requested spot.
  GameObject* passenger(const std::string& name, const Vec3& at) {
    GameObject* o = engine.scenes().createObject(name);
    o->setPosition(at);
    o->addComponent<Animator>();
    o->addComponent<NavMeshAgent>();
    return o;
  }
  void seconds(float s) {
    // Rounds to whole frames instead of truncating: 0.1f becomes 6 frames and 0.05f becomes 3,
    // even if the float product falls slightly short.
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.frame(1.0 / 60);
  }
};

// Height is left out, so an agent resting slightly above or below its target's y still counts as
// having arrived.
float flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST(Agentcontroller, BoardsAtTheLastActiveBoardingPoint) {
  struct Case {
    const char* name;
    std::vector<bool> doors;
    int expected;  // -1: none
  };
  const Case cases[] = {
      {"two active: the later", {true, false, true, false}, 2},
      {"only the first", {true, false, false, false}, 0},
      {"none active", {false, false, false, false}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Inactive points are skipped: with points 0 and 2 active the passenger goes to 2, at z = 2,
    // although point 3 comes later in the list.
    World w(c.doors);
    GameObject* p = w.passenger("Boarder", {-6, 0, 0});
    auto* ac = p->addComponent<passengers::Agentcontroller>();
    w.seconds(0.1f);
    EXPECT_FLOAT_EQ(p->getComponent<Animator>()->getFloat("Forward"), 0.5f);
    if (c.expected < 0) {
      EXPECT_EQ(ac->currentDestination(), nullptr);
      w.seconds(5.0f);
      EXPECT_LT(flat(p->position(), {-6, 0, 0}), 1e-3f);  // stands
      continue;
    }
    EXPECT_EQ(ac->currentDestination(), w.doors[static_cast<std::size_t>(c.expected)]);
    EXPECT_FLOAT_EQ(p->getComponent<NavMeshAgent>()->speed, 0.6f);
    // At 0.6 per second, 40 s allow 24 units; the longest route here, from (-6, 0) to point 0 at
    // (8, -6), is about 15.2.
    w.seconds(40.0f);
    EXPECT_LT(flat(p->position(), w.doors[static_cast<std::size_t>(c.expected)]->position()), 0.1f);
  }
}

TEST(Agentcontroller, WalksOnAtWalkingSpeedAfterIdle) {
  World w({true});
  GameObject* p = w.passenger("Boarder", {-6, 0, -6});
  auto* ac = p->addComponent<passengers::Agentcontroller>();
  w.seconds(2.0f);
  // Changes the animator value only; the agent keeps its path and its speed.
  ac->Idle();
  EXPECT_FLOAT_EQ(p->getComponent<Animator>()->getFloat("Forward"), 0.0f);
  // The boarding point is 14 away at the start and 4 s at 0.6 cover only 2.4, so the passenger
  // cannot arrive during the measurement and distance over time gives its speed.
  const Vec3 before = p->position();
  w.seconds(2.0f);
  EXPECT_NEAR(flat(p->position(), before) / 2.0f, 0.6f, 0.03f);  // still walking, at 0.6
  ac->Run();
  EXPECT_FLOAT_EQ(p->getComponent<Animator>()->getFloat("Forward"), 0.5f);
}

TEST(Agentcontroller, RunFollowsAMovedBoardingPoint) {
  World w({true});
  GameObject* p = w.passenger("Boarder", {-6, 0, 0});
  auto* ac = p->addComponent<passengers::Agentcontroller>();
  w.seconds(1.0f);
  w.doors[0]->setPosition({-6, 0, 8});
  // The first path led to (8, 0, -6), so the object's position has to be read again here. The new
  // place is about 8 away, within the 18 units that 30 s at 0.6 allow.
  ac->Run();
  w.seconds(30.0f);
  EXPECT_LT(flat(p->position(), {-6, 0, 8}), 0.1f);
}

TEST(Agentcontroller_Drop, WalksToItsDestinationAndWithoutOneStands) {
  for (bool withDestination : {true, false}) {
    SCOPED_TRACE(withDestination);
    World w;
    GameObject* p = w.passenger("Alighter", {5, 0, 5});
    auto* d = p->addComponent<passengers::Agentcontroller_Drop>();
    // Assigned before the first frame. Without a destination the passenger stays put, yet the
    // walking value is still set in the animator.
    if (withDestination) {
      d->Destination = w.engine.scenes().createObject("Exit");
      d->Destination->setPosition({-5, 0, 5});
    }
    w.seconds(25.0f);
    EXPECT_LT(flat(p->position(), withDestination ? Vec3(-5, 0, 5) : Vec3(5, 0, 5)), 0.1f);
    EXPECT_FLOAT_EQ(p->getComponent<Animator>()->getFloat("Forward"), 0.5f);
  }
}

struct Posed {
  World w;
  GameObject* figure = nullptr;
  passengers::Anim_Handler* h = nullptr;
  Animator* anim = nullptr;
  // No start flag is set, so after these frames the three parameters are still false and the yaw
  // is still 30, a neutral beginning for the pose tests.
  Posed() {
    figure = w.engine.scenes().createObject("Figure");
    figure->setLocalEulerAngles({0, 30, 0});
    anim = figure->addComponent<Animator>();
    h = figure->addComponent<passengers::Anim_Handler>();
    h->Idle_Param_Name = "Idle";
    h->Move_Param_Name = "Move";
    h->Sit_Param_Name = "Sit";
    w.seconds(0.1f);
  }
  std::array<bool, 3> bools() const { return {anim->getBool("Idle"), anim->getBool("Move"), anim->getBool("Sit")}; }
};

TEST(Anim_Handler, PosesByName) {
  struct Case {
    const char* name;
    std::array<bool, 3> bools;  // idle, move, sit after the call
    float yaw;                  // [deg] local
  };
  // Idle and sit end at a local yaw of 127, while walking keeps the 30 the figure had. Names are
  // matched with case, so "Sit" is not "sit".
  const Case cases[] = {
      {"idle", {true, false, false}, 127.0f},
      {"walk", {false, true, false}, 30.0f},
      {"sit", {false, false, true}, 127.0f},
      {"Sit", {false, false, false}, 30.0f},  // not a pose name: nothing changes
      {"", {false, false, false}, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Posed p;
    p.h->Handle_Anim(c.name);
    EXPECT_EQ(p.bools(), c.bools);
    EXPECT_NEAR(p.figure->localEulerAngles().y, c.yaw, 1e-3f);
  }
}

TEST(Anim_Handler, StartPoseAndWalkRun) {
  struct Case {
    bool idle, move, sit;
    std::array<bool, 3> bools;
  };
  // The first flag set wins in the order idle, move, sit: all three together give idle, and move
  // with sit gives move.
  for (const Case c : {Case{true, true, true, {true, false, false}}, Case{false, true, true, {false, true, false}},
                       Case{false, false, true, {false, false, true}}, Case{false, false, false, {false, false, false}}}) {
    World w;
    GameObject* f = w.engine.scenes().createObject("Figure");
    f->setLocalEulerAngles({0, 30, 0});
    auto* a = f->addComponent<Animator>();
    auto* h = f->addComponent<passengers::Anim_Handler>();
    h->Idle_Param_Name = "Idle";
    h->Move_Param_Name = "Move";
    h->Sit_Param_Name = "Sit";
    h->Is_Idle_start = c.idle;
    h->Is_Move_start = c.move;
    h->Is_Sit_start = c.sit;
    w.seconds(0.1f);
    EXPECT_EQ((std::array<bool, 3>{a->getBool("Idle"), a->getBool("Move"), a->getBool("Sit")}), c.bools);
    EXPECT_NEAR(f->localEulerAngles().y, 30.0f, 1e-3f);  // the start pose does not turn it
  }
  Posed p;
  // The logged text ends in the Move parameter's name, which lets the spline walker tests count
  // how often the pose was set.
  p.h->Walk_Run();
  EXPECT_EQ(p.bools(), (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(p.w.log.count("walkkkMove"), 1);
}

TEST(passengerController, SetsWalkOnItsFirstFrame) {
  for (bool v : {true, false}) {
    World w;
    GameObject* f = w.engine.scenes().createObject("Figure");
    auto* a = f->addComponent<Animator>();
    // Starts at the opposite value, so a component that never wrote the parameter would fail in
    // both rounds.
    a->setBool("walk", !v);
    f->addComponent<passengers::passengerController>()->value = v;
    w.seconds(0.05f);
    EXPECT_EQ(a->getBool("walk"), v);
  }
}

// A passenger in a group, with a three-point path beside it; its walker starts disabled.
struct Walking {
  World w;
  GameObject* group = nullptr;
  GameObject* passenger = nullptr;
  GameObject* path = nullptr;
  passengers::SplineWalker* walker = nullptr;
  passengers::Anim_Handler* handler = nullptr;
  Animator* anim = nullptr;
  explicit Walking(bool reverse = false, bool withHandler = true) {
    group = w.engine.scenes().createObject("Passengers");
    path = w.engine.scenes().createObject("Path", group);
    // Points at x = 0, 2 and 4 make a straight path 4 long; at speed 1, a second of walking is one
    // unit along x.
    for (int i = 0; i < 3; ++i) w.engine.scenes().createObject("W" + std::to_string(i), path)->setLocalPosition({2.0f * i, 0, 4});
    passenger = w.engine.scenes().createObject("Passenger", group);
    passenger->setLocalPosition({0, 0, 4});
    passenger->setLocalEulerAngles({0, 90, 0});
    anim = passenger->addComponent<Animator>();
    if (withHandler) {
      handler = passenger->addComponent<passengers::Anim_Handler>();
      handler->Idle_Param_Name = "Idle";
      handler->Move_Param_Name = "Move";
      handler->Sit_Param_Name = "Sit";
      handler->Is_Idle_start = true;
    }
    walker = passenger->addComponent<passengers::SplineWalker>();
    walker->path = path;
    walker->reverse = reverse;
    walker->speed = 1.0f;
    // Disabled before the first frame, so the six frames below start the handler but not the
    // walker, whose own start is still ahead when a test enables it.
    walker->setEnabled(false);
    w.seconds(0.1f);
  }
};

TEST(SplineWalker, EnablingStartsTheWalkInTheWalkingPose) {
  Walking s;
  s.walker->setEnabled(true);  // its first enabling: the handler is not known yet
  EXPECT_TRUE(s.anim->getBool("walk"));
  EXPECT_EQ(s.w.log.count("walkkk"), 0);
  s.w.seconds(1.0f);
  EXPECT_NEAR(s.passenger->position().x, 1.0f, 0.05f);
  s.walker->pause(0.0f);
  s.walker->resume();
  EXPECT_EQ(s.w.log.count("walkkkMove"), 1);
  s.walker->setEnabled(false);
  s.walker->setEnabled(true);  // later enablings set the walk pose through the start
  // The count includes the line from resume(), so 2 means that this enabling added exactly one.
  EXPECT_EQ(s.w.log.count("walkkkMove"), 2);
  EXPECT_TRUE(s.anim->getBool("Move"));
}

TEST(SplineWalker, SwitchingTheGroupOffPutsThePassengerBackAndLeavesItStill) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse" : "forwards");
    Walking s(reverse);
    s.walker->setEnabled(true);
    s.w.seconds(1.5f);
    s.group->setActive(false);
    s.group->setActive(true);
    // The place to return to is where the walk begins: x = 0 forwards, but x = 4 in reverse,
    // although the passenger was created at x = 0.
    const Vec3 first = reverse ? Vec3(4, 0, 4) : Vec3(0, 0, 4);
    EXPECT_LT(glm::distance(s.passenger->position(), first), 1e-3f);
    EXPECT_NEAR(s.passenger->localEulerAngles().y, 90.0f, 1e-3f);
    // The walker's own flag is off, so switching the group on again does not restart the walk; the
    // 2 s below confirm it.
    EXPECT_FALSE(s.walker->enabled());
    s.w.seconds(2.0f);
    EXPECT_LT(glm::distance(s.passenger->position(), first), 1e-3f);
  }
}

TEST(SplineWalker, WithoutAPathOrHandler) {
  Walking s(false, false);
  s.walker->setEnabled(true);
  s.w.seconds(1.0f);
  EXPECT_NEAR(s.passenger->position().x, 1.0f, 0.05f);  // no handler: it walks all the same
  Walking t;
  t.walker->path = nullptr;
  t.walker->setEnabled(true);
  t.w.seconds(1.0f);
  EXPECT_LT(glm::distance(t.passenger->position(), Vec3(0, 0, 4)), 1e-3f);
  // Sixty frames pass, but the missing path is reported once and not per frame.
  EXPECT_EQ(t.w.log.count("SplineWalker.path"), 1);
  EXPECT_EQ(t.w.log.count("walkkk"), 0);
}

TEST(IKControl, SwitchedOffClearsEveryWeightOnEveryPass) {
  World w;
  GameObject* f = w.engine.scenes().createObject("Figure");
  auto* a = f->addComponent<Animator>();
  auto* ik = f->addComponent<passengers::IKControl>();
  GameObject* t = w.engine.scenes().createObject("Target");
  t->setPosition({1, 2, 3});
  ik->lookObj = ik->rightHandObj = ik->leftHandObj = t;
  ik->ikActive = true;
  w.seconds(0.05f);
  EXPECT_FLOAT_EQ(a->lookAtWeight(), 1.0f);
  EXPECT_EQ(a->getIKPosition(AvatarIKGoal::LeftHand), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(a->getIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);
  ik->ikActive = false;
  // The weights are raised again before each frame. Clearing them just once, when ikActive goes
  // false, would pass the first round and fail the second.
  for (int pass = 0; pass < 3; ++pass) {
    for (AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
      a->setIKPositionWeight(g, 1.0f);
      a->setIKRotationWeight(g, 1.0f);
    }
    a->setLookAtWeight(1.0f);
    w.engine.frame(1.0 / 60);
    for (AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
      EXPECT_EQ(a->getIKPositionWeight(g), 0.0f);
      EXPECT_EQ(a->getIKRotationWeight(g), 0.0f);
    }
    EXPECT_EQ(a->lookAtWeight(), 0.0f);
  }
}

TEST(IKControl, EmptyTargetsLeaveTheirGoalsAlone) {
  World w;
  GameObject* f = w.engine.scenes().createObject("Figure");
  auto* a = f->addComponent<Animator>();
  auto* ik = f->addComponent<passengers::IKControl>();
  GameObject* t = w.engine.scenes().createObject("Cup");
  t->setPosition({0.3f, 1.0f, 0.4f});
  // Only the right hand gets a target. The left hand and the look direction have none and must
  // keep a weight of 0 even though the control is on.
  ik->rightHandObj = t;
  ik->ikActive = true;
  w.seconds(0.05f);
  EXPECT_FLOAT_EQ(a->getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
  EXPECT_FLOAT_EQ(a->getIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
  EXPECT_FLOAT_EQ(a->lookAtWeight(), 0.0f);
}

}  // namespace
