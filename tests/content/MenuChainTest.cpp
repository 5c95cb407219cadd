// The player's road through the shipped screens, by clicks alone, from a fresh store: the
// start-up scene, home, a mode, a train, a level, its end, and on. The level is finished by
// the gameplay controller's completion call where a driver would stop at the last station.
#include <gtest/gtest.h>

#include <map>

#include "app/RunnerHarness.h"

namespace {

// Two tests play the shipped content headlessly from timed JSON scripts, then judge each run by
// what it printed and the prefs it left. toTheEndOfLevel gives the shared opening, each test
// appends its own events, and run wraps them in one array, starts the app and sorts its JSON
// output. Events sit at absolute seconds, so a change in how long a screen takes means moving the
// times after it.
const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

// Clicks through home, mode 0, the free first train and level `level`, then finishes it.
// The result screen is up at 8 s (4 s after the completion).
std::string toTheEndOfLevel(int level) {
  // The result is a fragment that ends in a comma: the caller must append at least one event and
  // leave the comma off its last.
  std::string s = R"({"at": 0.5, "click": "#play"}, {"at": 1.0, "click": "#mode0"}, {"at": 1.5, "click": "#playtrain"},)";
  s += R"({"at": 2.5, "click": "#level)" + std::to_string(level) + R"("},)";
  s += R"({"at": 3.0, "click": "#dlg_tutorial_ok"}, {"at": 3.2, "click": "#dlg_objective_ok"},)";
  s += R"({"at": 3.4, "call": "#gamecontroller", "component": "GameController", "method": "LevelCompleted"},)";
  return s;
}

// Keys join path and scene, as in "#star0@LevelEnd", so a lookup also proves which scene the
// object was printed in.
struct Printed {
  std::map<std::string, nlohmann::json> byPath;  // the last print of each path
  nlohmann::json prefs;
};

Printed run(const std::string& script, double seconds) {
  const auto r = apptest::runHeadless({"--assets", kAssets, "--script", apptest::writeScript("[" + script + "]"),
                                       "--seconds", std::to_string(seconds), "--dump-prefs"});
  // EXPECT, because gtest's ASSERT macros return nothing and cannot be used in a function with a
  // result.
  EXPECT_EQ(r.code, 0) << r.err;
  Printed p;
  for (const auto& j : r.json()) {
    // The prefs entry must be told apart first, as the other branch reads a path and a scene from
    // its entry.
    if (j.contains("prefs")) p.prefs = j["prefs"];
    else p.byPath[j["path"].get<std::string>() + "@" + j["scene"].get<std::string>()] = j;
  }
  return p;
}

TEST(MenuChain, AFinishedFirstLevelShowsItsStarsAndOpensTheSecond) {
  std::string s = toTheEndOfLevel(1);
  // The rating dialog has to be printed before the click at 8.1 that dismisses it.
  s += R"({"at": 8.0, "print": "#star0"}, {"at": 8.0, "print": "#ratedialog"},)";
  s += R"({"at": 8.1, "click": "#rate_no"}, {"at": 8.2, "print": "#complete"},)";
  s += R"({"at": 9.5, "print": "#result_cash"}, {"at": 9.6, "click": "#next"},)";
  s += R"({"at": 10.0, "click": "#mode0"}, {"at": 10.5, "click": "#playtrain"},)";
  // Both locks are read before the click on level 2 leaves this screen.
  s += R"({"at": 11.5, "print": "#level2_lock"}, {"at": 11.5, "print": "#level3_lock"},)";
  s += R"({"at": 11.6, "click": "#level2"}, {"at": 12.5, "print": "#ui_countdown"})";
  const Printed p = run(s, 13);
  // Checked first because at() throws on a missing key, which would hide the plain failure.
  ASSERT_TRUE(p.byPath.count("#star0@LevelEnd"));
  EXPECT_TRUE(p.byPath.at("#star0@LevelEnd")["activeSelf"]) << "at least one star";
  EXPECT_TRUE(p.byPath.at("#ratedialog@LevelEnd")["activeInHierarchy"]) << "the first result asks for a rating";
  EXPECT_TRUE(p.byPath.at("#complete@LevelEnd")["activeInHierarchy"]);
  EXPECT_EQ(p.byPath.at("#result_cash@LevelEnd")["text"], "1000") << "500 to start, 500 for the level";
  ASSERT_TRUE(p.byPath.count("#level2_lock@LevelSelection"));
  EXPECT_FALSE(p.byPath.at("#level2_lock@LevelSelection")["activeSelf"]) << "level 2 is open";
  EXPECT_TRUE(p.byPath.at("#level3_lock@LevelSelection")["activeSelf"]) << "level 3 is not";
  EXPECT_TRUE(p.byPath.count("#ui_countdown@GamePlay")) << "level 2 starts";
  EXPECT_EQ(p.prefs["Level"]["int"], 2);
  EXPECT_EQ(p.prefs["unlocking_p_pref"]["int"], 2);
  EXPECT_EQ(p.prefs["SelectedCArs"]["int"], 0);
}

TEST(MenuChain, TheCoinsOfTwoLevelsBuyTheSecondTrain) {
  std::string s = toTheEndOfLevel(1);
  // Retry plays level 1 again for a second 500: 500 + 500 + 500 = 1500, exactly the train's price,
  // so the balance ends at 0.
  s += R"({"at": 8.1, "click": "#rate_no"}, {"at": 9.6, "click": "#retry"},)";
  s += R"({"at": 10.5, "click": "#dlg_objective_ok"},)";
  s += R"({"at": 10.7, "call": "#gamecontroller", "component": "GameController", "method": "LevelCompleted"},)";
  s += R"({"at": 17.0, "print": "#result_cash"}, {"at": 17.1, "click": "#next"},)";
  // The two "#next" clicks hit different buttons: the result screen's at 17.1, the showroom's step
  // to the second train at 18.0.
  s += R"({"at": 17.5, "click": "#mode0"}, {"at": 18.0, "click": "#next"}, {"at": 18.8, "click": "#playtrain"},)";
  // On a train not yet owned, "#playtrain" brings up the offer; after the purchase the same button
  // leads to the levels.
  s += R"({"at": 19.0, "print": "#offer_price"}, {"at": 19.2, "click": "#offer_buy"},)";
  s += R"({"at": 19.4, "print": "#page_success"}, {"at": 19.4, "print": "#store_cash"},)";
  s += R"({"at": 19.6, "click": "#success_ok"}, {"at": 19.8, "click": "#playtrain"}, {"at": 20.5, "print": "#level1"})";
  const Printed p = run(s, 21);
  EXPECT_EQ(p.byPath.at("#result_cash@LevelEnd")["text"], "1500");
  EXPECT_EQ(p.byPath.at("#offer_price@TrainSelection")["text"], "1500");
  EXPECT_TRUE(p.byPath.at("#page_success@TrainSelection")["activeInHierarchy"]);
  EXPECT_EQ(p.byPath.at("#store_cash@TrainSelection")["text"], "0");
  EXPECT_TRUE(p.byPath.count("#level1@LevelSelection")) << "the bought train plays";
  // Trains count from 0, so 1 is the second.
  EXPECT_EQ(p.prefs["SelectedCArs"]["int"], 1);
  EXPECT_EQ(p.prefs["Subway Train1_Item_Cash"]["int"], 1);
  EXPECT_EQ(p.prefs["TotalCoins"]["float"], 0.0);
}

}  // namespace
