// The countdown of the generated gameplay scene runs from the level's first frame: behind the
// objective dialog (which hides the main canvas until its OK button) and through the wait after
// an outcome, which hides every driving canvas.
#include <gtest/gtest.h>

#include <string>

#include "app/RunnerHarness.h"

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

apptest::RunOutput playLevel3(const std::string& script) {
  return apptest::runHeadless({"--assets", kAssets, "--scene", "GamePlay", "--set-int", "Level=3", "--set-int",
                               "tutorial=1", "--set-string", "LevelEnd=complete", "--script", apptest::writeScript(script),
                               "--until-scene", "LevelEnd", "--seconds", "300", "--dump-prefs"});
}

TEST(GamePlayCountdown, CountsBehindTheObjectiveDialogAndResetsTheOutcome) {
  // Nobody presses the objective dialog's OK.
  const auto r = playLevel3(R"([{"at": 1.5, "print": "#ui_countdown"}])");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.json();
  ASSERT_GE(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0].at("text"), "3 : 58");
  EXPECT_TRUE(lines[0].at("activeInHierarchy"));
  // The run ends at the time-out, 239 s after the first frame.
  EXPECT_EQ(lines.back().at("prefs").at("LevelEnd").at("string"), "GameOver");
  EXPECT_EQ(lines.back().at("prefs").at("timeUp").at("int"), 1);
}

TEST(GamePlayCountdown, ATimeOutDuringTheCompletionsWaitWins) {
  // The completion would load the result screen 4 s later, after the countdown reached 0 : 0.
  const auto r = playLevel3(R"([{"at": 236.5, "call": "/GameController", "component": "GameController",
                                 "method": "LevelCompleted"}])");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.json();
  ASSERT_FALSE(lines.empty()) << r.out;
  EXPECT_EQ(lines.back().at("prefs").at("LevelEnd").at("string"), "GameOver");
  EXPECT_EQ(lines.back().at("prefs").at("timeUp").at("int"), 1);
}

}  // namespace
