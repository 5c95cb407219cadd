// The result screen on the shipped "LevelEnd" scene: what each outcome shows, the stars, the
// unlock of the next level, the pay a second later and the rate-us rotation.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "flow/LevelCompleteScript.h"
#include "menus/MenuFixture.h"

using engine::Prefs;

namespace {

// Tests set Prefs, open the scene and read the widgets back by id. The wallet starts at 700, so
// the 500 paid for a completion shows as 1200.
class ResultScreen : public menutest::ShippedScreens {
 protected:
  void SetUp() override {
    ShippedScreens::SetUp();
    Prefs::setFloat("TotalCoins", 700.0f);
  }
  // The result panel, not the rate-us prompt over it.
  void open(const std::string& scene) {
    // The stored rotation runs 0, 1, 2 and back to 0, with the prompt at 0. A showing advances it,
    // so it is set again before each open.
    Prefs::setInt("Rate_us_bool_manager", 1);
    ShippedScreens::open(scene);
  }
  int starsShown() const { return int(shown("star0")) + int(shown("star1")) + int(shown("star2")); }
};

struct Outcome {
  const char* levelEnd;
  int timeUp;
  bool success, timeUpCaption;
};

TEST_F(ResultScreen, EachOutcomeShowsItsView) {
  const Outcome cases[] = {
      {"GameOver", 1, false, true},
      {"GameOver", 0, false, false},
      {"complete", 0, true, false},
      {"complete", 1, true, false},  // a time-up flag left over does not matter on success
      {"", 0, true, false},          // a completion by the last drop-off writes nothing
      {"gameover", 0, true, false},  // only the exact word fails
  };
  // The cases share one store and a success changes it, so the level, counter and coins are
  // written anew each time. Level 2 with a counter of 2 is the newest level of mode 0, which is
  // why a success gives 3.
  for (const Outcome& c : cases) {
    SCOPED_TRACE(std::string("LevelEnd \"") + c.levelEnd + "\", timeUp " + std::to_string(c.timeUp));
    Prefs::setString("LevelEnd", c.levelEnd);
    Prefs::setInt("timeUp", c.timeUp);
    Prefs::setInt("mode", 0);
    Prefs::setInt("Level", 2);
    Prefs::setInt("unlocking_p_pref", 2);
    Prefs::setFloat("TotalCoins", 700.0f);
    open("LevelEnd");
    EXPECT_EQ(shown("complete"), c.success);
    EXPECT_EQ(shown("over"), !c.success);
    EXPECT_EQ(shown("next"), c.success);
    EXPECT_EQ(shown("timesup"), c.timeUpCaption);
    EXPECT_EQ(starsShown() > 0, c.success);
    EXPECT_EQ(text("result_cash"), "700");
    seconds(1.5);
    EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), c.success ? 1200.0f : 700.0f);
    EXPECT_EQ(Prefs::getInt("unlocking_p_pref"), c.success ? 3 : 2);
  }
}

TEST_F(ResultScreen, AFailureLeavesTheTimeUpCaptionAsTheSceneSetIt) {
  Prefs::setString("LevelEnd", "GameOver");
  Prefs::setInt("timeUp", 0);
  Prefs::setInt("Rate_us_bool_manager", 1);
  std::string err;
  // Loaded directly instead of through open(), so the caption can be switched on before step(1)
  // lets the script act on it.
  ASSERT_TRUE(e->scenes().loadSceneNow("LevelEnd", err)) << err;
  obj("timesup")->setActive(true);  // as a scene might have it
  step(1);
  EXPECT_TRUE(shown("timesup"));
  EXPECT_TRUE(shown("over"));
}

TEST_F(ResultScreen, ACompletionPaysExactly500OneSecondLaterWithAFloatingText) {
  Prefs::setString("LevelEnd", "complete");
  open("LevelEnd");
  // 0.9 s and then 1.1 s stand on either side of the pay at one second.
  seconds(0.9);
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 700.0f);
  EXPECT_FALSE(shown("donor"));
  seconds(0.2);
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 1200.0f);
  EXPECT_EQ(text("result_cash"), "1200");
  EXPECT_TRUE(shown("donor"));
  EXPECT_EQ(text("donor"), "500+");
  // The default "x" tells a stored empty string from a key that was never written.
  EXPECT_EQ(Prefs::getString("signal", "x"), "");
  seconds(3.0);
  EXPECT_FALSE(shown("donor")) << "the floating text fades and switches itself off";
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 1200.0f) << "paid once";
}

TEST_F(ResultScreen, LeavingWithinTheFirstSecondLeavesBeforeThePay) {
  for (const char* button : {"home", "retry", "next"}) {
    SCOPED_TRACE(button);
    Prefs::setString("LevelEnd", "complete");
    Prefs::setFloat("TotalCoins", 700.0f);
    open("LevelEnd");
    seconds(0.5);
    ASSERT_TRUE(click(button));
    EXPECT_NE(scene(), "LevelEnd");
    // Runs past the moment the pay was due; the wait ended with the scene, so the coins stay at
    // 700.
    seconds(2.0);
    EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 700.0f);
  }
}

TEST_F(ResultScreen, TheButtonsLeadHomeToTheSameLevelAndToTheModeScreen) {
  const std::pair<const char*, const char*> ways[] = {{"home", "Home"}, {"retry", "GamePlay"}, {"next", "ModeSelection"}};
  for (const auto& [button, to] : ways) {
    Prefs::setString("LevelEnd", "complete");
    Prefs::setInt("Level", 4);
    open("LevelEnd");
    ASSERT_TRUE(click(button));
    EXPECT_EQ(scene(), to) << button;
    EXPECT_EQ(Prefs::getInt("Level"), 4) << "the level is never advanced here";
  }
}

struct StarCase {
  int xp, totalxp, stars;
};

TEST_F(ResultScreen, StarsFollowTheShareOfExperienceInSinglePrecision) {
  // The thresholds lie at 30 and 65 percent, each tried just below and on the mark: 29 gives one
  // star, 30 two, 64 two, 65 three. A total of 0 does not fault in float division: 0 / 0 reaches
  // neither threshold and gives one star, 5 / 0 lies above both and gives three.
  const StarCase cases[] = {
      {29, 100, 1}, {30, 100, 2}, {64, 100, 2}, {65, 100, 3}, {100, 100, 3},
      {0, 0, 1},   // not a number
      {5, 0, 3},   // infinite
      {0, 100, 1}, {3, 10, 2},  // 3 / 10 * 100 in floats is exactly 30
  };
  for (const StarCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.xp) + " of " + std::to_string(c.totalxp));
    // The formula is checked alone first, then through the screen, which must read the same two
    // prefs and show that many stars.
    EXPECT_EQ(flow::LevelCompleteScript::starsFor(c.xp, c.totalxp), c.stars);
    Prefs::setString("LevelEnd", "complete");
    Prefs::setInt("xp", c.xp);
    Prefs::setInt("totalxp", c.totalxp);
    open("LevelEnd");
    EXPECT_EQ(starsShown(), c.stars);
    EXPECT_EQ(shown("star0"), true);
    EXPECT_EQ(shown("star2"), c.stars == 3) << "the third star only with the second";
  }
}

// The level card's stars: a completion raises the level's best grade, a failure leaves it.
TEST_F(ResultScreen, AFinishRaisesTheLevelsBestGradeAndAFailureLeavesIt) {
  struct Run {
    const char* levelEnd;
    int level, xp, best;  // of 100; the best afterwards
  };
  // The runs build on one another. On level 12, 40 sets the grade to 2, 10 alone would earn 1 but
  // does not lower it, the failed 90 would earn 3 but is ignored, and the completed 90 raises it
  // to 3. Level 2 has a key of its own.
  const Run runs[] = {{"complete", 12, 40, 2}, {"complete", 12, 10, 2}, {"GameOver", 12, 90, 2}, {"complete", 12, 90, 3},
                      {"complete", 2, 10, 1}};
  for (const Run& r : runs) {
    SCOPED_TRACE(std::string(r.levelEnd) + " level " + std::to_string(r.level) + " at " + std::to_string(r.xp));
    Prefs::setString("LevelEnd", r.levelEnd);
    Prefs::setInt("Level", r.level);
    Prefs::setInt("mode", r.level > 10 ? 1 : 0);
    Prefs::setInt("xp", r.xp);
    Prefs::setInt("totalxp", 100);
    open("LevelEnd");
    EXPECT_EQ(Prefs::getInt("BestStars" + std::to_string(r.level)), r.best);
  }
}

TEST_F(ResultScreen, StarsPopInOneAfterAnother) {
  Prefs::setString("LevelEnd", "complete");
  Prefs::setInt("xp", 90);
  Prefs::setInt("totalxp", 100);
  open("LevelEnd");
  auto size = [&](const char* id) { return comp<engine::RectTransform>(id)->sizeDelta.x; };
  EXPECT_LT(size("star0"), 1.0f) << "nothing shows at once";
  // By now the first star is well grown while the third is still near zero; the 1.5 s below let
  // the three come to rest.
  seconds(0.45);
  EXPECT_GT(size("star0"), 50.0f);
  EXPECT_LT(size("star2"), 1.0f) << "the third comes last";
  seconds(1.5);
  // Each at its full size, the middle one taller.
  const std::pair<const char*, float> full[] = {{"star0", 104.0f}, {"star1", 120.0f}, {"star2", 104.0f}};
  for (const auto& [s, want] : full) EXPECT_FLOAT_EQ(size(s), want) << s;
}

// The two counter fields belong to the mode being played. Mode 1 subtracts 10 first: "Level" 13
// becomes 3, equals a counter of 3 and raises it to 4. "Level" 20 becomes 10 and equals its
// counter too, but 10 is the ceiling.
struct UnlockCase {
  int mode, level, counterBefore, counterAfter;
  bool saved;
};

TEST_F(ResultScreen, FinishingTheNewestLevelOpensTheNextOfItsModeUpToTen) {
  const UnlockCase cases[] = {
      {0, 3, 3, 4, true},    // the newest level of mode 0
      {0, 3, 5, 5, false},   // an older one: nothing
      {1, 13, 3, 4, true},   // mode 1 compares with "Level" - 10
      {1, 3, 3, 3, false},   // ... so its "Level" 3 is nobody's newest
      {0, 10, 10, 10, false},  // at the ceiling: stays, no save
      {1, 20, 10, 10, false},
      {0, 9, 9, 10, true},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", level " + std::to_string(c.level) + ", counter " +
                 std::to_string(c.counterBefore));
    const char* counter = c.mode == 0 ? "unlocking_p_pref" : "unlocking_c_pref";
    const char* other = c.mode == 0 ? "unlocking_c_pref" : "unlocking_p_pref";
    Prefs::setString("LevelEnd", "complete");
    Prefs::setInt("mode", c.mode);
    Prefs::setInt("Level", c.level);
    Prefs::setInt(counter, c.counterBefore);
    Prefs::setInt(other, 7);
    Prefs::setInt("Rate_us_bool_manager", 1);
    ASSERT_TRUE(Prefs::store().save());
    const bool firstFinish = !Prefs::hasKey("BestStars" + std::to_string(c.level));  // the stars change too
    std::string err;
    ASSERT_TRUE(e->scenes().loadSceneNow("LevelEnd", err)) << err;
    e->frame(1.0 / 60);
    EXPECT_EQ(Prefs::getInt(counter), c.counterAfter);
    EXPECT_EQ(Prefs::getInt(other), 7) << "the other mode's counter is left alone";
    // The advance is saved with the level end's one save (the best stars with it); a level end
    // that changes nothing saves nothing, and the rotation and "signal" then stay pending.
    EXPECT_EQ(Prefs::store().hasPendingChanges(), !(c.saved || firstFinish));
  }
}

TEST_F(ResultScreen, TheRateUsPromptCoversTheFirstResultAndEveryThirdAfter) {
  Prefs::setInt("Rate_us_bool_manager", 0);
  const bool prompt[] = {true, false, false, true};
  for (bool expected : prompt) {
    Prefs::setString("LevelEnd", "GameOver");
    // The base class's open, because the fixture's own would set the rotation to 1 and hide the
    // prompt.
    ShippedScreens::open("LevelEnd");
    EXPECT_EQ(shown("ratedialog"), expected);
    EXPECT_EQ(shown("dialogue"), !expected);
  }
  EXPECT_EQ(Prefs::getInt("Rate_us_bool_manager"), 1);
  // Either answer removes it and shows the panel; yes also stores "rate".
  ASSERT_TRUE(click("rate_yes"));
  EXPECT_FALSE(shown("ratedialog"));
  EXPECT_TRUE(shown("dialogue"));
  EXPECT_EQ(Prefs::getInt("rate"), 1);
  EXPECT_FALSE(Prefs::store().hasPendingChanges());
  // The rotation has moved past 0, so it goes back for a second prompt to answer with no.
  Prefs::setInt("Rate_us_bool_manager", 0);
  ShippedScreens::open("LevelEnd");
  ASSERT_TRUE(click("rate_no"));
  EXPECT_TRUE(shown("dialogue"));
}

TEST_F(ResultScreen, AnUnknownRotationValueTouchesNothing) {
  // Outside 0 to 2: no prompt, the panel shows, and the value is not advanced.
  Prefs::setInt("Rate_us_bool_manager", 7);
  Prefs::setString("LevelEnd", "complete");
  ShippedScreens::open("LevelEnd");
  EXPECT_FALSE(shown("ratedialog"));
  EXPECT_TRUE(shown("dialogue"));
  EXPECT_EQ(Prefs::getInt("Rate_us_bool_manager"), 7);
}

TEST_F(ResultScreen, MoreGamesOpensTheStorePageOfTheBuildSettings) {
  // The shipped settings name a placeholder (.invalid): nothing to send the player to.
  open("LevelEnd");
  EXPECT_FALSE(shown("moregames"));
  const engine::Platform::WebPages shipped = engine::Platform::webPages();
  engine::Platform::WebPages real = shipped;
  real.store = "https://games.example.com/more";
  engine::Platform::setWebPages(real);
  open("LevelEnd");
  ASSERT_TRUE(click("moregames"));
  EXPECT_TRUE(log.contains("openUrl: https://games.example.com/more"));
  engine::Platform::setWebPages(shipped);
}

}  // namespace
