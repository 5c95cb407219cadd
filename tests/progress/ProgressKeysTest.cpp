/*
 * Checks the typed progress keys against the preference store that lies under them. Each test
 * builds its own Engine before touching a key, then writes through one side (progress or the
 * static Prefs calls) and reads through the other, so key names and stored types are pinned as
 * well as values. The pending flag of e.prefs() tells a write that is still waiting from one that
 * has been saved.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/prefs/Prefs.h"
#include "progress/ProgressKeys.h"

using namespace engine;

TEST(ProgressKeys, MissingKeysReadTheirDefaults) {
  Engine e;
  EXPECT_EQ(progress::get(progress::TotalCoins), 0.0f);
  EXPECT_EQ(progress::get(progress::Level), 0);
  EXPECT_EQ(progress::get(progress::LevelEnd), "");
  EXPECT_EQ(progress::getItem("Subway Train3", progress::kItemCash), 0);
}

TEST(ProgressKeys, SaveWritesAtOnceAndSetStaysPending) {
  Engine e;
  progress::set(progress::xp, 12);
  EXPECT_TRUE(e.prefs().hasPendingChanges());
  // Saving one key clears the pending flag for the whole store, so the xp set just before goes out
  // with it.
  progress::save(progress::LevelEnd, progress::kLevelEndGameOver);
  EXPECT_FALSE(e.prefs().hasPendingChanges());
  EXPECT_EQ(Prefs::getInt("xp"), 12);
  EXPECT_EQ(Prefs::getString("LevelEnd"), "GameOver");
}

TEST(ProgressKeys, ChosenTrainReadsAsTheIndexAfterTheNameWasWritten) {
  Engine e;
  // The key first holds text; saving the index replaces it, and the typed read then gives 9 rather
  // than a default.
  Prefs::setString("SelectedCArs", "Subway Train9");
  progress::save(progress::SelectedCArs, 9);
  EXPECT_EQ(progress::get(progress::SelectedCArs), 9);
}

TEST(ProgressKeys, ShopKeysAreTheRecordNameAndSuffix) {
  Engine e;
  progress::saveItem("Subway Train4", progress::kItemStatus, 1);
  EXPECT_EQ(Prefs::getInt("Subway Train4_Item_Status"), 1);
  EXPECT_EQ(progress::itemKeyName("Subway Train4", progress::kTextCash), "Subway Train4__Text_Cash");
}

// The best grade per level: only a better finish raises it, written at once; a level outside
// 1..20 or a grade outside 1..3 writes nothing; a stored value outside 0..3 reads as 0, logged.
TEST(ProgressKeys, BestStarsKeepTheBestGradeOfEachLevel) {
  struct Finish {
    int level, stars, best;  // best afterwards
  };
  Engine e;
  // The rows share one store and build on each other: level 3 goes 2, stays 2 after a 1, rises to
  // 3, and keeps 3 after the refused grades 0 and 4.
  const Finish finishes[] = {{3, 2, 2}, {3, 1, 2}, {3, 3, 3}, {13, 1, 1}, {3, 0, 3}, {3, 4, 3}};
  for (const Finish& f : finishes) {
    SCOPED_TRACE("level " + std::to_string(f.level) + ", " + std::to_string(f.stars) + " stars");
    progress::recordStars(f.level, f.stars);
    EXPECT_EQ(progress::bestStars(f.level), f.best);
    EXPECT_FALSE(e.prefs().hasPendingChanges());
  }
  EXPECT_EQ(Prefs::getInt("BestStars3"), 3);
  EXPECT_EQ(progress::bestStars(4), 0) << "never finished";
  for (int outside : {0, 21, -5}) {
    progress::recordStars(outside, 2);
    EXPECT_EQ(progress::bestStars(outside), 0);
    EXPECT_FALSE(Prefs::hasKey("BestStars" + std::to_string(outside)));
  }
  for (int damaged : {-1, 4, 99}) {
    LogCapture log;
    Prefs::setInt("BestStars7", damaged);
    EXPECT_EQ(progress::bestStars(7), 0) << damaged;
    EXPECT_EQ(log.count("BestStars7"), 1);
    progress::recordStars(7, 1);
    EXPECT_EQ(progress::bestStars(7), 1) << "a finish repairs it";
  }
}
