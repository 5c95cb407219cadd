// Station zones on a small track: a train of three cars driven at a set speed through one zone
// whose NextTarget is a second stop group, with the gameplay controller of the flow fixture.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/nav/WaypointMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "stations/LevelObjectives.h"

using namespace engine;
using Kind = stations::LevelObjectives::SelectAnimationsss;

namespace {

// One simulated frame, so 60 frames make a second and the frame counts in the tests read directly
// as time.
constexpr double kDt = 1.0 / 60;
// The zone spans z 90 to 110. A car touches it once its centre passes 85.5 and is clear of it past
// 114.5, half a car length beyond each end.
constexpr float kZoneMiddle = 100.0f, kZoneLength = 20.0f, kCarLength = 9.0f;

// Writes every car's speed each frame, as the throttle does; it runs before the zone.
class Pacer : public Component {
 public:
  GameObject* train = nullptr;
  float speed = 0.0f;  // world units per [s]
  void update() override {
    // Children are used without a null check, so every child of the train needs a WayPath, and
    // train must be set before the first frame.
    for (GameObject* car : train->children()) car->getComponent<driving::WayPath>()->speed = speed;
  }
};

// The scene shared by the tests, with plain pointers into it for reading results. The pointers are
// for the GamePlay scene, so once an outcome has loaded another scene only Prefs and saved locals
// should be read.
struct StopRig {
  Engine e;
  fixtures::FlowWorld f;
  Pacer* pacer = nullptr;
  level::LevelObjectivesManager* lom = nullptr;
  stations::LevelObjectives* zone = nullptr;
  GameObject *stop1 = nullptr, *stop2 = nullptr, *pickUp = nullptr, *mainCamera = nullptr, *pickAnimGroup = nullptr;
  std::vector<GameObject*> cars;
  std::vector<WaypointMover*> walkers;

  // Call it once per rig: cars and walkers are appended to, and the tests index them from 0.
  void build(Kind kind, bool last, int mode = 1) {
    Prefs::setInt("mode", mode);
    Prefs::setInt("Level", 0);  // no placement: the train stays where it is built
    // Starts at 0 because the tests take its change to 1 as the sign that the zone has been
    // stepped on.
    Prefs::setInt("Help", 0);
    fixtures::registerEndScenes(e);
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      fixtures::buildFlow(s, f);
      pacer = s.createObject("Pacer")->addComponent<Pacer>();
      GameObject* root = s.createObject("LevelManager");
      lom = root->addComponent<level::LevelObjectivesManager>();
      mainCamera = s.createObject("MainCamera");
      lom->Maincamera_ = mainCamera;
      GameObject* people = s.createObject("People");
      for (int i = 0; i < 5; ++i) {
        GameObject* p = s.createObject("Person" + std::to_string(i), people);
        auto* w = p->addComponent<WaypointMover>();
        // Disabled at the start, so a walker found enabled later must have been started by the
        // stop.
        w->setEnabled(false);
        walkers.push_back(w);
        lom->Characters[static_cast<std::size_t>(i)] = p;
      }
      // With these indices the tests expect walkers 1 and 3 to be started and walker 0 to be left
      // alone.
      lom->firstIndex = 1;
      lom->secondIndex = 3;
      GameObject* pick = s.createObject("PickAnim");
      pick->setTag("pickAnim");
      pickAnimGroup = s.createObject("SharedPassengers", pick);
      pickAnimGroup->setActive(false);

      stop1 = s.createObject("Stop1", root);
      stop2 = s.createObject("Stop2", root);
      // Inactive until the hand-over; its activation is how the tests detect that moment.
      stop2->setActive(false);
      GameObject* z = s.createObject("Zone", stop1);
      z->setPosition({0.0f, 0.0f, kZoneMiddle});
      zone = z->addComponent<stations::LevelObjectives>();
      zone->setKind(kind);
      zone->isLatTraget = last;
      zone->NextTarget = stop2;
      zone->Slider_Refrence = f.slider;
      pickUp = s.createObject("Passengers", root);
      pickUp->setActive(false);
      zone->PickUpAnim = pickUp;
      auto* box = z->addComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {4.0f, 4.0f, kZoneLength};
      z->addComponent<MeshRenderer>();

      driving::WayPoints* track = fixtures::makePath(s, "Track", 200, 2.0f);
      fixtures::Train t = fixtures::makeTrain(s, "Train", 3, 10.0f, true, 0);
      pacer->train = t.root;
      for (std::size_t k = 0; k < t.cars.size(); ++k) {
        driving::WayPath* w = t.cars[k];
        GameObject& car = w->gameObject();
        // The cars start at z 80, 68 and 56, leaving gaps of 3 between them. The lead car's nose
        // is at 84.5, short of the zone, so contact happens during the run and not while building.
        const float z0 = 80.0f - 12.0f * static_cast<float>(k);
        car.setLocalPosition({0.0f, 0.0f, z0});
        // The node index follows from the spacing of 2, plus one so the target lies ahead: z 80
        // gives 41, 68 gives 35, 56 gives 29. A change to the path spacing must be repeated here.
        const int node = static_cast<int>(z0 / 2.0f) + 1;
        w->path = track;
        w->objectToMoveTowards = track->gameObject().child(node);
        w->currentNodeIndex = node;
        auto* c = car.addComponent<BoxCollider>();
        c->size = {2.8f, 3.0f, kCarLength};
        car.addComponent<Rigidbody>()->isKinematic = true;
        cars.push_back(&car);
      }
    });
  }

  bool failed() const { return f.fail->activeSelf(); }
  // The lead car's collider has left the zone's far end.
  bool leadOut() const { return cars[0]->position().z - kCarLength / 2 > kZoneMiddle + kZoneLength / 2; }
  float now() { return static_cast<float>(e.time().time); }
};

// One drive through the zone and what must come of it. The expected flags are independent: a level
// can both hand over and fail.
struct KindCase {
  const char* name;
  Kind kind;
  bool last;
  float speed;     // world units per [s]
  float throttle;  // slider value
  bool held, handedOver, fails, completes;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class StationKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(StationKinds, HoldHandOverFailOrComplete) {
  const KindCase c = GetParam();
  StopRig r;
  r.build(c.kind, c.last);
  r.f.slider->setValue(c.throttle);
  r.pacer->speed = c.speed;
  std::optional<float> firstContact, leftAt, failedAt, handedAt;
  bool everHeld = false, heldChecked = false, handChecked = false;
  // At most 60 s of game time. The slowest full crossing, 34.5 units at 0.8 a second, takes about
  // 43 s and still leaves room for the 3 s until the failure.
  for (int i = 0; i < 60 * 60; ++i) {
    r.e.frame(kDt);
    // Leaves before the rig's scene pointers are read again; the checks after the loop use only
    // locals and Prefs.
    if (fixtures::activeSceneName(r.e) != "GamePlay") break;  // the outcome loaded the result scene
    if (!firstContact && Prefs::getInt("Help", 0) == 1) firstContact = r.now();
    if (!leftAt && r.leadOut()) leftAt = r.now();
    if (!failedAt && r.failed()) failedAt = r.now();
    if (!handedAt && r.stop2->activeSelf()) handedAt = r.now();
    // Checked once, on the first held frame, because the hand-over later brings the slider and
    // camera back.
    if (c.held && r.zone->holding() && !heldChecked) {
      heldChecked = true;
      EXPECT_FALSE(r.zone->getComponent<MeshRenderer>()->enabled()) << "the marker goes when the train is held";
      EXPECT_FALSE(r.f.slider->gameObject().activeSelf());
      EXPECT_FALSE(r.mainCamera->activeSelf());
    }
    if (handedAt && !handChecked) {
      handChecked = true;
      EXPECT_FALSE(r.stop1->activeSelf());
      EXPECT_TRUE(r.mainCamera->activeSelf());
      EXPECT_TRUE(r.f.slider->gameObject().activeSelf());
    }
    everHeld = everHeld || r.zone->holding();
  }
  ASSERT_TRUE(firstContact) << "the train never reached the zone";
  EXPECT_EQ(everHeld, c.held);
  EXPECT_EQ(handedAt.has_value(), c.handedOver);
  EXPECT_EQ(failedAt.has_value(), c.fails);
  if (c.handedOver && handedAt) {
    // At 3 units a second the second car enters 4 s after the first. If each car restarted the
    // countdown, the hand-over would come about 9 s after first contact instead of 5.
    EXPECT_NEAR(*handedAt - *firstContact, 5.0f, 0.05f) << "the first step's hand-over is the one that counts";
  }
  if (c.fails && failedAt && leftAt) {
    EXPECT_NEAR(*failedAt - *leftAt, 3.0f, 0.05f);
  }
  EXPECT_EQ(Prefs::getString("LevelEnd") == "complete", c.completes);
  if (c.completes) {
    // The default of -1 makes a missing entry fail as well as a zero reward.
    EXPECT_GT(Prefs::getInt("totalxp", -1), 0);
  }
}

// Speed decides the plain zones. At 20 units a second contact comes at 0.28 s and the lead car is
// out at 1.73 s, so the failure (4.73 s) precedes the hand-over (5.28 s) and both are seen. At 3 a
// second the hand-over at 6.8 s comes before the lead car is out at 11.5 s, and nothing fails.
INSTANTIATE_TEST_SUITE_P(
    Zones, StationKinds,
    ::testing::Values(
        // name, kind, last, speed, throttle, held, handed over, fails, completes
        KindCase{"PickupCrossedAtStopSpeed", Kind::pickup, false, 1.15f, 1.0f, false, false, true, false},
        KindCase{"DropCrawledWithThrottleOpen", Kind::Drop, false, 0.8f, 0.3f, false, false, true, false},
        KindCase{"PickupStop", Kind::pickup, false, 0.8f, 0.4f, true, true, false, false},
        KindCase{"DropStop", Kind::Drop, false, 0.8f, 0.0f, true, true, false, false},
        KindCase{"PlainZoneDrivenThrough", Kind::None, false, 3.0f, 1.0f, false, true, false, false},
        KindCase{"PlainZoneLeftTooEarly", Kind::None, false, 20.0f, 1.0f, false, true, true, false},
        KindCase{"LastPickupThrottleOpen", Kind::pickup, true, 0.8f, 0.2f, true, false, false, true},
        KindCase{"LastPickupThrottleClosed", Kind::pickup, true, 0.8f, 0.0f, true, false, false, true},
        KindCase{"LastPlainThrottleClosed", Kind::None, true, 0.5f, 0.0f, false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The slider is hidden while the train is held and the last stop needs the throttle at exactly
// 0: holding closes it, or the player could only wait for the countdown.
TEST(StationStop, LastPickupWithTheThrottleOpenClosesItAndCompletes) {
  StopRig r;
  r.build(Kind::pickup, true);
  r.f.slider->setValue(0.2f);
  r.pacer->speed = 0.8f;
  while (!r.zone->holding() && r.now() < 20.0f) r.e.frame(kDt);
  ASSERT_TRUE(r.zone->holding());
  EXPECT_FALSE(r.f.slider->gameObject().activeSelf());
  EXPECT_EQ(r.f.slider->value(), 0.0f);
  fixtures::step(r.e, 60 * 6);
  EXPECT_EQ(Prefs::getString("LevelEnd"), "complete");
  EXPECT_GT(Prefs::getInt("totalxp", -1), 0);
}

TEST(StationStop, PickupStartsItsPassengersOnceAndDropOnEveryStep) {
  for (Kind kind : {Kind::pickup, Kind::Drop}) {
    StopRig r;
    r.build(kind, false);
    r.f.slider->setValue(0.0f);
    r.pacer->speed = 0.8f;
    while (!r.zone->holding()) r.e.frame(kDt);
    EXPECT_TRUE(r.pickUp->activeSelf());
    EXPECT_TRUE(r.walkers[1]->enabled());
    EXPECT_TRUE(r.walkers[3]->enabled());
    EXPECT_FALSE(r.walkers[0]->enabled());
    // Put them back and stay: a pickup does not show them again, a drop does at once.
    r.pickUp->setActive(false);
    r.walkers[1]->setEnabled(false);
    // One second, well short of the 5 s hand-over, so the zone is still the current stop when
    // checked.
    fixtures::step(r.e, 60);
    const bool again = kind == Kind::Drop;
    EXPECT_EQ(r.pickUp->activeSelf(), again) << static_cast<int>(kind);
    EXPECT_EQ(r.walkers[1]->enabled(), again) << static_cast<int>(kind);
    EXPECT_EQ(r.zone->pickupPending(), kind == Kind::Drop);
  }
}

TEST(StationStop, HelpIsNotedAtTheFirstStepWithACarInside) {
  StopRig r;
  r.build(Kind::None, false);
  r.pacer->speed = 3.0f;
  while (!r.zone->holding() && Prefs::getInt("Help", 0) == 0 && r.now() < 10.0f) {
    // Taken before the frame, since the frame moves the car. The 0.06 covers that one step of 3 /
    // 60 = 0.05 units.
    const bool touching = r.cars[0]->position().z + kCarLength / 2 >= kZoneMiddle - kZoneLength / 2 - 0.06f;
    r.e.frame(kDt);
    if (Prefs::getInt("Help", 0) == 1) {
      EXPECT_TRUE(touching);
      break;
    }
  }
  // Also catches the loop running out of its 10 s; contact is due after about 1.8 s.
  EXPECT_EQ(Prefs::getInt("Help", 0), 1);
}

TEST(StationStop, ModeZeroTakesTheSharedPassengersModeOneKeepsItsOwn) {
  struct Case {
    const char* name;
    int mode;
    bool sharedGroup;  // a "pickAnim" object stands in the scene
    bool takesShared;
  };
  for (const Case c : {Case{"mode 0", 0, true, true}, Case{"mode 1", 1, true, false},
                       Case{"mode 0 without a pickAnim object", 0, false, false}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // Built after the log capture so that lines written while the scene loads are counted too.
    StopRig r;
    r.build(Kind::pickup, false, c.mode);
    // The tag sits on the group's parent, so clearing it there hides the shared group from a
    // search by tag. It has to happen before the first frame, the only one this test runs.
    if (!c.sharedGroup) r.pickAnimGroup->parent()->setTag("Untagged");
    r.e.frame(kDt);
    EXPECT_EQ(r.zone->PickUpAnim, c.takesShared ? r.pickAnimGroup : r.pickUp);
    EXPECT_EQ(r.lom->Current_Map_object, &r.zone->gameObject());
    EXPECT_EQ(log.count("LevelObjectives.PickUpAnim"), c.sharedGroup ? 0 : 1) << "one line when it keeps its own";
  }
}

TEST(StationStop, HeldTrainStaysPutWhateverTheThrottleWrites) {
  StopRig r;
  r.build(Kind::pickup, false);
  r.f.slider->setValue(0.5f);
  r.pacer->speed = 0.8f;
  while (!r.zone->holding()) r.e.frame(kDt);
  const float z = r.cars[0]->position().z;
  // Two seconds, in which an unheld train would cover 1.6 units; it also ends before the
  // hand-over, so the first stop must still be active.
  fixtures::step(r.e, 120);  // the pacer keeps writing 0.8
  EXPECT_NEAR(r.cars[0]->position().z, z, 1e-3f);
  EXPECT_TRUE(r.stop1->activeSelf());
}

// A car reported out of the zone fails the level 3 s later, whether or not the train stopped
// there (a standing car is never reported out: tests/stations/ZoneStatesTest.cpp).
TEST(StationStop, HeldTrainReportedOutOfTheZoneFails) {
  for (bool last : {false, true}) {
    StopRig r;
    r.build(Kind::pickup, last);
    r.f.slider->setValue(0.0f);
    r.pacer->speed = 0.8f;
    while (!r.zone->holding()) r.e.frame(kDt);
    // The exit is reported by hand, with the last car's collider, because a held train does not
    // leave by itself.
    r.zone->onTriggerExit(*r.cars[2]->getComponent<BoxCollider>());
    const float out = r.now();
    while (!r.failed() && r.now() < out + 4.0f && fixtures::activeSceneName(r.e) == "GamePlay") r.e.frame(kDt);
    ASSERT_TRUE(r.failed()) << "last " << last;
    // The tolerance is one and a half frames, as the failure can only be noticed at a frame's end.
    EXPECT_NEAR(r.now() - out, 3.0f, 1.5f * static_cast<float>(kDt)) << "last " << last;
  }
}

}  // namespace
