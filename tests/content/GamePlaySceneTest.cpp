// The generated "GamePlay" scene, loaded through the real loader: no data faults, and every
// level with every train starts on its layout and drives a clean minute at full throttle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driving/Camera_Views.h"
#include "driving/WayPath.h"
#include "driving/WayPoints.h"
#include "engine/input/Bindings.h"
#include "engine/runtime/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "driving/Speedometer.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr double kDt = 1.0 / 30;
constexpr double kDriveSeconds = 60.0;
constexpr float kOnTrack = 0.5f;  // [units] from the rails' centre line


TEST(GamePlayScene, LoadsWithoutFaults) {
  for (const char* name : {"Startup", "GamePlay", "LevelEnd"}) {
    SceneLoadResult r = loadSceneFile(kAssets + "/scenes/" + name + ".json", name, false);
    ASSERT_NE(r.scene, nullptr) << r.error();
    std::string all;
    for (const SceneFault& f : r.faults) all += f.line() + "\n";
    EXPECT_TRUE(r.faults.empty()) << all;
  }
}

TEST(GamePlayScene, BuildListsTheScenes) {
  BuildSettings b;
  std::string err;
  ASSERT_TRUE(loadBuildSettings(kAssets + "/build.json", b, err)) << err;
  EXPECT_EQ(b.scenes, (std::vector<std::string>{"Startup", "Home", "ModeSelection", "TrainSelection", "LevelSelection",
                                                "GamePlay", "LevelEnd", "Settings"}));
  EXPECT_EQ(b.advertManagerTag, "AdManager");
}

// A player who rebound the brake and the view in the settings reads those keys in "HOW TO
// DRIVE", not the defaults.
TEST(GamePlayScene, TheTutorialNamesThePlayersOwnKeys) {
  Engine e;
  Prefs::setInt("Level", 1);
  Prefs::setInt("SelectedCArs", 0);
  Prefs::setInt("mode", 0);
  Prefs::setInt("tutorial", 0);
  e.bindings().rebind(Action::Brake, InputBinding::ofKey(Key::B), false, &Prefs::store());
  e.bindings().rebind(Action::Camera, InputBinding::ofKey(Key::V), false, &Prefs::store());
  std::string err;
  ASSERT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  ASSERT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  e.frame(kDt);
  GameObject* body = e.scenes().findByPath("#dlg_tutorial_body");
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->activeInHierarchy()) << "the first level start shows the tutorial";
  const std::string text = body->getComponent<Text>()->text;
  EXPECT_NE(text.find("(or Up / Down)"), std::string::npos) << text;
  EXPECT_NE(text.find("brake button (B)"), std::string::npos) << text;
  EXPECT_NE(text.find("horn (H)"), std::string::npos) << text;
  EXPECT_NE(text.find("VIEW (V)"), std::string::npos) << text;
  EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << text;
}

// Distance from p to the closed polyline through the path's nodes, and the distance along the
// path of the nearest point. A car moves far less than a segment per frame, so after the first
// look-up only the segments around its last one are searched; that can only overstate a
// distance, never hide one.
struct TrackProbe {
  static constexpr std::size_t kAnywhere = static_cast<std::size_t>(-1);
  static constexpr std::size_t kWindow = 4;  // segments searched each side of the last hit
  std::vector<Vec3> nodes, spans;  // node i and the segment from it to node i + 1
  std::vector<float> at;           // distance along the path of each node, [units]
  float length = 0.0f;

  explicit TrackProbe(const GameObject& path) {
    for (const GameObject* n : path.children()) nodes.push_back(n->position());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      spans.push_back(nodes[(i + 1) % nodes.size()] - nodes[i]);
      at.push_back(length);
      length += glm::length(spans.back());
    }
  }
  // `hint`: the segment of the last look-up for this car, kAnywhere at first; updated.
  void nearest(const Vec3& p, float& distance, float& along, std::size_t& hint) const {
    const std::size_t n = nodes.size();
    const std::size_t first = hint == kAnywhere ? 0 : hint + n - kWindow;
    const std::size_t count = hint == kAnywhere ? n : 2 * kWindow + 1;
    distance = 1e30f;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = (first + k) % n;
      const Vec3 a = nodes[i], ab = spans[i];
      const float f = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      const float d = glm::length(a + ab * f - p);
      if (d < distance) {
        distance = d;
        along = at[i] + f * glm::length(ab);
        hint = i;
      }
    }
  }
};

struct Drive {
  int level;
  int train;
};
void PrintTo(const Drive& d, std::ostream* os) { *os << "level " << d.level << ", train " << d.train; }

class GamePlayDrive : public ::testing::TestWithParam<Drive> {};

TEST_P(GamePlayDrive, StartsOnItsLayoutAndDrivesAMinuteOnTheRails) {
  const Drive c = GetParam();
  const progress::data::Layout layout = *progress::data::layoutFor(c.level);
  const std::string pathName = "Path" + std::to_string(layout.path);
  Engine e;
  Prefs::setInt("Level", c.level);
  Prefs::setInt("SelectedCArs", c.train);
  Prefs::setInt("mode", c.level <= 10 ? 0 : 1);
  Prefs::setInt("tutorial", 1);
  std::string err;
  ASSERT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  ASSERT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  e.frame(kDt);
  // Full throttle through the stations would miss them and end the level; this run is about
  // the rails, so the level's stations are switched off.
  e.scenes().findByPath("#levels")->setActive(false);

  GameObject* root = e.scenes().findByPath("#train" + std::to_string(c.train));
  GameObject* place = e.scenes().findByPath("#carpos" + std::to_string((c.level - 1) % 10));
  GameObject* path = e.scenes().find(pathName);
  ASSERT_TRUE(root && place && path);
  ASSERT_TRUE(root->activeInHierarchy());
  EXPECT_LT(glm::length(root->position() - place->position()), 1e-3f);
  EXPECT_GT(std::abs(glm::dot(root->rotation(), place->rotation())), 0.99999f);

  std::vector<driving::WayPath*> cars;
  std::vector<float> spacing;  // centre to centre, car k - 1 to car k, as placed
  for (GameObject* car : root->children()) {
    auto* w = car->getComponent<driving::WayPath>();
    ASSERT_NE(w, nullptr) << car->path();
    ASSERT_NE(w->path, nullptr) << car->path();
    EXPECT_EQ(&w->path->gameObject(), path) << car->path();
    EXPECT_EQ(w->currentNodeIndex, layout.startNode) << car->path();
    EXPECT_EQ(w->objectToMoveTowards, path->child(layout.startNode)) << car->path();
    if (!cars.empty()) spacing.push_back(glm::length(car->position() - cars.back()->gameObject().position()));
    cars.push_back(w);
  }

  ASSERT_TRUE(e.scenes().findByPath("#dlg_objective_ok")->getComponent<Button>()->click());
  e.scenes().findByPath("#ui_throttle")->getComponent<Slider>()->setValue(1.0f);

  const TrackProbe probe(*path);
  float worst = 0.0f;
  float leadAlong = 0.0f, travelled = 0.0f;  // [units] along the path
  std::vector<std::size_t> hints(cars.size(), TrackProbe::kAnywhere);
  {
    float d = 0.0f;
    probe.nearest(cars[0]->gameObject().position(), d, leadAlong, hints[0]);
  }
  const int frames = static_cast<int>(kDriveSeconds / kDt + 0.5);
  for (int f = 0; f < frames; ++f) {
    e.frame(kDt);
    float previous = 0.0f;
    for (std::size_t k = 0; k < cars.size(); ++k) {
      float d = 0.0f, along = 0.0f;
      probe.nearest(cars[k]->gameObject().position(), d, along, hints[k]);
      worst = std::max(worst, d);
      if (k > 0) {
        const float gap = std::fmod(previous - along + probe.length, probe.length);
        ASSERT_NEAR(gap, spacing[k - 1], 0.6f) << "car " << k << " at frame " << f << ": order or spacing lost";
      }
      if (k == 0) {
        travelled += std::fmod(along - leadAlong + probe.length, probe.length);
        leadAlong = along;
      }
      previous = along;
    }
  }
  EXPECT_LE(worst, kOnTrack);
  const float trainSpeed = root->getComponent<driving::Camera_Views>()->TrainSpeed;
  // The throttle's smoothing (0.2 per second) costs about 5 s of full speed over the minute.
  const float expected = trainSpeed * static_cast<float>(kDriveSeconds - 5.0);
  EXPECT_NEAR(travelled, expected, 0.03f * expected) << "the train did not run at its top speed";
  const int shown = roundHalfEven(trainSpeed * 15.0);
  EXPECT_EQ(e.scenes().findByPath("#ui_speed")->getComponent<Text>()->text, std::to_string(shown));
  // The dial agrees with the digits, and the fastest train stays on its scale.
  const auto* meter = e.scenes().findByPath("#ui_dial")->getComponent<driving::Speedometer>();
  ASSERT_NE(meter, nullptr);
  EXPECT_LT(float(shown), meter->maxSpeed) << "top speed past the end of the dial";
  EXPECT_NEAR(meter->needle->rotation, driving::Speedometer::angleFor(float(shown), meter->maxSpeed), 1e-3f);
}

std::vector<Drive> allDrives() {
  std::vector<Drive> out;
  for (int level = 1; level <= 20; ++level) {
    for (int train = 0; train < 12; ++train) out.push_back({level, train});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(LevelsAndTrains, GamePlayDrive, ::testing::ValuesIn(allDrives()),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "_Train" + std::to_string(info.param.train);
                         });

}  // namespace
