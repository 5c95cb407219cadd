// The shipped gameplay scene's own crossings answer closeSignal: signal 2 (level 4's truck)
// drives its one vehicle with its animations, signal 4 (level 6's group) brings out every
// vehicle of the group; both really move along their road paths, and opening stops them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "driving/WayPath.h"
#include "engine/anim/Animation.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "progress/GameData.h"
#include "trackside/TrafficManager.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr double kDt = 1.0 / 60;

struct SignalCase {
  int signal;
  int level;  // the level whose crossing has that signal
  float speed;  // world units per [s] the vehicles are sent at
  std::size_t minVehicles;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SignalCase; without it a failing case would show as raw bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << "signal " << c.signal << " on level " << c.level; }

class ShippedTraffic : public ::testing::TestWithParam<SignalCase> {};

// Looks at the object itself and its direct children, not deeper. A single vehicle that carries
// its own WayPath therefore comes first, at index 0.
std::vector<driving::WayPath*> vehiclesOf(GameObject& traffic) {
  std::vector<driving::WayPath*> out;
  if (auto* w = traffic.getComponent<driving::WayPath>()) out.push_back(w);
  for (GameObject* child : traffic.children())
    if (auto* w = child->getComponent<driving::WayPath>()) out.push_back(w);
  return out;
}

TEST_P(ShippedTraffic, CloseSignalSendsTheCrossingsVehiclesAndOpenStopsThem) {
  const SignalCase c = GetParam();
  Engine e;
  std::string err;
  ASSERT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  // The prefs are written before the scene loads. Each case sets all four, so neither depends on
  // what the other left behind.
  Prefs::setInt("Level", c.level);
  Prefs::setInt("mode", progress::data::modeOfLevel(c.level));
  Prefs::setInt("tutorial", 1);
  Prefs::setInt("SelectedCArs", 0);
  ASSERT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  e.frame(kDt);
  auto* tm = e.scenes().findObjectOfType<trackside::TrafficManager>();
  ASSERT_NE(tm, nullptr);
  // The signal's number is the index into TrafficVehicles, so the size must exceed it: signal 4
  // needs at least five entries.
  ASSERT_GT(tm->TrafficVehicles.size(), static_cast<std::size_t>(c.signal));
  GameObject* traffic = tm->TrafficVehicles[static_cast<std::size_t>(c.signal)];
  ASSERT_NE(traffic, nullptr);

  tm->closeSignal(c.signal);
  EXPECT_TRUE(tm->closed());
  // activeInHierarchy also needs every parent active, so a crossing under a switched-off level
  // fails here even if its own flag is on.
  EXPECT_TRUE(traffic->activeInHierarchy()) << traffic->path() << ": the crossing of another level?";
  const std::vector<driving::WayPath*> vehicles = vehiclesOf(*traffic);
  // Fatal on purpose: with no vehicles the loops below would pass without checking anything, and
  // vehicles[0] would not exist.
  ASSERT_GE(vehicles.size(), c.minVehicles);
  // Start positions in the order of `vehicles`; the distance check pairs the two lists by index.
  std::vector<Vec3> from;
  for (driving::WayPath* v : vehicles) {
    EXPECT_FLOAT_EQ(v->speed, c.speed) << v->gameObject().path();
    from.push_back(v->gameObject().position());
  }
  if (c.signal != trackside::TrafficManager::kGroupSignal) {
    const auto anims = traffic->getComponentsInChildren<Animation>();
    EXPECT_FALSE(anims.empty()) << "a single vehicle turns its wheels by its animations";
    for (Animation* a : anims) EXPECT_TRUE(a->isPlaying()) << a->gameObject().path();
  }
  // 120 frames of 1/60 s make 2 s, in which a vehicle at full speed covers 2 * speed along its
  // path. Asking for 0.5 * speed, a quarter of that, leaves room for bends, since the distance is
  // measured in a straight line.
  for (int i = 0; i < 120; ++i) e.frame(kDt);
  for (std::size_t i = 0; i < vehicles.size(); ++i)
    EXPECT_GT(glm::distance(vehicles[i]->gameObject().position(), from[i]), 0.5f * c.speed)
        << vehicles[i]->gameObject().path() << " did not drive";

  tm->openSignal();
  // The two kinds stop differently: the group's object is switched off, while a single vehicle is
  // checked for zero speed and halted animations.
  if (c.signal == trackside::TrafficManager::kGroupSignal) {
    EXPECT_FALSE(traffic->activeSelf()) << "the group goes when the signal opens";
  } else {
    EXPECT_FLOAT_EQ(vehicles[0]->speed, 0.0f);
    for (Animation* a : traffic->getComponentsInChildren<Animation>()) EXPECT_FALSE(a->isPlaying());
  }
}

// The test names come from the signal number alone (Signal2, Signal4). GoogleTest refuses
// duplicate names, so a second case for the same signal needs another naming rule.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedTraffic,
                         ::testing::Values(SignalCase{2, 4, trackside::TrafficManager::kVehicleSpeed, 1},
                                           SignalCase{4, 6, trackside::TrafficManager::kGroupSpeed, 2}),
                         [](const auto& info) { return "Signal" + std::to_string(info.param.signal); });

}  // namespace
