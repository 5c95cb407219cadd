/*
 * Checks how a carrier reacts when it enters a marker: the two tags decide whether it takes a
 * speed limit, closes or opens a signal, is judged, or is warned. The table hands the contact
 * straight to onTriggerEnter, which isolates the choice by tag; the Drive tests let followers
 * carry their boxes through a marker, which also covers repeated entries and spent markers. A
 * further test covers the map that is picked from the stored level number in the first frame.
 */
#include <gtest/gtest.h>

#include "TracksideRig.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "level/LevelObjectivesManager.h"
#include "level/Map.h"
#include "trackside/PointTrigger.h"
#include "trackside/SignalNumber.h"
#include "trackside/SpeedLimiter.h"

using namespace engine;
using tracksiderig::Rig;

namespace {

// One pairing of carrier and marker tags with the effects it must have; the flags left false are
// checked too, so an extra reaction fails the row.
struct MarkerCase {
  const char* name;
  const char* carrier;  // the carrier's own tag
  const char* marker;   // the marker's tag
  bool limiter;         // the marker carries a SpeedLimiter of 40
  float limit;          // the carrier's limit afterwards (25 = unchanged)
  bool closes, breaks, warns, opens;
};
// The test framework finds this by argument type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class PointTriggerTable : public ::testing::TestWithParam<MarkerCase> {};

// A carrier and a marker in the rig's scene; the contact is handed over directly.
struct Contact {
  driving::WayPath* follower;
  trackside::PointTrigger* trigger;
  GameObject* marker;
  BoxCollider* collider;
};

// Builds the pair without physics bodies, because the caller passes the collider to the handler
// itself.
Contact makeContact(Rig& r, const char* carrierTag, const char* markerTag, bool limiter) {
  SceneManager& sm = r.e.scenes();
  GameObject* carrier = sm.createObject("Carrier");
  carrier->setTag(carrierTag);
  // Braced initialisers run from left to right, so the follower is on the carrier before the
  // PointTrigger is added.
  Contact c{carrier->addComponent<driving::WayPath>(), carrier->addComponent<trackside::PointTrigger>(), nullptr, nullptr};
  c.trigger->trafficManager = r.w.tm;
  c.marker = sm.createObject("Marker");
  c.marker->setTag(markerTag);
  c.collider = c.marker->addComponent<BoxCollider>();
  c.collider->isTrigger = true;
  // Added on request, since several rows depend on the marker having no limit to give.
  if (limiter) c.marker->addComponent<trackside::SpeedLimiter>()->limit = 40.0f;
  // Present on all markers, and set to 2 so that the table can tell that the marker's own number
  // was used.
  c.marker->addComponent<trackside::SignalNumber>()->signalNumber = 2;
  return c;
}

}  // namespace

TEST_P(PointTriggerTable, ReactsByTheMarkersTag) {
  const MarkerCase& m = GetParam();
  Rig r(300.0f);
  Contact c = makeContact(r, m.carrier, m.marker, m.limiter);
  r.frames(1);
  c.trigger->onTriggerEnter(*c.collider);
  EXPECT_FLOAT_EQ(c.follower->speedLimit, m.limit);
  // Both halves must hold, so closing some other signal does not pass as a match.
  EXPECT_EQ(r.w.tm->closed() && r.w.tm->currentSignal() == 2, m.closes);
  // Any change of the 300 coins counts as a judgement, whether reward or penalty.
  EXPECT_EQ(r.coins() != 300.0f, m.breaks);
  EXPECT_EQ(r.w.message->alphaValue == 10.0f, m.warns);
  EXPECT_EQ(r.messageText() == "Move The Train...", m.opens);
  EXPECT_EQ(c.marker->activeSelf(), !m.opens);  // only an opener spends its marker
}

// Signal and stop tags match by containing the word, in exact case. The limit is stricter:
// SignalClose_North still hands over its 40, but SignalBreak2 and StopStation leave the carrier at
// 25. An untagged carrier reacts to openers alone, and a carrier tagged car ignores them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointTriggerTable,
    ::testing::Values(
        MarkerCase{"LimitTaken", "car", "SpeedLimiter", true, 40, false, false, false, false},
        MarkerCase{"CloseWithoutLimiter", "car", "SignalClose", false, 25, true, false, false, false},
        MarkerCase{"CloseWithLimiter", "car", "SignalClose", true, 40, true, false, false, false},
        MarkerCase{"CloseInALongerTag", "car", "SignalClose_North", true, 40, true, false, false, false},
        MarkerCase{"Break", "car", "SignalBreak", true, 40, false, true, false, false},
        MarkerCase{"BreakInALongerTagKeepsTheLimit", "car", "SignalBreak2", true, 25, false, true, false, false},
        MarkerCase{"StopSetsTheLimitAndWarns", "car", "Stop", true, 40, false, false, true, false},
        MarkerCase{"StopInALongerTagOnlyWarns", "car", "StopStation", true, 25, false, false, true, false},
        MarkerCase{"CarAtSignalOpen", "car", "SignalOpen", false, 25, false, false, false, false},
        MarkerCase{"CaseMatters", "car", "signalclose", true, 25, false, false, false, false},
        MarkerCase{"CaseMattersForLimits", "car", "speedlimiter", true, 25, false, false, false, false},
        MarkerCase{"UntaggedOpens", "Untagged", "SignalOpen", false, 25, false, false, false, true},
        MarkerCase{"UntaggedOpensInALongerTag", "Untagged", "SignalOpen_3", false, 25, false, false, false, true},
        MarkerCase{"UntaggedAtStop", "Untagged", "Stop", true, 25, false, false, false, false},
        MarkerCase{"UntaggedAtLimit", "Untagged", "SpeedLimiter", true, 25, false, false, false, false},
        MarkerCase{"UntaggedAtClose", "Untagged", "SignalClose", true, 25, false, false, false, false},
        MarkerCase{"OtherCarrierTag", "car1", "SpeedLimiter", true, 25, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact SignalBreak tag asks for a limit that the marker does not have. That must cost one log
// message and not the judgement, which pays 100 on top of the 300.
TEST(PointTrigger, ATaggedMarkerWithoutItsDataIsLoggedAndTheOtherStepsRun) {
  Rig r(300.0f);
  Contact c = makeContact(r, "car", "SignalBreak", false);
  r.frames(1);
  LogCapture log;
  c.trigger->onTriggerEnter(*c.collider);
  EXPECT_TRUE(log.contains("carries no SpeedLimiter"));
  EXPECT_FLOAT_EQ(r.coins(), 400.0f);  // breakSignal still ran
}

// Level n takes entry n - 1, so level 10 gets entry 9. Levels 0 and 21 fall outside the twenty
// entries and keep the map set in the scene, with a log line.
TEST(PointTrigger, TheFirstFrameTakesTheMapOfTheLevelNumber) {
  struct Case {
    int level;
    int map;  // index into the twenty entries; -1: the scene's own stays
  };
  for (Case c : {Case{1, 0}, Case{10, 9}, Case{11, 10}, Case{20, 19}, Case{21, -1}, Case{0, -1}}) {
    Engine e;
    // Stored before the load and the first step, because the choice is made in that first frame.
    Prefs::setInt("Level", c.level);
    trackside::PointTrigger* pt = nullptr;
    std::vector<level::Map*> maps;
    level::Map* own = nullptr;
    fixtures::load(e, "T", [&](Scene& s) {
      auto* lom = s.createObject("Levels")->addComponent<level::LevelObjectivesManager>();
      for (int i = 0; i < 20; ++i) {
        // The names are for reading only; the order in which the maps are pushed is what the level
        // number selects.
        GameObject* m = s.createObject("Map" + std::to_string(i));
        m->setActive(false);
        maps.push_back(m->addComponent<level::Map>());
        lom->Maps.push_back(m);
      }
      own = s.createObject("OwnMap")->addComponent<level::Map>();
      GameObject* car = s.createObject("Car");
      car->setTag("car");
      pt = car->addComponent<trackside::PointTrigger>();
      pt->Level_Manage = lom;
      pt->mapScript = own;
    });
    LogCapture log;
    fixtures::step(e, 1);
    EXPECT_EQ(pt->mapScript, c.map < 0 ? own : maps[c.map]) << "level " << c.level;
    EXPECT_EQ(log.contains("Maps has no entry"), c.map < 0) << "level " << c.level;
  }
}

namespace {

// Carriers driven by their followers through a marker by the physics step.
struct Drive {
  // Declared before the pointers into its scene, and so destroyed after them.
  Engine e;
  tracksiderig::World w;
  std::vector<driving::WayPath*> carriers;
  GameObject* marker = nullptr;

  Drive(const char* carrierTag, int count, const char* markerTag) {
    fixtures::registerEndScenes(e);
    Prefs::setInt("tutorial", 1);
    Prefs::setFloat("TotalCoins", 300.0f);
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      tracksiderig::build(s, w);
      driving::WayPoints* path = fixtures::makePath(s, "Road", 20, 5.0f);
      for (int i = 0; i < count; ++i) {
        GameObject* c = s.createObject("Carrier" + std::to_string(i));
        c->setTag(carrierTag);
        // Carriers line up 8 apart on one path, so they reach the marker one after the other.
        c->setPosition({0, 0, -8.0f * i});
        c->addComponent<BoxCollider>();
        c->addComponent<Rigidbody>()->isKinematic = true;
        auto* f = c->addComponent<driving::WayPath>();
        f->path = path;
        f->objectToMoveTowards = path->gameObject().child(1);
        f->currentNodeIndex = 1;
        f->turnSpeed = 6.0f;
        f->isCustomStart = true;
        f->speed = 10.0f;
        c->addComponent<trackside::PointTrigger>()->trafficManager = w.tm;
        carriers.push_back(f);
      }
      marker = s.createObject("Marker");
      marker->setTag(markerTag);
      // The tests treat z = 32 as past the marker, 2 beyond its centre.
      marker->setPosition({0, 0, 30});
      auto* box = marker->addComponent<BoxCollider>();
      box->isTrigger = true;
      marker->addComponent<trackside::SpeedLimiter>()->limit = 40.0f;
    });
  }
  void seconds(double s) { fixtures::step(e, static_cast<int>(s * tracksiderig::kPerSecond), tracksiderig::kDt); }
  float zOf(int i) const { return carriers[static_cast<std::size_t>(i)]->gameObject().position().z; }
};

}  // namespace

// A judging marker is not used up: it stays active and pays for each car that enters it.
TEST(PointTrigger, TwoCarsAtOneJudgeMarkerAreJudgedTwice) {
  Drive d("car", 2, "SignalBreak");
  d.seconds(6);
  // Makes sure that the second car is through before the coins are read; otherwise a late car
  // would look like a missing reward.
  ASSERT_GT(d.zOf(1), 32.0f);
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 500.0f);  // +100 per car, signal open
  for (driving::WayPath* f : d.carriers) EXPECT_FLOAT_EQ(f->speedLimit, 40.0f);
}

// An opener switches its marker off, so a later vehicle passes without opening the signal again.
TEST(PointTrigger, ASecondOpenerFindsTheMarkerSpent) {
  Drive d("Untagged", 2, "SignalOpen");
  d.w.tm->closeSignal(1);
  // Moves in steps of 0.1 s, for 10 s at most, and stops as soon as the first vehicle is through,
  // while the second is still on its way.
  for (int i = 0; i < 100 && d.zOf(0) < 32.0f; ++i) d.seconds(0.1);
  EXPECT_FALSE(d.w.tm->closed());
  EXPECT_FALSE(d.marker->activeSelf());
  d.w.tm->closeSignal(1);  // closed again before the second vehicle gets there
  d.seconds(3);
  ASSERT_GT(d.zOf(1), 32.0f);
  // Still closed, although the second vehicle has passed the same place: the inactive marker no
  // longer reacts.
  EXPECT_TRUE(d.w.tm->closed());
}
