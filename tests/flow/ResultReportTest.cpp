/*
 * Checks the texts that explain a level's result, which are built from stored prefs. Each case
 * creates an Engine, writes the outcome and its figures, then searches the returned text for a key
 * phrase, so the wording around it can change freely. A failure must name its cause and show no
 * XP, while a success must have an empty cause and show its figures. The check of store page
 * addresses needs no prefs.
 */
#include "flow/ResultReport.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"

using engine::Prefs;

namespace {

TEST(ResultReport, AFailureSaysWhatEndedIt) {
  struct Case {
    const char* cause;
    int timeUp;
    const char* says;
  };
  const Case cases[] = {
      {"crash", 0, "crashed"},
      {"missed", 0, "without stopping"},
      {"crossing", 0, "red signal"},
      {"water", 0, "water"},
      {"", 1, "countdown ran out"},
      {"crash", 1, "countdown ran out"},  // the countdown came first: its caption says so too
      {"", 0, "not finished"},
  };
  for (const Case& c : cases) {
    engine::Engine e;
    Prefs::setString("LevelEnd", "GameOver");
    Prefs::setInt("timeUp", c.timeUp);
    Prefs::setString("LevelEndCause", c.cause);
    EXPECT_NE(flow::ResultReport::cause().find(c.says), std::string::npos) << c.cause << ": " << flow::ResultReport::cause();
    EXPECT_EQ(flow::ResultReport::details().find("XP"), std::string::npos) << "a failure grades nothing";
  }
}

TEST(ResultReport, ASuccessExplainsItsStarsAndTheRest) {
  struct Case {
    int xp, total;
    const char* says;
  };
  // The second star needs 30 % of the total and the third 65 %. With 20 of 100 the gap to 30 is
  // 10, and with 30 it is 35 to reach 65; 7 of 9 is about 78 %, past both.
  const Case cases[] = {
      {20, 100, "10 more for the second star"},
      {30, 100, "35 more for the third star"},
      {64, 100, "1 more for the third star"},
      {65, 100, "three stars"},
      {7, 9, "three stars"},
      {2, 9, "1 more for the second star"},  // 30 % of 9 is 2.7: the third node
  };
  for (const Case& c : cases) {
    engine::Engine e;
    Prefs::setString("LevelEnd", "complete");
    Prefs::setInt("xp", c.xp);
    Prefs::setInt("totalxp", c.total);
    Prefs::setInt("LevelEndSecondsLeft", 83);
    // Holds only the change made at signals; the 500 for the level is a separate part of the same
    // line of text.
    Prefs::setFloat("LevelEndCoins", -100.0f);
    Prefs::setInt("LevelEndStations", 4);
    Prefs::setInt("LevelEndStationsTotal", 4);
    const std::string d = flow::ResultReport::details();
    EXPECT_EQ(flow::ResultReport::cause(), "");
    EXPECT_NE(d.find(c.says), std::string::npos) << d;
    EXPECT_NE(d.find("XP  " + std::to_string(c.xp) + " of " + std::to_string(c.total)), std::string::npos) << d;
    EXPECT_NE(d.find("1 min 23 s"), std::string::npos) << d;
    EXPECT_NE(d.find("+500 for the level, -100 at signals"), std::string::npos) << d;
    EXPECT_NE(d.find("4 of 4"), std::string::npos) << d;
  }
}

TEST(ResultReport, OnlyARealHttpsPageIsOffered) {
  EXPECT_TRUE(flow::ResultReport::realPage("https://games.example.com/more"));
  EXPECT_TRUE(flow::ResultReport::realPage("https://example.com"));
  // The .invalid ending is reserved and never resolves, so such a placeholder is refused despite
  // its https scheme.
  EXPECT_FALSE(flow::ResultReport::realPage("https://example.invalid/store"));
  EXPECT_FALSE(flow::ResultReport::realPage("http://example.com/store"));
  EXPECT_FALSE(flow::ResultReport::realPage(""));
  // A scheme with no host after it is not a page either.
  EXPECT_FALSE(flow::ResultReport::realPage("https://"));
}

}  // namespace
