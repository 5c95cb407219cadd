// The home, mode and level screens on their shipped scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/MainMenu.h"
#include "menus/MenuFixture.h"

using engine::Prefs;

namespace {

// Both readers go through the fixture's current scene and engine, so they give the state after the
// last step. icon() needs a "sound_icon" object with an Image in that scene, so it only works
// while Home is open.
class HomeScreen : public menutest::ShippedScreens {
 protected:
  float volume() { return e->audio().listenerVolume(); }
  std::string icon() { return comp<engine::Image>("sound_icon")->sprite; }
};

TEST_F(HomeScreen, TheSoundButtonTogglesTheGlobalVolumeAndItsIcon) {
  open("Home");
  // Read before the first press, so the last comparison shows that switching the sound back on
  // ends at the very sprite the scene file ships with.
  const std::string sceneIcon = icon();
  ASSERT_TRUE(click("sound"));
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_EQ(icon(), "speaker_off");
  ASSERT_TRUE(click("sound"));
  EXPECT_EQ(volume(), 1.0f);
  EXPECT_EQ(icon(), "speaker");
  EXPECT_EQ(icon(), sceneIcon);
}

TEST_F(HomeScreen, TheVolumeOutlivesTheSceneButTheIconIsTheScenes) {
  open("Home");
  ASSERT_TRUE(click("sound"));
  // click() steps one frame, and a scene load asked for by the button happens at the end of that
  // frame, so scene() can be checked straight afterwards. The volume belongs to the engine and
  // survives the two loads, while the icon comes back as the scene file has it.
  ASSERT_TRUE(click("play"));
  EXPECT_EQ(scene(), "ModeSelection");
  ASSERT_TRUE(click("back"));
  EXPECT_EQ(scene(), "Home");
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_EQ(icon(), "speaker") << "the icon is not set when the screen opens";
}

TEST_F(HomeScreen, CoinGrantsRaiseTheBalanceAndLabelAtOnceWithoutASave) {
  Prefs::setFloat("TotalCoins", 40.0f);
  // Saved before the screen opens, so the pending change found at the end can only come from what
  // happens after this line.
  ASSERT_TRUE(Prefs::store().save());
  open("Home");
  EXPECT_EQ(text("home_cash"), "40");
  // The panel is switched on by hand because click() only reacts for a button that can be clicked
  // now. The first grant then adds 500 to the stored 40, giving 540 in the store and on the label.
  obj("extras")->setActive(true);
  ASSERT_TRUE(click("extras_0"));
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 540.0f);
  EXPECT_EQ(text("home_cash"), "540");
  EXPECT_TRUE(Prefs::store().hasPendingChanges());
}

TEST_F(HomeScreen, TheUnlockGrantsOpenEveryLevelOfBothModesAndEveryTrain) {
  open("Home");
  obj("extras")->setActive(true);
  ASSERT_TRUE(click("extras_3"));  // everything
  // Two keys are kept for a train: the status is expected from number 0 on, the bought flag only
  // from number 1 on.
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(Prefs::getInt("Subway Train" + std::to_string(n) + "_Item_Status"), 1) << n;
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(Prefs::getInt("Subway Train" + std::to_string(n) + "_Item_Cash"), 1) << n;
  for (int mode : {0, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // The mode has to be stored before the screen opens, because the level screen picks the unlock
    // counter by it.
    Prefs::setInt("mode", mode);
    open("LevelSelection");
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(shown("level" + std::to_string(n) + "_lock")) << n;
  }
  // The home screen's train grant makes the trains playable, as the train screen's does.
  Prefs::setInt("mode", 0);
  open("TrainSelection");
  ASSERT_TRUE(click("next"));
  EXPECT_FALSE(shown("panel1_lock"));
  ASSERT_TRUE(click("playtrain"));
  // The level screen follows 0.4 s after the press, so half a second is enough to be on it.
  seconds(0.5);
  EXPECT_EQ(scene(), "LevelSelection");
  EXPECT_EQ(Prefs::getInt("SelectedCArs"), 1);
}

TEST_F(HomeScreen, DeletingAllProgressStartsTheShopAfresh) {
  // This flag marks the starting balance as already given. If the reset left it behind, the train
  // screen would not hand out the 500 coins checked further down.
  Prefs::setInt("First__Time_Cash", 1);
  Prefs::setFloat("TotalCoins", 3000.0f);
  Prefs::setInt("Subway Train1_Item_Cash", 1);
  Prefs::setInt("unlocking_p_pref", 6);
  Prefs::setFloat("Settings.MasterVolume", 0.5f);
  Prefs::setString("Bind.Brake", "Key:B");
  open("Home");
  ASSERT_TRUE(click("reset"));
  EXPECT_TRUE(shown("resetdialog"));
  ASSERT_TRUE(click("reset_yes"));
  EXPECT_FALSE(shown("resetdialog"));
  EXPECT_FALSE(Prefs::hasKey("TotalCoins"));
  EXPECT_FALSE(Prefs::hasKey("unlocking_p_pref"));
  EXPECT_FLOAT_EQ(Prefs::getFloat("Settings.MasterVolume"), 0.5f) << "the options stay";
  EXPECT_EQ(Prefs::getString("Bind.Brake"), "Key:B") << "the key bindings stay";
  open("TrainSelection");
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 500.0f) << "the starting balance again";
  EXPECT_EQ(text("store_cash"), "500");
  // No mode is stored here, so the screen falls back to mode 0 with its seven trains. The first
  // one is skipped, and each press waits half a second because the browse buttons block that long.
  for (int i = 1; i < 7; ++i) {
    ASSERT_TRUE(click("next"));
    seconds(0.5);
    EXPECT_TRUE(shown("panel" + std::to_string(i) + "_lock")) << "train " << i;
  }
}

TEST_F(HomeScreen, TheExitDialogComesUpFromBelowAndGoesBack) {
  open("Home");
  auto* box = comp<engine::RectTransform>("exitdialog_box");
  // Where the scene parks the box, read before the dialog opens. Opening moves the box to zero and
  // keeps this position in the menu component, with 0 as the third coordinate, and closing puts it
  // back from there.
  const engine::Vec2 away = box->anchoredPosition;
  ASSERT_TRUE(click("exit"));
  EXPECT_TRUE(shown("exitdialog"));
  EXPECT_EQ(box->anchoredPosition, engine::Vec2(0.0f));
  EXPECT_EQ(comp<menus::MainMenu>("mainmenu")->rememberedRect(), engine::Vec3(away, 0.0f));
  ASSERT_TRUE(click("exit_no"));
  EXPECT_FALSE(shown("exitdialog"));
  EXPECT_EQ(box->anchoredPosition, away);
  EXPECT_FALSE(e->quitRequested());
  ASSERT_TRUE(click("exit"));
  ASSERT_TRUE(click("exit_yes"));
  EXPECT_TRUE(e->quitRequested());
}

TEST_F(HomeScreen, PrivacyShowsWhatTheGameKeepsAndClosesAgain) {
  open("Home");
  ASSERT_TRUE(click("privacy"));
  EXPECT_TRUE(shown("privacydialog"));
  const std::string body = text("privacy_body");
  // Each of these words has to appear in the text, so a rewrite of the notice must go on naming
  // the store, the log and the screenshots.
  for (const char* kept : {"store", "log", "screenshots", "Nothing is sent anywhere"})
    EXPECT_NE(body.find(kept), std::string::npos) << kept;
  EXPECT_FALSE(log.contains("openUrl")) << "no web page opens";
  ASSERT_TRUE(click("privacy_close"));
  EXPECT_FALSE(shown("privacydialog"));
}

TEST_F(HomeScreen, EscapeOpensTheExitDialogAndEscapeAgainClosesIt) {
  open("Home");
  // The press and the release get a frame each, so the engine sees a full key stroke and not a key
  // held down into the next part.
  e->setInputSource([&] { e->input().pressKey(engine::Key::Escape); });
  step(1);
  e->setInputSource([&] { e->input().releaseKey(engine::Key::Escape); });
  step(1);
  EXPECT_TRUE(shown("exitdialog"));
  // The closing press comes from the gamepad's B button, so this half covers the pad's way back
  // and not a second Escape.
  e->setInputSource([&] { e->input().pressPad(engine::PadButton::B); });
  step(1);
  e->setInputSource([&] { e->input().releasePad(engine::PadButton::B); });
  step(1);
  e->setInputSource(nullptr);
  EXPECT_FALSE(shown("exitdialog"));
}

// The mode and level screens.
class ChoiceScreens : public menutest::ShippedScreens {};

TEST_F(ChoiceScreens, AModeButtonStoresItsModeSavedAndGoesOnToTheTrains) {
  // Mode 1 goes first, so the second pass has to overwrite a stored 1 with 0. The fallback of -1
  // below keeps a missing key from passing as mode 0.
  for (int mode : {1, 0}) {
    open("ModeSelection");
    ASSERT_TRUE(click("mode" + std::to_string(mode)));
    EXPECT_EQ(scene(), "TrainSelection");
    EXPECT_EQ(Prefs::getInt("mode", -1), mode);
    EXPECT_FALSE(Prefs::store().hasPendingChanges()) << "the mode is saved at once";
  }
}

TEST_F(ChoiceScreens, BackButtonsLeadBackOneScreen) {
  // Each screen is opened directly, without walking there, so the button's target has to come from
  // the screen itself and not from a history of visited screens.
  const std::pair<const char*, const char*> ways[] = {
      {"ModeSelection", "Home"}, {"LevelSelection", "TrainSelection"}, {"TrainSelection", "ModeSelection"}};
  for (const auto& [from, to] : ways) {
    open(from);
    ASSERT_TRUE(click("back")) << from;
    EXPECT_EQ(scene(), to) << from;
  }
}

// Each open card shows its level's best grade in gold stars; a locked card shows no row.
TEST_F(ChoiceScreens, TheLevelCardsShowTheBestGradeOfOpenLevels) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Prefs::deleteAll();
    Prefs::setInt("mode", mode);
    Prefs::setInt(mode == 0 ? "unlocking_p_pref" : "unlocking_c_pref", 4);
    // Grades are stored under one numbering for both modes: card 2 of mode 0 is "BestStars2", card
    // 2 of mode 1 is "BestStars12".
    const int first = mode * 10;
    Prefs::setInt("BestStars" + std::to_string(first + 1), 3);
    Prefs::setInt("BestStars" + std::to_string(first + 2), 1);
    Prefs::setInt("BestStars" + std::to_string(first + 5), 2);  // stored, but the level is locked
    // Card 3 has no grade of its own. In mode 0 a mix-up with "BestStars13" would light three
    // stars on it, where the expected row has none.
    Prefs::setInt("BestStars" + std::to_string(mode == 0 ? 13 : 3), 3);  // the other mode's
    open("LevelSelection");
    const int expected[] = {3, 1, 0, 0};
    for (int n = 1; n <= 10; ++n) {
      const std::string row = "level" + std::to_string(n) + "_stars";
      EXPECT_EQ(shown(row), n <= 4) << n;
      // The check on n also guards the array, which has entries for the four open cards only. Star
      // k is lit when k is below the grade, so a grade of 1 lights star 0 alone.
      for (int k = 0; n <= 4 && k < 3; ++k)
        EXPECT_EQ(shown(row + std::to_string(k) + "_star"), k < expected[n - 1]) << "level " << n << " star " << k;
    }
  }
}

// WATCH BEST RUN shows on an open card whose level has a kept best run, and asks for that
// level's run (the mode's own numbering: level 2 of mode 1 is level 12).
TEST_F(ChoiceScreens, AnOpenCardWithAKeptBestRunOffersToWatchIt) {
  std::vector<std::string> asked;
  // The first function answers whether a run of that name is kept, the second takes the request to
  // play it and notes the name.
  engine::Platform::setReplays({[](const std::string& name) {
                                  return name == "best-level-2" || name == "best-level-5" || name == "best-level-12";
                                },
                                [&asked](const std::string& name) {
                                  asked.push_back(name);
                                  return true;
                                }});
  // The replay functions are set for the whole process and one of them refers to the local list.
  // This object is declared after the list and so is destroyed before it, also when an ASSERT
  // leaves the test early.
  struct Forget {
    ~Forget() { engine::Platform::setReplays({}); }
  } forget;
  for (int mode : {0, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Prefs::deleteAll();
    Prefs::setInt("mode", mode);
    Prefs::setInt(mode == 0 ? "unlocking_p_pref" : "unlocking_c_pref", 4);  // level 5's run: locked
    open("LevelSelection");
    // Card 2 is the only one left in either mode: card 5 has a kept run in mode 0 but is locked,
    // and in mode 1 card 2 stands for level 12 while no run exists for 11, 13 or 14.
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(shown("level" + std::to_string(n) + "_watch"), n == 2) << n;
    asked.clear();
    ASSERT_TRUE(click("level2_watch"));
    EXPECT_EQ(asked, std::vector<std::string>{mode == 0 ? "best-level-2" : "best-level-12"});
    EXPECT_EQ(scene(), "LevelSelection") << "the playback takes over only after the frame";
    EXPECT_EQ(Prefs::getInt("Level"), 0) << "watching starts no level";
  }
}

// One visit to the level screen with one press. p is the counter of mode 0 and c that of mode 1,
// and the cases set both apart to show that only the mode's own one counts.
struct LevelCase {
  const char* what;
  int mode, p, c;       // stored counters; -1: never written
  int open;             // buttons without their lock
  int press;            // the button pressed
  int level;            // "Level" afterwards; 0: nothing happened
};

TEST_F(ChoiceScreens, TheLevelScreenOpensTheModesLevelsAndStartsAnOpenOne) {
  // In mode 1 the pressed card is stored with 10 added, so card 3 becomes level 13. With p at 10
  // and c at 2, card 5 stays locked in mode 1 because 5 is above 2.
  const LevelCase cases[] = {
      {"first visit of mode 0", 0, -1, -1, 1, 2, 0},
      {"first visit of mode 0, level 1", 0, -1, -1, 1, 1, 1},
      {"mode 1 with 3 open", 1, 1, 3, 3, 3, 13},
      {"mode 0 with all open", 0, 10, 1, 10, 10, 10},
      {"mode 1 decides by its own counter", 1, 10, 2, 2, 5, 0},
      {"mode 0 decides by its own counter", 0, 2, 10, 2, 5, 0},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::deleteAll();
    Prefs::setInt("mode", c.mode);
    // A value of -1 leaves the key out altogether, which is what a first visit looks like. The
    // screen then stores 1 itself, as the check after opening shows.
    if (c.p >= 0) Prefs::setInt("unlocking_p_pref", c.p);
    if (c.c >= 0) Prefs::setInt("unlocking_c_pref", c.c);
    // Level numbers start at 1, so a 0 still there after the press means that no level was
    // started.
    Prefs::setInt("Level", 0);
    open("LevelSelection");
    EXPECT_EQ(Prefs::getInt(c.mode == 0 ? "unlocking_p_pref" : "unlocking_c_pref"), c.open);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(shown("level" + std::to_string(n) + "_lock"), n > c.open) << n;
    log.clear();
    click("level" + std::to_string(c.press));
    EXPECT_EQ(Prefs::getInt("Level"), c.level);
    if (c.level) {
      EXPECT_EQ(scene(), "GamePlay");
      // The log names the card, not the stored level: card 3 of mode 1 logs 3 while "Level" holds
      // 13.
      EXPECT_TRUE(log.contains("Button---Level_No." + std::to_string(c.press)));
      EXPECT_FALSE(Prefs::store().hasPendingChanges());
    } else {
      EXPECT_EQ(scene(), "LevelSelection");
      EXPECT_FALSE(log.contains("Button---Level_No.")) << "a locked level says nothing";
      EXPECT_FALSE(shown("loading"));
    }
  }
}

}  // namespace

namespace {

// A locked card answers a press: the locked sound, a short shake that ends where it began, and
// a note naming the level that opens it, which goes again after a few seconds.
TEST_F(ChoiceScreens, ALockedLevelShakesSoundsAndSaysWhichLevelOpensIt) {
  struct Case {
    const char* what;
    int mode, open, press;
    const char* note;  // empty: no note shows
  };
  // The note names the level just before the pressed one, whatever the counter says: with 3 levels
  // open, card 10 still asks for level 9.
  const Case cases[] = {
      {"level 2 on a first visit", 0, 1, 2, "Finish level 1 to unlock level 2."},
      {"mode 1, far ahead of its counter", 1, 3, 10, "Finish level 9 to unlock level 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::deleteAll();
    Prefs::setInt("mode", c.mode);
    Prefs::setInt(c.mode == 0 ? "unlocking_p_pref" : "unlocking_c_pref", c.open);
    open("LevelSelection");
    EXPECT_FALSE(shown("lockednote"));
    const std::string card = "level" + std::to_string(c.press);
    auto* rt = comp<engine::RectTransform>(card);
    ASSERT_NE(rt, nullptr);
    const engine::Vec2 rest = rt->anchoredPosition;
    click(card);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_TRUE(cameraPlays("clip_locked"));
    ASSERT_TRUE(shown("lockednote"));
    EXPECT_EQ(text("lockednote_text"), c.note);
    float widest = 0.0f;
    // Half a second is sampled frame by frame, because the shake swings to both sides and a single
    // look could catch the card near its middle. The height must not change at all.
    for (int f = 0; f < 30; ++f) {
      step(1);
      widest = std::max(widest, std::abs(rt->anchoredPosition.x - rest.x));
      EXPECT_FLOAT_EQ(rt->anchoredPosition.y, rest.y);
    }
    EXPECT_GT(widest, 3.0f) << "the card moved side to side";
    seconds(0.5);
    EXPECT_EQ(rt->anchoredPosition, rest) << "back where it was";
    // About one second after the press the note is still up, and three seconds later it has to be
    // gone, which leaves its exact time open between these two points.
    EXPECT_TRUE(shown("lockednote"));
    seconds(3.0);
    EXPECT_FALSE(shown("lockednote"));
  }
}

}  // namespace
