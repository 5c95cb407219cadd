/*
 * Exercises the progress keys against an Engine's preference store: typed reads with defaults,
 * pending and immediate writes, repair of damaged values, and grouped writes that undo themselves
 * on failure. The static Prefs calls and e.prefs() reach the same store, so a test can write
 * through one and check through the other. Tests that need a disk put a file-backed store into the
 * Engine with setPrefs before the first write. A LogCapture sees what is logged while it exists,
 * so it is created before the call under test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/prefs/Prefs.h"
#include "progress/ProgressKeys.h"
#include "engine/prefs/PrefsTestFiles.h"
#include "engine/ui/Notice.h"
#include "support/FullDisk.h"

using namespace engine;

TEST(ProgressKeys, MissingKeysReadTheirDefaults) {
  Engine e;
  EXPECT_EQ(progress::get(progress::TotalCoins), 0.0f);
  EXPECT_EQ(progress::get(progress::Level), 0);
  EXPECT_EQ(progress::get(progress::LevelEnd), "");
  EXPECT_EQ(progress::getItem("Subway Train3", progress::kItemCash), 0);
}

// A save writes the whole store, not its own key alone: xp was left pending by set, and saving
// LevelEnd clears that too.
TEST(ProgressKeys, SaveWritesAtOnceAndSetStaysPending) {
  Engine e;
  progress::set(progress::xp, 12);
  EXPECT_TRUE(e.prefs().hasPendingChanges());
  progress::save(progress::LevelEnd, progress::kLevelEndGameOver);
  EXPECT_FALSE(e.prefs().hasPendingChanges());
  EXPECT_EQ(Prefs::getInt("xp"), 12);
  EXPECT_EQ(Prefs::getString("LevelEnd"), "GameOver");
}

// One key holds text first and a number later. The save has to replace the stored type along with
// the value, or the integer read would not return 9.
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
  // The two suffixes differ: a double underscore precedes Text_Cash, a single one Item_Status. The
  // exact spelling matters, because values already stored are found by it.
  EXPECT_EQ(progress::itemKeyName("Subway Train4", progress::kTextCash), "Subway Train4__Text_Cash");
}

// The best grade per level: only a better finish raises it, written at once; a level outside
// 1..20 or a grade outside 1..3 writes nothing; a stored value outside 0..3 reads as 0, logged.
TEST(ProgressKeys, BestStarsKeepTheBestGradeOfEachLevel) {
  struct Finish {
    int level, stars, best;  // best afterwards
  };
  Engine e;
  // The rows run in order on one store. Level 3 goes to 2, keeps 2 after a 1, then rises to 3;
  // level 13 shows that its key is separate from level 3's; the grades 0 and 4 are refused and
  // leave 3 standing.
  const Finish finishes[] = {{3, 2, 2}, {3, 1, 2}, {3, 3, 3}, {13, 1, 1}, {3, 0, 3}, {3, 4, 3}};
  for (const Finish& f : finishes) {
    SCOPED_TRACE("level " + std::to_string(f.level) + ", " + std::to_string(f.stars) + " stars");
    progress::recordStars(f.level, f.stars);
    EXPECT_EQ(progress::bestStars(f.level), f.best);
    EXPECT_FALSE(e.prefs().hasPendingChanges());
  }
  EXPECT_EQ(Prefs::getInt("BestStars3"), 3);
  EXPECT_EQ(progress::bestStars(4), 0) << "never finished";
  // 0 and 21 lie just beyond the two ends of the range. Reading 0 back is not enough proof, since
  // a missing key reads the same, so the key's absence is checked too.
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
    // The new grade has to be compared with the repaired reading, 0, not with the raw value:
    // against a raw 99 a grade of 1 would never count as better.
    progress::recordStars(7, 1);
    EXPECT_EQ(progress::bestStars(7), 1) << "a finish repairs it";
  }
}

// Damaged progress values, as a store brought them: one line naming the key and the value,
// then the default. The coin balance falls back to the last-good copy's when there is one.
struct DamagedProgress {
  const char* key;
  // The alternative held matters as much as the value, since a number of the wrong type is damage
  // too.
  PrefsStore::Value stored;
  const char* logged;  // the value and the fault, as the line shows them
};

// The rows cover wrong type and wrong range. For "mode", 7 is an int outside 0..1, while 1.0f is
// refused for being a float although 1 would be in range. The 3e9 and totalxp rows give just part
// of the log text, leaving out the printed number or the upper bound.
const DamagedProgress kDamagedProgress[] = {
    {"TotalCoins", std::numeric_limits<float>::quiet_NaN(), "= NaN is not a coin balance; using 0"},
    {"TotalCoins", std::numeric_limits<float>::infinity(), "= inf is not a coin balance; using 0"},
    {"TotalCoins", -std::numeric_limits<float>::infinity(), "= -inf is not a coin balance; using 0"},
    {"TotalCoins", 3e9f, "is not a coin balance; using 0"},
    {"TotalCoins", std::string("lots"), "= \"lots\" is not a number; using 0"},
    {"unlocking_p_pref", -5, "= -5 is outside 0..10; using the default"},
    {"unlocking_c_pref", 11, "= 11 is outside 0..10; using the default"},
    {"mode", 7, "= 7 is outside 0..1; using the default"},
    {"mode", 1.0f, "= 1 is not a whole number; using the default"},
    {"Level", 21, "= 21 is outside 0..20; using the default"},
    {"SelectedCArs", 12, "= 12 is outside 0..11; using the default"},
    {"First__Time_Cash", 2, "= 2 is outside 0..1; using the default"},
    {"Rate_us_bool_manager", 3, "= 3 is outside 0..2; using the default"},
    {"totalxp", -1, "is outside 0.."},
    {"BestStars4", 9, "= 9 is outside 0..3; using the default"},
    {"Subway Train2_Item_Cash", 5, "= 5 is outside 0..1; using the default"},
    {"Subway Train2_Item_video", -1, "= -1 is outside 0..1; using the default"},
};

TEST(ProgressKeys, DamagedStoredValuesAreLoggedOnceAndReadAsTheirDefault) {
  for (const DamagedProgress& c : kDamagedProgress) {
    SCOPED_TRACE(std::string(c.key) + " " + c.logged);
    // A fresh Engine for each row keeps the store down to one damaged value and one sound one, so
    // a result of 1 also shows that the sound one was not counted.
    Engine e;
    e.prefs().setValue(c.key, c.stored);
    e.prefs().setInt("Subway Train3_Item_Cash", 1);  // sound values stay
    LogCapture cap;
    EXPECT_EQ(progress::checkStored(), 1);
    ASSERT_EQ(cap.lines().size(), 1u);
    // The quotes pin the whole key; without them "Level" would also match a line about "LevelEnd".
    EXPECT_NE(cap.lines()[0].find(std::string("\"") + c.key + "\""), std::string::npos) << cap.lines()[0];
    EXPECT_NE(cap.lines()[0].find(c.logged), std::string::npos) << cap.lines()[0];
    // Repair means removing the key, so later reads take the default and the second check finds
    // nothing to do.
    EXPECT_FALSE(e.prefs().hasKey(c.key));
    EXPECT_EQ(progress::getItem("Subway Train3", progress::kItemCash), 1);
    cap.clear();
    EXPECT_EQ(progress::checkStored(), 0) << "repaired once";
    EXPECT_TRUE(cap.lines().empty());
  }
}

TEST(ProgressKeys, ADamagedBalanceTakesTheLastGoodCopysBalance) {
  prefs_test::TempDir dir;
  const std::string path = dir.file("prefs.db");
  Engine e;
  e.setPrefs(prefs_test::openOk(path));
  progress::save(progress::TotalCoins, 1250.0f);
  // Set without a save, so the NaN is in memory while the last-good copy still holds the 1250
  // saved above.
  e.prefs().setFloat("TotalCoins", std::numeric_limits<float>::quiet_NaN());
  LogCapture cap;
  EXPECT_EQ(progress::checkStored(), 1);
  EXPECT_TRUE(cap.contains("\"TotalCoins\" = NaN is not a coin balance; using the last-good copy's 1250"));
  EXPECT_EQ(progress::get(progress::TotalCoins), 1250.0f);
}

TEST(ProgressKeys, AFailedActionIsUndoneInMemoryAndSaysWhyOnScreen) {
  // The folder and the disk are declared before the Engine because locals are destroyed in reverse
  // order: the store closes its file before either goes away.
  prefs_test::TempDir dir;
  const std::string path = dir.file("prefs.db");
  testsupport::FullDisk disk;
  Engine e;
  e.setPrefs(prefs_test::openOk(path));
  progress::save(progress::TotalCoins, 1000.0f);
  progress::set(progress::signal, "red");  // pending before the action: not the action's to undo
  {
    // While this action is open, save behaves like set, and nothing reaches the file until the
    // outermost commit.
    progress::SaveAction buy;
    progress::save(progress::TotalCoins, 200.0f);  // joins the action: nothing written yet
    progress::saveItem("Subway Train4", progress::kItemCash, 1);
    {
      progress::SaveAction inner;  // nested: the outer one commits
      progress::set(progress::mode, 1);
      // The inner commit reports success without writing, which the pending changes below confirm.
      // Its change still depends on the outer action: mode is undone with the rest.
      EXPECT_TRUE(inner.commit());
    }
    EXPECT_TRUE(e.prefs().hasPendingChanges());
    // The disk can fill this late because the purchase has touched memory alone; the outer commit
    // is the first write to meet it.
    disk.fill();
    LogCapture cap;
    EXPECT_FALSE(buy.commit());
    EXPECT_TRUE(cap.contains("notice: Could not save: disk full"));
    EXPECT_EQ(engine::Notice::current(), "Could not save: disk full");
  }
  EXPECT_EQ(progress::get(progress::TotalCoins), 1000.0f);
  // Undo restores absence as well as values: a key that did not exist before the action is removed
  // again, not left at 0.
  EXPECT_FALSE(Prefs::hasKey("Subway Train4_Item_Cash"));
  EXPECT_FALSE(Prefs::hasKey("mode"));
  // Undo goes back to the state at the start of the action, not to the last state on disk, so the
  // earlier unsaved write survives.
  EXPECT_EQ(progress::get(progress::signal), "red");
  disk.free();
  {
    progress::SaveAction again;
    progress::set(progress::TotalCoins, 200.0f);
    progress::setItem("Subway Train4", progress::kItemCash, 1);
    EXPECT_TRUE(again.commit());
  }
  // The file store has to be released before the path is opened again, so that the checks below
  // read what is on disk.
  e.setPrefs(std::make_unique<PrefsStore>());  // closes the file
  auto file = prefs_test::openOk(path);
  EXPECT_EQ(file->getFloat("TotalCoins"), 200.0f);
  EXPECT_EQ(file->getInt("Subway Train4_Item_Cash"), 1);
  EXPECT_EQ(file->getString("signal"), "red") << "the next save takes the pending writes along";
}
