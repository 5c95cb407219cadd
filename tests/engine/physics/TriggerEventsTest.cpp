/*
 * Moves shapes into, through and out of triggers and checks which enter, stay and exit calls each
 * side gets on each physics step. A test sets positions or switches objects, then steps; the world
 * calls the Recorder components, and the test compares their letters. Some tests clear the traces
 * before each step to see that step alone, others let them grow to show a whole history such as
 * "ESSESX". The later tests change the world from inside a call, where the rest of the same
 * dispatch must respect the change, and check that a component starts before its first contact.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// The mover walks along X from -5.1 in steps of 0.5 (21 steps), one physics step each,
// through something standing at the origin. A trace has one mark per step: '-' for nothing,
// otherwise the letters of the calls of that step.
constexpr int kSteps = 21;
// k = 7 gives -1.6, 8 gives -1.1, 13 gives 1.4 and 14 gives 1.9. With the limit at 1.5 the enter
// falls on step 8, the last stay on 13 and the exit on 14.
Vec3 moverAt(int k) { return Vec3(-5.1f + 0.5f * static_cast<float>(k), 0.0f, 0.0f); }

// Joins the marks without separators: {"", "E", "S"} gives "-ES". A step with two calls adds two
// letters, so the result grows longer than the expected string and the comparison fails.
std::string perStep(const std::vector<std::string>& marks) {
  std::string s;
  for (const auto& m : marks) s += m.empty() ? "-" : m;
  return s;
}

// One walk: what moves, what stands at the origin, and the trace both should record.
struct WalkCase {
  const char* name;
  Shape moverShape;
  Body moverBody;
  bool moverTrigger;
  Body standBody;
  bool standTrigger;
  // Multiplied by standScale: edge 1 at scale 2 must act like edge 2 at scale 1.
  Vec3 standSize;     // box edges
  Vec3 standScale;
  // About Y. At 90 the box of depth 0.4 turns that side along X, so the limit is 0.2 + 0.5 = 0.7
  // and the mover is inside only at -0.6, -0.1 and 0.4.
  float standYaw;     // degrees
  // Shifts the shape, not the object. At x = 2 the inside range becomes 0.5 to 3.5, so the enter
  // comes at 0.9 (step 12) and the exit at 3.9 (step 18).
  Vec3 standCenter;
  // One character for each of the 21 steps. The lying capsule reaches 1 along X instead of 0.5, so
  // its limit is 2: it enters one step sooner and leaves one later.
  const char* expected;  // the same on both sides
};

// Inside when |x| < 1.5 for a 2-unit box and a mover half a unit thick along X; no case puts
// the mover exactly on a face.
const WalkCase kWalks[] = {
    {"KinematicBoxThroughStaticTrigger", Shape::Box, Body::Kinematic, false, Body::None, true, Vec3(2), Vec3(1), 0,
     Vec3(0), "--------ESSSSSX------"},
    {"SphereThroughStaticTrigger", Shape::Sphere, Body::Kinematic, false, Body::None, true, Vec3(2), Vec3(1), 0,
     Vec3(0), "--------ESSSSSX------"},
    {"UprightCapsuleThroughStaticTrigger", Shape::CapsuleY, Body::Kinematic, false, Body::None, true, Vec3(2),
     Vec3(1), 0, Vec3(0), "--------ESSSSSX------"},
    {"LyingCapsuleReachesFurther", Shape::CapsuleX, Body::Kinematic, false, Body::None, true, Vec3(2), Vec3(1), 0,
     Vec3(0), "-------ESSSSSSSX-----"},
    {"TriggerMoverThroughStaticSolid", Shape::Box, Body::Kinematic, true, Body::None, false, Vec3(2), Vec3(1), 0,
     Vec3(0), "--------ESSSSSX------"},
    {"StaticMoverThroughKinematicTrigger", Shape::Box, Body::None, false, Body::Kinematic, true, Vec3(2), Vec3(1), 0,
     Vec3(0), "--------ESSSSSX------"},
    {"TriggerThroughTriggerWithBody", Shape::Box, Body::Kinematic, true, Body::None, true, Vec3(2), Vec3(1), 0,
     Vec3(0), "--------ESSSSSX------"},
    {"ScaleAppliesToTheShape", Shape::Box, Body::Kinematic, false, Body::None, true, Vec3(1), Vec3(2), 0, Vec3(0),
     "--------ESSSSSX------"},
    {"RotationAppliesToTheShape", Shape::Box, Body::Kinematic, false, Body::None, true, Vec3(2, 2, 0.4f), Vec3(1),
     90, Vec3(0), "---------ESSX--------"},
    {"CenterOffsetsTheShape", Shape::Box, Body::Kinematic, false, Body::None, true, Vec3(2), Vec3(1), 0,
     Vec3(2, 0, 0), "------------ESSSSSX--"},
    // Without a Rigidbody on either side nothing is reported, trigger or not.
    {"StaticThroughStaticTrigger", Shape::Box, Body::None, false, Body::None, true, Vec3(2), Vec3(1), 0, Vec3(0),
     "---------------------"},
};

class TriggerWalk : public PhysicsTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TriggerWalk, EnterOnceStayEachStepExitOnce) {
  const WalkCase& c = GetParam();
  GameObject* stand = object("Stand", Vec3(0));
  addBody(stand, c.standBody);
  auto* standBox = stand->addComponent<BoxCollider>();
  standBox->isTrigger = c.standTrigger;
  standBox->size = c.standSize;
  standBox->center = c.standCenter;
  // Scale and rotation are set after the collider was added, so the world has to pick them up
  // before the first overlap.
  stand->setLocalScale(c.standScale);
  stand->setEulerAngles(Vec3(0, c.standYaw, 0));
  stand->addComponent<Recorder>();
  GameObject* mover = thing("Mover", moverAt(0), c.moverShape, c.moverTrigger, c.moverBody);

  std::vector<std::string> standMarks, moverMarks;
  for (int k = 0; k < kSteps; ++k) {
    mover->setPosition(moverAt(k));
    // Cleared before the step, so that each mark holds the letters of that step alone. The lists
    // of others are not cleared and cover the whole walk.
    rec(stand).trace.clear();
    rec(mover).trace.clear();
    step();
    standMarks.push_back(rec(stand).trace);
    moverMarks.push_back(rec(mover).trace);
  }
  EXPECT_EQ(perStep(standMarks), c.expected);
  EXPECT_EQ(perStep(moverMarks), c.expected);
  // Each call must name the opposite side, never the receiver's own collider. Where no calls are
  // expected these loops have nothing to check.
  for (Collider* o : rec(stand).others) EXPECT_EQ(&o->gameObject(), mover);
  for (Collider* o : rec(mover).others) EXPECT_EQ(&o->gameObject(), stand);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- leaving the world while inside ------------------------------------------------------

enum class Leave { DeactivateMover, DeactivateMoverParent, DeactivateTrigger, DisableMoverCollider, DisableTriggerCollider };

struct LeaveCase {
  const char* name;
  Leave how;
};

const LeaveCase kLeaves[] = {
    {"DeactivateMover", Leave::DeactivateMover},
    {"DeactivateMoverParent", Leave::DeactivateMoverParent},
    {"DeactivateTrigger", Leave::DeactivateTrigger},
    {"DisableMoverCollider", Leave::DisableMoverCollider},
    {"DisableTriggerCollider", Leave::DisableTriggerCollider},
};

class LeaveWhileInside : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// The traces are never cleared here, so they tell the whole story: "ESS" while inside, nothing
// while away, "ES" on return, then "X" for an ordinary exit.
TEST_P(LeaveWhileInside, NoExitThenAFreshEnterOnReturn) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  // Gives the mover a parent that can be switched off in its place.
  GameObject* holder = object("Holder", Vec3(0));
  GameObject* mover = thing("Mover", Vec3(0.5f, 0, 0), Shape::Box, false, Body::Kinematic, holder);
  // Switches the same thing off and on again, so each case returns the way it left.
  auto set = [&](bool on) {
    switch (GetParam().how) {
      case Leave::DeactivateMover: mover->setActive(on); break;
      case Leave::DeactivateMoverParent: holder->setActive(on); break;
      case Leave::DeactivateTrigger: trigger->setActive(on); break;
      case Leave::DisableMoverCollider: mover->getComponent<Collider>()->setEnabled(on); break;
      case Leave::DisableTriggerCollider: trigger->getComponent<Collider>()->setEnabled(on); break;
    }
  };
  step(3);
  EXPECT_EQ(rec(trigger).trace, "ESS");
  EXPECT_EQ(rec(mover).trace, "ESS");

  set(false);
  // The mover still stands inside the trigger's box, so a stay here would mean that the world kept
  // the pair.
  step(3);
  EXPECT_EQ(rec(trigger).trace, "ESS") << "no exit for a collider that left the world";
  EXPECT_EQ(rec(mover).trace, "ESS");

  set(true);
  // A fresh enter rather than a stay: the earlier touch must have been forgotten when the collider
  // left.
  step(2);
  EXPECT_EQ(rec(trigger).trace, "ESSES");
  EXPECT_EQ(rec(mover).trace, "ESSES");

  // Moving out while both are in the world does give an exit, unlike leaving the world.
  mover->setPosition(Vec3(10, 0, 0));
  step();
  EXPECT_EQ(rec(trigger).trace, "ESSESX");
  EXPECT_EQ(rec(mover).trace, "ESSESX");
}

INSTANTIATE_TEST_SUITE_P(Physics, LeaveWhileInside, ::testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DisabledColliderTakesNoPartUntilEnabled) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  GameObject* mover = object("Mover", Vec3(-5, 0, 0));
  addBody(mover, Body::Kinematic);
  auto* shape = mover->addComponent<BoxCollider>();
  // Disabled before any step has run, so the world has never seen it touch anything.
  shape->setEnabled(false);
  mover->addComponent<Recorder>();
  EXPECT_FALSE(shape->inWorld());

  // Goes from x = -5 to 4; at -1, 0 and 1 an enabled box would be inside the trigger.
  for (int k = 0; k < 10; ++k) {
    mover->setPosition(Vec3(-5.0f + k, 0, 0));
    step();
  }
  EXPECT_EQ(rec(trigger).trace, "");
  EXPECT_EQ(rec(mover).trace, "");

  // Enabled while already inside: the next step must report an enter although no face was crossed.
  mover->setPosition(Vec3(0.3f, 0, 0));
  shape->setEnabled(true);
  step(2);
  EXPECT_EQ(rec(trigger).trace, "ES");
  EXPECT_EQ(rec(mover).trace, "ES");
}

TEST_F(PhysicsTest, DestroyedWhileInsideGetsNoExit) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  GameObject* mover = thing("Mover", Vec3(0.5f, 0, 0), Shape::Box, false, Body::Kinematic);
  step(2);
  engine.scenes().destroy(*mover);
  // The destroyed mover takes its touch with it: the trigger's trace stays at "ES" over these
  // steps.
  step(3);
  EXPECT_EQ(rec(trigger).trace, "ES");
  // Only the trigger's own collider is left.
  EXPECT_EQ(engine.physics().colliderCount(), 1u);
}

// ---- who is told ---------------------------------------------------------------------------

TEST_F(PhysicsTest, RigidbodyOnParentHearsItsChildCollider) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  GameObject* train = object("Train", Vec3(-5, 0, 0));
  // The body sits on the train, which has no collider of its own; the car below has a collider and
  // no body.
  addBody(train, Body::Kinematic);
  train->addComponent<Recorder>();
  GameObject* car = thing("Car", Vec3(-5, 0, 0), Shape::Box, false, Body::None, train);
  // The collider finds the body on its parent, which is why the train is told at all.
  ASSERT_EQ(car->getComponent<Collider>()->attachedRigidbody(), train->getComponent<Rigidbody>());

  // Nothing touches yet; this step only settles the train at its start.
  step();
  train->setPosition(Vec3(0.2f, 0, 0));  // the child rides along
  step(2);
  EXPECT_EQ(rec(trigger).trace, "ES");
  EXPECT_EQ(rec(car).trace, "ES");
  // The call goes to the object with the collider and also to the one with its body.
  EXPECT_EQ(rec(train).trace, "ES");
  ASSERT_FALSE(rec(train).others.empty());
  EXPECT_EQ(rec(train).others[0], trigger->getComponent<Collider>());
}

TEST_F(PhysicsTest, DisabledComponentsAreNotTold) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  // A second recorder on the same object. rec(trigger) is expected to return the first, added by
  // box(), so the two can be told apart.
  auto* quiet = trigger->addComponent<Recorder>();
  quiet->setEnabled(false);
  thing("Mover", Vec3(0.5f, 0, 0), Shape::Box, false, Body::Kinematic);
  step(2);
  EXPECT_EQ(rec(trigger).trace, "ES");
  EXPECT_EQ(quiet->trace, "");
}

TEST_F(PhysicsTest, EveryColliderInsideStaysOncePerStep) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(4), true, Body::None);
  // At x = -1, 0 and 1, all well within the 4-unit trigger.
  for (int i = 0; i < 3; ++i) thing("Car" + std::to_string(i), Vec3(-1.0f + i, 0, 0), Shape::Box, false, Body::Kinematic);
  step(4);
  // Four steps give each car one enter and three stays, so 3 and 9 in total. Counts are compared
  // because the order of the cars within a step is not what is tested.
  EXPECT_EQ(rec(trigger).count('E'), 3);
  EXPECT_EQ(rec(trigger).count('S'), 9);
}

// ---- changes made by an earlier call of the same dispatch ----------------------------------

TEST_F(PhysicsTest, ColliderDeactivatedByAnEarlierCallGetsNoFurtherCalls) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  // First and Second lie 0.2 apart along Z, so they do not touch each other, yet both are inside
  // the trigger.
  GameObject* first = thing("First", Vec3(0, 0, 0.6f), Shape::Box, false, Body::Kinematic);
  GameObject* second = thing("Second", Vec3(0, 0, -0.6f), Shape::Box, false, Body::Kinematic);
  // Runs within the trigger's first enter, after its 'E' is noted and before the partner is told.
  // Both the partner's half of that call and the other pair must then be dropped.
  rec(trigger).whenEntered = [](Recorder& r, Collider&) { r.gameObject().setActive(false); };

  step();
  EXPECT_EQ(rec(trigger).trace, "E");
  EXPECT_EQ(rec(first).trace, "") << "its partner left during the call";
  EXPECT_EQ(rec(second).trace, "");
  // The trigger is still inactive, so later steps must not deliver the calls that were dropped.
  step(2);
  EXPECT_EQ(rec(first).trace, "");
  EXPECT_EQ(rec(second).trace, "");
}

TEST_F(PhysicsTest, ColliderDestroyedByAnEarlierCallGetsNoFurtherCalls) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  GameObject* first = thing("First", Vec3(0, 0, 0.6f), Shape::Box, false, Body::Kinematic);
  GameObject* second = thing("Second", Vec3(0, 0, -0.6f), Shape::Box, false, Body::Kinematic);
  // The test relies on First's pair being served before Second's; in the other order the trigger
  // would already have noted an enter for Second.
  rec(trigger).whenEntered = [&](Recorder& r, Collider& other) {
    // Destroyed in the middle of the dispatch, with its own enter still to come.
    if (&other.gameObject() == first) engine.scenes().destroy(*second);
    (void)r;
  };
  step(2);
  EXPECT_EQ(rec(trigger).trace, "ES");
  EXPECT_EQ(rec(first).trace, "ES");
  // Stops here if the count is wrong, so that the index below is in range.
  ASSERT_EQ(rec(trigger).others.size(), 2u);
  // The second call is the stay with First; Second never appears in the list.
  EXPECT_EQ(&rec(trigger).others[1]->gameObject(), first);
}

// ---- instantiate -----------------------------------------------------------------------------

TEST_F(PhysicsTest, InstantiatedColliderTakesPartOnItsOwn) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  GameObject* original = thing("Car", Vec3(-5, 0, 0), Shape::Box, false, Body::Kinematic);
  // Puts the original in the world, outside the trigger, before it is copied.
  step();
  // The rotation is the identity; glm takes w first. The copy stands inside the trigger while the
  // original stays at x = -5.
  GameObject* copy = engine.scenes().instantiate(*original, Vec3(0.5f, 0, 0), Quat(1, 0, 0, 0));
  auto* copyShape = copy->getComponent<Collider>();
  ASSERT_NE(copyShape, nullptr);
  // In the world as soon as it is created, before any step.
  EXPECT_TRUE(copyShape->inWorld());
  EXPECT_TRUE(original->getComponent<Collider>()->inWorld());
  EXPECT_EQ(engine.physics().colliderCount(), 3u);

  step(2);
  EXPECT_EQ(rec(trigger).trace, "ES");
  EXPECT_EQ(rec(copy).trace, "ES");
  // The copy's calls must not reach the recorder of the object it was made from.
  EXPECT_EQ(rec(original).trace, "");
  EXPECT_EQ(rec(trigger).others[0], copyShape);

  // The two swap roles within one step: the original comes in as the copy leaves the world. The
  // trigger hears one enter and no exit for the copy, hence "ESE".
  original->setPosition(Vec3(-0.5f, 0, 0));
  copy->setActive(false);
  step();
  EXPECT_EQ(rec(trigger).trace, "ESE");
  EXPECT_EQ(rec(trigger).others[2], original->getComponent<Collider>());
  EXPECT_EQ(rec(original).trace, "E");
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Grazing a side face while sliding out slowly over the top edge: contact points cached from
// earlier steps would still look inside for a step or more.
TEST_F(PhysicsTest, SlowSideExitComesOnTheStepItLeaves) {
  GameObject* trigger = box("Trigger", Vec3(0), Vec3(2), true, Body::None);
  // Overlaps by 0.01 along X, as the limit there is 1.5, and by 0.1975 along Y.
  GameObject* mover = thing("Mover", Vec3(1.49f, 1.3025f, 0), Shape::Box, false, Body::Kinematic);
  int leftAt = -1, exitAt = -1;
  for (int k = 0; k < 80; ++k) {
    // Rises through y = 1.5, where the mover clears the top. Steps 39 and 40 are at 1.4975 and
    // 1.5025, so none lies exactly on the face.
    const float y = 1.3025f + 0.005f * static_cast<float>(k);
    mover->setPosition(Vec3(1.49f, y, 0));
    // Worked out from the geometry alone: the first step on which the mover's bottom is above the
    // trigger's top, which is step 40.
    if (leftAt < 0 && y - 0.5f > 1.0f) leftAt = k;
    rec(trigger).trace.clear();
    step();
    if (rec(trigger).trace == "X") exitAt = k;
  }
  // leftAt is set during the loop, so an exit that never came leaves exitAt at -1 and fails here.
  EXPECT_EQ(exitAt, leftAt);
}

// ---- first frame before the first contact ----------------------------------------------

// Notes its first frame in the trace as 'B'.
struct StartRecorder : Recorder {
  void start() override { trace += 'B'; }
};

// Two physics steps per frame, so a component woken in the first step meets the second one
// in the same frame.
TEST_F(PhysicsTest, AComponentStartsBeforeTheFirstStepItTakesPartIn) {
  GameObject* zone = object("Zone", Vec3(0));
  zone->addComponent<BoxCollider>()->isTrigger = true;
  auto* zoneRec = zone->addComponent<StartRecorder>();
  GameObject* late = object("Late", Vec3(0));
  // Switched off before it gets its components, so they cannot have started when the frame begins.
  late->setActive(false);
  // Zone and Late have no body, so their overlap is not reported and the mover is the only partner
  // of each.
  late->addComponent<BoxCollider>()->isTrigger = true;
  auto* lateRec = late->addComponent<StartRecorder>();
  GameObject* mover = thing("Mover", Vec3(0.3f, 0, 0), Shape::Box, false, Body::Kinematic);
  rec(mover).whenEntered = [&](Recorder&, Collider& other) {
    // The mover later enters Late as well; the test on zone keeps this to the first meeting.
    if (&other.gameObject() == zone) late->setActive(true);  // woken inside the first step
  };

  engine.frame(2 * Time::kFixedStep);
  EXPECT_EQ(zoneRec->trace, "BES") << "started on load, then both steps";
  // No stay: Late took part only in the second step, which is its enter.
  EXPECT_EQ(lateRec->trace, "BE") << "woken in step one, started before step two";
}

}  // namespace
}  // namespace physics_test
