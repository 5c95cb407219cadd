#include <gtest/gtest.h>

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
  progress::save(progress::LevelEnd, progress::kLevelEndGameOver);
  EXPECT_FALSE(e.prefs().hasPendingChanges());
  EXPECT_EQ(Prefs::getInt("xp"), 12);
  EXPECT_EQ(Prefs::getString("LevelEnd"), "GameOver");
}

TEST(ProgressKeys, ChosenTrainReadsAsTheIndexAfterTheNameWasWritten) {
  Engine e;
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
