// Every shipped level, each in its own mode, driven to its end by the autopilot at 20 frames a
// second (the physics still steps every 0.02 s): the run logs no warning or error (a scene
// fault, a passenger off the nav mesh, a trigger met before its first frame), the route bar
// reaches its end at the last station, and at every stop where the passengers show, each one
// stands on the nav mesh and walks a path that reaches where it goes (the train's door, or its
// way out).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "driving/WayPath.h"
#include "drivers/Autopilot.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "level/LevelObjectivesManager.h"
#include "passengers/Agentcontroller.h"
#include "stations/LevelObjectives.h"
#include "engine/scene/SceneLoader.h"
#include "level/Map.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr double kDt = 0.05;          // [s]
constexpr double kBarShare = 0.05;    // of the bar's length
constexpr float kNearEnd = 30.0f;     // [units]: the lead car is at the end point once past it this close
constexpr double kSettle = 1.0;       // [s] a passenger may take to find the mesh after the group shows
constexpr double kWalk = 0.3;         // [units per s]: half the walkers' speed
constexpr float kDoorGap = 3.0f;      // [units] from a boarder's destination to a car of the train

struct Walker {
  std::string path;
  bool offMesh = false;      // after settling, while its group showed
  float from = -1.0f;        // [units] left to walk once its path was found
  double walking = 0.0;      // [s] since then
  float remaining = 0.0f;    // [units] when the group went
  float doorGap = -1.0f;     // a boarder: [units] from its destination to the nearest car
};

struct Drive {
  std::string end;                      // "LevelEnd" as stored
  std::vector<std::string> warnings;    // warning and error lines
  float barLength = 0.0f;               // the chain's length
  double barAtEnd = -1.0;               // what the bar had run down, unclamped, as the lead car
                                        // passed the route's end point (the last stop's middle)
  float barLeft = -1.0f;                // on the bar at the end of the run
  int passed = -1, lastCheckpoint = -2;  // the map's currentIndex at the end, and its chain's last
  int stops = 0;                        // times the passengers showed
  std::vector<Walker> walkers;          // of every showing
};

Drive drive(int level) {
  Drive d;
  LogCapture log;
  Engine e;
  std::string err;
  EXPECT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  Prefs::setInt("Level", level);
  Prefs::setInt("mode", progress::data::modeOfLevel(level));
  Prefs::setInt("tutorial", 1);
  Prefs::setInt("SelectedCArs", progress::data::trainsOfMode(progress::data::modeOfLevel(level))->first);
  EXPECT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  SceneManager& sm = e.scenes();
  GameObject* group = nullptr;  // the passengers showing now
  auto* lom = sm.findObjectOfType<level::LevelObjectivesManager>();
  GameObject* train = lom ? lom->ActiveBusss : nullptr;
  level::Map* map = nullptr;
  double shownAt = -1.0;
  double run = 0.0;  // what the bar has run down, unclamped
  std::map<NavMeshAgent*, Walker> showing;
  const double limit = 60.0 * progress::data::layoutFor(level).value().timeLimitMinutes + 30.0;
  for (long f = 0; f < static_cast<long>(limit / kDt); ++f) {
    drivers::Autopilot::engageAll();
    e.frame(kDt);
    if (sm.loadPending() || sm.activeScene()->name() != "GamePlay") break;
    if (!map) map = sm.findObjectOfType<level::Map>();
    if (map && map->vehiclePoint && map->endPoint && map->map) {
      const GameObject& lead = *map->vehiclePoint;
      if (auto* f = lead.getComponent<driving::WayPath>()) run += static_cast<double>(f->speed) * kDt * level::Map::kBarRate;
      const Vec3 toEnd = map->endPoint->position() - lead.position();
      if (d.barAtEnd < 0 && glm::length(toEnd) < kNearEnd && glm::dot(lead.forward(), toEnd) <= 0.0f) d.barAtEnd = run;
      d.barLeft = map->map->value();
      d.barLength = map->map->maxValue;  // read while the scene lives: the last frame may load the next one
      d.passed = map->currentIndex;
      if (map->checkPoints) d.lastCheckpoint = map->checkPoints->childCount() - 1;
    }
    // The passengers a stop shows: the current zone's group (in mode 0 the shared one).
    if (!group) {
      GameObject* station = lom ? lom->Current_Map_object : nullptr;
      auto* zone = station ? station->getComponent<stations::LevelObjectives>() : nullptr;
      if (zone && zone->PickUpAnim && zone->PickUpAnim->activeInHierarchy()) {
        group = zone->PickUpAnim;
        shownAt = Time::time();
        ++d.stops;
      }
    }
    const bool shown = group && group->activeInHierarchy();
    if (shown) {
      for (NavMeshAgent* a : group->getComponentsInChildren<NavMeshAgent>(false)) {
        Walker& w = showing[a];
        w.path = a->gameObject().path();
        if (Time::time() - shownAt > kSettle && !a->onMesh()) w.offMesh = true;
        w.remaining = a->remainingDistance();
        if (w.from < 0 && a->onMesh() && a->hasDestination() && !a->pathPending() && w.remaining > 0) w.from = w.remaining;
        if (w.from >= 0) w.walking += kDt;
        if (a->gameObject().getComponent<passengers::Agentcontroller>() && train) {
          float gap = 1e9f;
          for (GameObject* car : train->children()) gap = std::min(gap, glm::distance(car->position(), a->destination()));
          w.doorGap = gap;
        }
      }
    } else if (group) {
      for (auto& [agent, w] : showing) d.walkers.push_back(w);
      showing.clear();
      group = nullptr;
    }
  }
  for (auto& [agent, w] : showing) d.walkers.push_back(w);
  d.end = Prefs::getString("LevelEnd");
  d.warnings = log.warnings();
  return d;
}

class ShippedLevels : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevels, RunToTheEndCleanlyWithTheBarAndThePassengersRight) {
  const int level = GetParam();
  const Drive d = drive(level);
  EXPECT_EQ(d.end, "complete");
  for (const std::string& w : d.warnings) ADD_FAILURE() << "logged: " << w;
  ASSERT_GT(d.barLength, 0.0f);
  std::cout << "[ bar      ] level " << level << ": ran " << d.barAtEnd << " of " << d.barLength << " by the last stop's middle\n";
  EXPECT_NEAR(d.barAtEnd, d.barLength, kBarShare * d.barLength) << "the bar must reach its end at the last station";
  EXPECT_LE(d.barLeft, kBarShare * d.barLength) << "the bar must be empty when the level ends";
  EXPECT_EQ(d.passed, d.lastCheckpoint) << "every checkpoint on the way reported, in order";
  // A stop lasts 5 s and they walk at 0.6 units a second, so few arrive before the group goes:
  // what must hold is that the mesh leads them all the way (a destination it cannot reach
  // would have logged its correction) and that they walk it.
  for (const Walker& w : d.walkers) {
    EXPECT_FALSE(w.offMesh) << w.path << " stood off the nav mesh";
    EXPECT_GE(w.from, 0.0f) << w.path << " never set out";
    EXPECT_GE(w.from - w.remaining, kWalk * std::max(0.0, w.walking - kSettle)) << w.path << " does not walk its way";
    if (w.doorGap >= 0.0f) EXPECT_LE(w.doorGap, kDoorGap) << w.path << " walks somewhere other than the train";
  }
  EXPECT_GT(d.stops, 0) << "the passengers never showed";
  std::cout << "[ stops    ] level " << level << ": passengers showed " << d.stops << " times, " << d.walkers.size()
            << " walkers on the nav mesh\n";
}

// Counted before main installs the level table: the build's own.
int shippedLevelCount() {
  progress::data::LevelTable table;
  std::string error;
  progress::data::readLevelsFile(kAssets, table, error);
  return table.levelCount();
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::Range(1, shippedLevelCount() + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
