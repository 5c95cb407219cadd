// Every level can be finished: the autopilot drives the shipped gameplay scene, with the
// slowest train of the level's mode (and every train on levels 1 and 11), through all its
// stations before the countdown runs out, under the limits for three stars. Each case prints
// the time it had to spare.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driving/Camera_Views.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "drivers/Autopilot.h"
#include "flow/Timer.h"
#include "level/LevelObjectivesManager.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr double kDt = 1.0 / 60;
constexpr double kSpareShare = 0.25;  // of the level's time limit
constexpr double kStarShare = 0.65;   // xp of totalxp: three stars

struct LevelRun {
  int level;
  int train;  // -1: the slowest of the level's mode
};
void PrintTo(const LevelRun& r, std::ostream* os) { *os << "level " << r.level << ", train " << r.train; }

bool sceneHasLimitSigns() {
  std::ifstream in(kAssets + "/scenes/GamePlay.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str().find("\"SpeedLimiter\"") != std::string::npos;
}

int slowestTrain(Engine& e, int mode) {
  const auto slice = progress::data::trainsOfMode(mode);
  auto* lom = e.scenes().findObjectOfType<level::LevelObjectivesManager>();
  int best = slice->first;
  float slowest = 1e9f;
  for (int t = slice->first; t < slice->first + slice->count; ++t) {
    driving::Camera_Views* record = lom->Active_Bus_For_CamraView[static_cast<std::size_t>(t)];
    if (record->TrainSpeed < slowest) {
      slowest = record->TrainSpeed;
      best = t;
    }
  }
  return best;
}

class AutopilotLevels : public ::testing::TestWithParam<LevelRun> {};

struct RunOutcome {
  double limit = 0.0;   // [s]
  double spare = -1.0;  // [s] left on the countdown at the end
  bool missed = false;  // the failure dialog showed
  std::string end;      // "LevelEnd" as stored
  int xp = 0, totalxp = 0, timeUp = 0;
};

RunOutcome drive(LevelRun& run) {
  RunOutcome out;
  const int mode = progress::data::modeOfLevel(run.level);
  Engine e;
  std::string err;
  EXPECT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  Prefs::setInt("Level", run.level);
  Prefs::setInt("mode", mode);
  Prefs::setInt("tutorial", 1);
  if (run.train < 0) {
    Prefs::setInt("SelectedCArs", 0);
    EXPECT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
    run.train = slowestTrain(e, mode);
  }
  Prefs::setInt("SelectedCArs", run.train);
  EXPECT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;

  out.limit = 60.0 * progress::data::layoutFor(run.level).value().timeLimitMinutes;
  // Looked up once: the scene has one of each, and a search of the whole scene every frame
  // cost more than the drive (the autopilot takes no input here, so it stays engaged).
  GameObject* fail = nullptr;
  flow::Timer* timer = nullptr;
  e.scenes().forEachObject([&](GameObject& o) {
    if (!fail && o.name() == "FailDialouge") fail = &o;
    if (!timer) timer = o.getComponent<flow::Timer>();
  });
  drivers::Autopilot::engageAll();
  for (long f = 0; f < static_cast<long>((out.limit + 30.0) / kDt); ++f) {
    e.frame(kDt);
    if (e.scenes().loadPending() || e.scenes().activeScene()->name() != "GamePlay") break;
    if (fail) out.missed = out.missed || fail->activeInHierarchy();
    if (timer && timer->gameObject().activeInHierarchy())
      out.spare = 60.0 * timer->minutesLeft() + timer->secondsLeft();
  }
  // The store answers through the engine: read it while the engine lives.
  out.end = Prefs::getString("LevelEnd");
  out.xp = Prefs::getInt("xp", 0);
  out.totalxp = Prefs::getInt("totalxp", 0);
  out.timeUp = Prefs::getInt("timeUp", 0);
  std::cout << "[ spare    ] level " << run.level << " train " << run.train << ": " << out.spare << " s of "
            << out.limit << " s left, xp " << out.xp << " / " << out.totalxp << ", LevelEnd \"" << out.end << "\"\n";
  return out;
}

// One drive per case checks both the finish and the quarter of the countdown to spare (a
// careful first-time player needs that room); a second drive would double the slow suites.
TEST_P(AutopilotLevels, FinishesWithThreeStarsAndAQuarterOfTheCountdownLeft) {
  if (!sceneHasLimitSigns()) GTEST_SKIP() << "the track has no speed-limit signs yet; levels are timed for them";
  LevelRun run = GetParam();
  const RunOutcome r = drive(run);
  EXPECT_FALSE(r.missed) << "a station was missed (or the level failed otherwise)";
  EXPECT_TRUE(r.end == "complete" || r.end.empty()) << r.end;
  EXPECT_NE(r.timeUp, 1);
  EXPECT_GE(r.spare, kSpareShare * r.limit) << "too little time to spare for a careful first-time player";
  ASSERT_GT(r.totalxp, 0);
  EXPECT_GE(static_cast<double>(r.xp) / r.totalxp, kStarShare);
}

std::vector<LevelRun> allRuns() {
  // Before main installs the table: read the build's own.
  progress::data::LevelTable table;
  std::string error;
  progress::data::readLevelsFile(kAssets, table, error);
  std::vector<LevelRun> out;
  for (int level = 1; level <= table.levelCount(); ++level) out.push_back({level, -1});
  for (int level : {1, 11}) {
    const auto slice = progress::data::trainsOfMode(table.modeOfLevel(level));
    for (int t = slice->first; t < slice->first + slice->count; ++t) out.push_back({level, t});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevels, ::testing::ValuesIn(allRuns()), [](const auto& info) {
  const LevelRun& r = info.param;
  return "Level" + std::to_string(r.level) + (r.train < 0 ? std::string("_Slowest") : "_Train" + std::to_string(r.train));
});

}  // namespace
