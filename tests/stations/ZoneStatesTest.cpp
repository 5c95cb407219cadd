// Every state a train can reach in a station zone has a way out: a two-car train driven by the
// real throttle enters a zone of each kind, last or not, crawling below the stop speed or
// faster, with the throttle left open or closed, and the player touches nothing more. Each
// run ends in the hand-over, the completion or the failure within 15 s of the first contact.
// The same zone holds the train wherever the throttle and the cars stand in the update order,
// and lets the level fail when a held car really leaves.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "driving/SliderController.h"
#include "driving/Train.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "level/LevelEvents.h"
#include "stations/LevelObjectives.h"

using namespace engine;
using Kind = stations::LevelObjectives::SelectAnimationsss;

namespace {

constexpr double kDt = 1.0 / 60;
constexpr float kTrainSpeed = 10.0f;                       // world units per [s] at throttle 1
constexpr float kZoneMiddle = 20.0f, kZoneLength = 8.0f;   // along z
constexpr float kCarLength = 3.0f, kCarGap = 1.0f;
constexpr float kLeadStart = 14.0f;                        // lead car's middle: 0.5 short of the zone
constexpr float kCrawl = 1.1f, kFast = 2.0f;               // entry speeds, world units per [s]
constexpr float kWayOut = 15.0f;                           // [s] from the first contact

// What the stops tell the game flow, with the time of each first call.
struct FlowSpy : Component, level::LevelEvents {
  std::optional<double> completedAt, failedAt, messageAt;
  static double now() { return Time::time(); }
  void Help_Dialogue() override {}
  void Manage_Ui_Canvas_Items(bool) override {}
  void showDrivingCanvas() override {}
  void NextObjective_Message_Display() override {
    if (!messageAt) messageAt = now();
  }
  void LevelCompleted() override {
    if (!completedAt) completedAt = now();
  }
  void LevelFailed() override {
    if (!failedAt) failedAt = now();
  }
};

enum class End { HandOver, Complete, Fail };
const char* name(End e) {
  switch (e) {
    case End::HandOver: return "hand-over";
    case End::Complete: return "completion";
    case End::Fail: return "failure";
  }
  return "?";
}

// The parts of the scene, in the order they are written: 'T' throttle, 'Z' the level setup with
// the zone, 'C' the train. The shipped scene has "TZC".
struct ZoneRig {
  Engine e;
  FlowSpy* spy = nullptr;
  Slider* slider = nullptr;
  driving::SliderController* throttle = nullptr;
  stations::LevelObjectives* zone = nullptr;
  GameObject *stop1 = nullptr, *stop2 = nullptr, *train = nullptr;
  std::vector<GameObject*> cars;

  ZoneRig(Kind kind, bool last, float entrySpeed, bool throttleOpen, const std::string& order = "TZC") {
    Prefs::setInt("mode", 1);
    Prefs::setInt("Level", 0);  // no placement: the train stays where it is built
    Prefs::setInt("Help", 1);
    fixtures::registerEndScenes(e);
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      spy = s.createObject("GameController")->addComponent<FlowSpy>();
      slider = s.createObject("Throttle")->addComponent<Slider>();
      driving::WayPoints* track = fixtures::makePath(s, "Track", 40, 2.0f);
      fixtures::Train t;
      for (char part : order) {
        if (part == 'T') buildThrottle(s);
        if (part == 'Z') buildZone(s, kind, last);
        if (part == 'C') t = buildTrain(s, *track);
      }
      throttle->AllTrain = {t.record};
      zone->Slider_Refrence = slider;
    });
    const float value = entrySpeed / kTrainSpeed;
    throttle->SliderValue = value;
    slider->setValue(throttleOpen ? value : 0.0f);
  }

  void buildThrottle(Scene& s) {
    throttle = s.createObject("SliderController")->addComponent<driving::SliderController>();
    throttle->SliderObject = slider;
    throttle->brake = fixtures::makeClip(s, "Brake", 0.5f);
    throttle->speed = s.createObject("Speed")->addComponent<Text>();
    throttle->limitspeed = s.createObject("Limit")->addComponent<Text>();
    throttle->xp = s.createObject("Xp")->addComponent<Text>();
  }

  void buildZone(Scene& s, Kind kind, bool last) {
    GameObject* root = s.createObject("LevelManager");
    auto* lom = root->addComponent<level::LevelObjectivesManager>();
    lom->Maincamera_ = s.createObject("MainCamera");
    stop1 = s.createObject("Stop1", root);
    stop2 = s.createObject("Stop2", root);
    stop2->setActive(false);
    GameObject* z = s.createObject("Zone", stop1);
    z->setPosition({0.0f, 0.0f, kZoneMiddle});
    zone = z->addComponent<stations::LevelObjectives>();
    zone->setKind(kind);
    zone->isLatTraget = last;
    zone->NextTarget = stop2;
    auto* box = z->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4.0f, 4.0f, kZoneLength};
    z->addComponent<MeshRenderer>();
  }

  fixtures::Train buildTrain(Scene& s, driving::WayPoints& track) {
    fixtures::Train t = fixtures::makeTrain(s, "Train", 2, kTrainSpeed, true, 0);
    train = t.root;
    for (std::size_t k = 0; k < t.cars.size(); ++k) {
      driving::WayPath* w = t.cars[k];
      GameObject& car = w->gameObject();
      const float z0 = kLeadStart - (kCarLength + kCarGap) * static_cast<float>(k);
      car.setLocalPosition({0.0f, 0.0f, z0});
      const int node = static_cast<int>(z0 / 2.0f) + 1;
      w->path = &track;
      w->objectToMoveTowards = track.gameObject().child(node);
      w->currentNodeIndex = node;
      w->turnSpeed = 6.0f;
      auto* c = car.addComponent<BoxCollider>();
      c->size = {2.8f, 3.0f, kCarLength};
      car.addComponent<Rigidbody>()->isKinematic = true;
      cars.push_back(&car);
    }
    return t;
  }

  // The first of the three ends, and when it came.
  std::optional<std::pair<End, double>> end() const {
    std::optional<std::pair<End, double>> first;
    auto consider = [&](End e, std::optional<double> at) {
      if (at && (!first || *at < first->second)) first = {{e, *at}};
    };
    consider(End::HandOver, spy->messageAt);
    consider(End::Complete, spy->completedAt);
    consider(End::Fail, spy->failedAt);
    return first;
  }
};

struct ZoneCase {
  const char* name;
  Kind kind;
  bool last;
  float entry;        // world units per [s]
  bool throttleOpen;  // left where it was at the entry, or closed to 0
  End end;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class ZoneStates : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneStates, EveryStateEndsSoonAfterTheStop) {
  const ZoneCase c = GetParam();
  LogCapture quiet;
  ZoneRig r(c.kind, c.last, c.entry, c.throttleOpen);
  std::optional<double> contact;
  for (int i = 0; i < 60 * 60 && !r.end(); ++i) {
    r.e.frame(kDt);
    if (!contact && r.cars[0]->position().z + kCarLength / 2 >= kZoneMiddle - kZoneLength / 2) contact = Time::time();
  }
  ASSERT_TRUE(contact) << "the train never reached the zone";
  const auto end = r.end();
  ASSERT_TRUE(end) << "no way out: neither hand-over, completion nor failure within a minute";
  std::cout << "[ zone     ] " << c.name << ": " << name(end->first) << " " << end->second - *contact << " s after the contact\n";
  EXPECT_EQ(name(end->first), std::string(name(c.end)));
  EXPECT_LE(end->second - *contact, kWayOut) << name(end->first) << " came too late";
  if (r.zone->holding()) {
    EXPECT_EQ(r.slider->value(), 0.0f) << "holding closes the throttle";
  }
}

// pickup: held below the stop speed whatever the throttle; Drop: held only with the throttle
// at 0; None: never held, a plain one hands over after 5 s. Crawling in with the throttle open
// at a last pickup used to hide the slider with the throttle open: the level could never end.
const ZoneCase kZones[] = {
    {"PickupCrawlOpen", Kind::pickup, false, kCrawl, true, End::HandOver},
    {"PickupCrawlClosed", Kind::pickup, false, kCrawl, false, End::HandOver},
    {"PickupFastOpen", Kind::pickup, false, kFast, true, End::Fail},
    {"PickupFastClosed", Kind::pickup, false, kFast, false, End::HandOver},
    {"LastPickupCrawlOpen", Kind::pickup, true, kCrawl, true, End::Complete},
    {"LastPickupCrawlClosed", Kind::pickup, true, kCrawl, false, End::Complete},
    {"LastPickupFastOpen", Kind::pickup, true, kFast, true, End::Fail},
    {"LastPickupFastClosed", Kind::pickup, true, kFast, false, End::Complete},
    {"DropCrawlOpen", Kind::Drop, false, kCrawl, true, End::Fail},
    {"DropCrawlClosed", Kind::Drop, false, kCrawl, false, End::HandOver},
    {"DropFastOpen", Kind::Drop, false, kFast, true, End::Fail},
    {"DropFastClosed", Kind::Drop, false, kFast, false, End::HandOver},
    {"LastDropCrawlOpen", Kind::Drop, true, kCrawl, true, End::Fail},
    {"LastDropCrawlClosed", Kind::Drop, true, kCrawl, false, End::Complete},
    {"LastDropFastOpen", Kind::Drop, true, kFast, true, End::Fail},
    {"LastDropFastClosed", Kind::Drop, true, kFast, false, End::Complete},
    {"PlainCrawlOpen", Kind::None, false, kCrawl, true, End::HandOver},
    {"PlainCrawlClosed", Kind::None, false, kCrawl, false, End::HandOver},
    {"PlainFastOpen", Kind::None, false, kFast, true, End::HandOver},
    {"PlainFastClosed", Kind::None, false, kFast, false, End::HandOver},
    {"LastPlainCrawlOpen", Kind::None, true, kCrawl, true, End::Fail},
    {"LastPlainCrawlClosed", Kind::None, true, kCrawl, false, End::Complete},
    {"LastPlainFastOpen", Kind::None, true, kFast, true, End::Fail},
    {"LastPlainFastClosed", Kind::None, true, kFast, false, End::Complete},
};

INSTANTIATE_TEST_SUITE_P(Stations, ZoneStates, ::testing::ValuesIn(kZones),
                         [](const auto& info) { return std::string(info.param.name); });

// The hold is the followers' own state: it keeps the train standing whether the throttle
// writes the speed before or after the zone, and before or after the cars move.
TEST(ZoneHold, HeldTrainStandsWhateverTheUpdateOrder) {
  for (const char* order : {"TZC", "CZT", "ZCT", "TCZ", "CTZ", "ZTC"}) {
    SCOPED_TRACE(order);
    LogCapture quiet;
    ZoneRig r(Kind::pickup, false, kCrawl, true, order);
    for (int i = 0; i < 60 * 10 && !r.zone->holding(); ++i) r.e.frame(kDt);
    ASSERT_TRUE(r.zone->holding());
    r.slider->setValue(0.5f);  // a key pressed while the slider is hidden
    const float z = r.cars[0]->position().z;
    for (int i = 0; i < 60 * 4; ++i) {
      r.e.frame(kDt);
      EXPECT_EQ(driving::train::speedOf(r.train), 0.0f) << "frame " << i;
      if (driving::train::speedOf(r.train) != 0.0f) break;
    }
    EXPECT_NEAR(r.cars[0]->position().z, z, 1e-4f);
    EXPECT_FALSE(r.spy->failedAt);
    fixtures::step(r.e, 60 * 2);
    EXPECT_TRUE(r.spy->messageAt) << "handed over 5 s after the stop";
    r.slider->setValue(0.5f);
    fixtures::step(r.e, 60 * 2);
    EXPECT_GT(r.cars[0]->position().z, z + 0.05f) << "after the hand-over the throttle drives again";
  }
}

// A car that leaves a zone fails the level 3 s later, held train or not. A train held with its
// lead car just over the zone's edge, its cars still turning towards their nodes, is never
// reported out.
TEST(ZoneHold, AHeldCarThatLeavesFailsAndOneStandingOnTheEdgeDoesNot) {
  {
    LogCapture quiet;
    ZoneRig r(Kind::pickup, true, kCrawl, false);
    for (int i = 0; i < 60 * 10 && !r.zone->holding(); ++i) r.e.frame(kDt);
    ASSERT_TRUE(r.zone->holding());
    const float inside = r.cars[0]->position().z + kCarLength / 2 - (kZoneMiddle - kZoneLength / 2);
    EXPECT_LT(inside, 0.1f) << "held at the first contact, on the edge";
    fixtures::step(r.e, 60 * 8);
    EXPECT_FALSE(r.spy->failedAt) << "a standing car on the edge is no departure";
    EXPECT_TRUE(r.spy->completedAt);
  }
  {
    LogCapture quiet;
    ZoneRig r(Kind::pickup, true, kCrawl, false);
    for (int i = 0; i < 60 * 10 && !r.zone->holding(); ++i) r.e.frame(kDt);
    ASSERT_TRUE(r.zone->holding());
    r.train->setPosition(r.train->position() + Vec3(0.0f, 0.0f, -2.0f));  // pushed back out
    r.e.frame(kDt);
    const double left = Time::time();
    fixtures::step(r.e, 60 * 4);
    ASSERT_TRUE(r.spy->failedAt) << "a held car that leaves the zone fails the level";
    EXPECT_NEAR(*r.spy->failedAt - left, 3.0, 1.5 * kDt);
  }
}

}  // namespace
