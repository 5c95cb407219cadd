// The station readout measures along the track from the lead car's nose. It keeps what it
// measured between nodes from one frame to the next, so after every kind of change to the
// track, the station or the train it must read what a fresh walk of the track reads.
//
// The track: nodes every 10 units along +z from 0 to 200; the station (zone 20 long) at
// z = 100, on the track; the lead car's nose at z = -5: 105 units ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "driving/WayPath.h"
#include "driving/WayPoints.h"
#include "engine/runtime/Engine.h"
#include "level/LevelObjectivesManager.h"
#include "stations/StationHud.h"

namespace {

using engine::GameObject;
using engine::Vec3;

struct Rig {
  engine::Engine e;
  GameObject* track = nullptr;
  driving::WayPoints* path = nullptr;
  GameObject* car = nullptr;
  GameObject* station = nullptr;
  stations::StationHud* hud = nullptr;
};

void build(Rig& r) {
  r.e.scenes().registerScene("Readout", [&r](engine::Scene& s) {
    // The level setup's record only: its object stays inactive, so it sets nothing up.
    GameObject* m = s.createObject("LevelObjectivesManager");
    m->setActive(false);
    auto* manager = m->addComponent<level::LevelObjectivesManager>();
    r.track = s.createObject("Track");
    r.path = r.track->addComponent<driving::WayPoints>();
    for (int i = 0; i <= 20; ++i)
      s.createObject("N" + std::to_string(i), r.track)->setLocalPosition(Vec3(0.0f, 0.0f, 10.0f * float(i)));
    r.station = s.createObject("Station");
    r.station->setLocalPosition(Vec3(0.0f, 0.0f, 100.0f));
    r.station->setLocalScale(Vec3(6.0f, 1.0f, 20.0f));
    GameObject* train = s.createObject("Train");
    r.car = s.createObject("Car0", train);
    r.car->setPosition(Vec3(0.0f, 0.0f, -5.0f));
    auto* follower = r.car->addComponent<driving::WayPath>();
    follower->setEnabled(false);  // held where the test puts it
    follower->path = r.path;
    manager->ActiveBusss = train;
    manager->Current_Map_object = r.station;
    r.hud = s.createObject("Hud")->addComponent<stations::StationHud>();
    r.hud->levels_manager = manager;
  });
  std::string err;
  ASSERT_TRUE(r.e.scenes().loadSceneNow("Readout", err)) << err;
}

struct Change {
  const char* name;
  std::function<void(Rig&)> apply;
  float along;  // [units] nose to the station's middle afterwards
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

const float kDiagonal = std::sqrt(12.0f * 12.0f + 10.0f * 10.0f);  // to and from a node 12 off the line

const Change kChanges[] = {
    {"NothingMoved", [](Rig&) {}, 105.0f},
    {"TheTrainDroveOn", [](Rig& r) { r.car->setPosition(Vec3(0.0f, 0.0f, 33.0f)); }, 67.0f},
    {"ANodeMovedOffTheLine", [](Rig& r) { r.track->child(5)->setLocalPosition(Vec3(12.0f, 0.0f, 50.0f)); },
     85.0f + 2.0f * kDiagonal},
    {"ANodeReplacedInTheList",
     [](Rig& r) {
       GameObject* spare = r.e.scenes().createObject("Spare");
       spare->setPosition(Vec3(12.0f, 0.0f, 50.0f));
       r.path->nodes[5] = spare;
     },
     85.0f + 2.0f * kDiagonal},
    {"TheWholeTrackMovedSideways", [](Rig& r) { r.track->setLocalPosition(Vec3(3.0f, 0.0f, 0.0f)); },
     std::sqrt(3.0f * 3.0f + 5.0f * 5.0f) + 100.0f},
    {"TheStationMoved", [](Rig& r) { r.station->setLocalPosition(Vec3(0.0f, 0.0f, 120.0f)); }, 125.0f},
};

class StationReadoutCase : public ::testing::TestWithParam<Change> {};

TEST_P(StationReadoutCase, ReadsAsAFreshWalkOfTheTrackAfterTheChange) {
  Rig r;
  build(r);
  r.e.frame(1.0 / 60);
  r.e.frame(1.0 / 60);  // the nodes listed, then measured (and kept)
  ASSERT_EQ(r.hud->where(), stations::StationHud::Where::Ahead);
  ASSERT_NEAR(r.hud->metres(), 105.0f * stations::StationHud::metresPerUnit(), 0.51f);

  GetParam().apply(r);
  r.e.frame(1.0 / 60);
  EXPECT_EQ(r.hud->where(), stations::StationHud::Where::Ahead);
  EXPECT_NEAR(r.hud->metres(), GetParam().along * stations::StationHud::metresPerUnit(), 0.51f);
}

INSTANTIATE_TEST_SUITE_P(Changes, StationReadoutCase, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
