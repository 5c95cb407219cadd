// The settings screen from "Home" and over the paused level: every option applies at once,
// the volume sliders are heard while they move, the way back leads where the player came
// from, and the stored options hold over a restart of the runner.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "app/RunnerHarness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "menus/Settings.h"
#include "progress/ProgressKeys.h"
#include "progress/SettingsKeys.h"

namespace {

namespace opt = progress::settings;

// Both helpers step the engine themselves, so the effect of a key or a slider can be checked right
// after the call.
class SettingsScreen : public menutest::ShippedScreens {
 protected:
  void press(engine::Key k) {
    e->setInputSource([&] { e->input().pressKey(k); });
    step(1);
    e->setInputSource([&] { e->input().releaseKey(k); });
    step(1);
    // The source has to be removed before returning, because its function refers to the parameter
    // k, which ends with this call.
    e->setInputSource(nullptr);
  }
  void slide(const std::string& id, float v) {
    // The value is set on the component and not by dragging, so this also works for a slider on a
    // tab that is not shown.
    comp<engine::Slider>(id)->setValue(v);
    step(1);
  }
};

TEST_F(SettingsScreen, HomeOpensItAndBackOrEscapeReturnsHome) {
  open("Home");
  ASSERT_TRUE(click("settings"));
  // The click has already stepped the frame that ends with the load. This further frame lets the
  // new scene run once before it is used.
  step(1);
  EXPECT_EQ(scene(), "Settings");
  ASSERT_TRUE(click("set_back"));
  step(1);
  EXPECT_EQ(scene(), "Home");
  click("settings");
  step(1);
  press(engine::Key::Escape);
  step(1);
  EXPECT_EQ(scene(), "Home");
}

TEST_F(SettingsScreen, TabsShowOnePageAtATime) {
  open("Settings");
  EXPECT_TRUE(shown("set_page_sound"));
  EXPECT_FALSE(shown("set_page_display"));
  // Tabs count from 0: sound, display, interface, controls. The screen opens on the sound tab.
  ASSERT_TRUE(click("set_tab2"));
  EXPECT_TRUE(shown("set_page_interface"));
  EXPECT_FALSE(shown("set_page_sound"));
  ASSERT_TRUE(click("set_tab3"));
  EXPECT_TRUE(shown("set_page_controls"));
}

TEST_F(SettingsScreen, EveryOptionAppliesAtOnceAndIsStored) {
  open("Settings");
  slide("set_master_slider", 0.3f);
  EXPECT_FLOAT_EQ(e->audio().mix().master, 0.3f);
  EXPECT_EQ(text("set_master_value"), "30 %");
  slide("set_effects_slider", 0.6f);
  EXPECT_FLOAT_EQ(e->audio().mix().effects, 0.6f);
  // click() needs a button that is shown, so the tab is changed before the buttons on it are
  // pressed.
  click("set_tab2");
  slide("set_uiscale_slider", 1.5f);
  EXPECT_FLOAT_EQ(e->ui().interfaceScale, 1.5f);
  EXPECT_EQ(text("set_uiscale_value"), "150 %");
  click("set_largetext_button");
  EXPECT_TRUE(e->ui().largeText);
  click("set_colourblind_button");
  EXPECT_TRUE(e->ui().colourBlindSafe);
  EXPECT_EQ(text("set_colourblind_button_label"), "ON");
  click("set_tab1");
  // The revision is a counter, so it is compared with its earlier value and not with a fixed
  // number.
  const int revision = e->display().revision;
  click("set_fullscreen_button");
  EXPECT_TRUE(e->display().fullscreen);
  EXPECT_GT(e->display().revision, revision) << "the window is told";
  click("set_winsize_next");
  EXPECT_EQ(text("set_winsize_value"), "1600x900");
  EXPECT_EQ(e->display().width, 1600);
  click("set_quality_prev");
  EXPECT_EQ(text("set_quality_value"), "MEDIUM");
  EXPECT_EQ(engine::Prefs::getInt("RenderQuality"), 1) << "the renderer's own key";
  click("set_tab0");
  // One press switches the option off, so this relies on a fresh store in which the stop tone is
  // on by default.
  click("set_stoptone_button");
  EXPECT_FALSE(opt::getBool(opt::StopTone));

  click("set_back");
  EXPECT_FALSE(e->prefs().hasPendingChanges()) << "closing saves";
  EXPECT_FLOAT_EQ(engine::Prefs::getFloat("Settings.InterfaceScale"), 1.5f);
}

TEST_F(SettingsScreen, ResetAsksThenPutsOnlyTheShownTabBack) {
  open("Settings");
  // A changed value on another tab, there to show later that resetting the interface tab leaves it
  // alone.
  slide("set_music_slider", 0.1f);
  click("set_tab2");
  click("set_colourblind_button");
  ASSERT_TRUE(click("set_reset"));
  EXPECT_TRUE(shown("set_resetdialog")) << "it asks first";
  // The question names the page it is about to reset, so the text has to follow the tab that is
  // open.
  EXPECT_NE(text("set_resetdialog_body").find("interface"), std::string::npos) << text("set_resetdialog_body");
  EXPECT_EQ(e->events().focusedButton(), comp<engine::Button>("set_resetdialog_no")) << "on CANCEL";
  ASSERT_TRUE(click("set_resetdialog_no"));
  EXPECT_FALSE(shown("set_resetdialog"));
  EXPECT_TRUE(e->ui().colourBlindSafe) << "cancelled: nothing reset";

  ASSERT_TRUE(click("set_reset"));
  ASSERT_TRUE(click("set_resetdialog_yes"));
  EXPECT_FALSE(shown("set_resetdialog"));
  EXPECT_FALSE(e->ui().colourBlindSafe);
  EXPECT_EQ(text("set_colourblind_button_label"), "OFF");
  EXPECT_FLOAT_EQ(e->audio().mix().music, 0.1f) << "the sound tab keeps its settings";
  EXPECT_FALSE(e->prefs().hasPendingChanges());

  click("set_tab0");
  ASSERT_TRUE(click("set_reset"));
  ASSERT_TRUE(click("set_resetdialog_yes"));
  // The mix and the slider are checked separately: a reset has to change what is heard and also
  // move the handle on the screen.
  EXPECT_FLOAT_EQ(e->audio().mix().music, opt::MusicVolume.fallback);
  EXPECT_FLOAT_EQ(comp<engine::Slider>("set_music_slider")->value(), opt::MusicVolume.fallback);
}

TEST_F(SettingsScreen, AMovingVolumeSliderIsHeardButNotOnEveryFrame) {
  open("Settings");
  // Counts each sound started on the "Settings" object, whichever clip it is, so it is last read
  // before the music slider plays there too.
  const auto clicks = [&] { return log.count("started on /Settings"); };
  EXPECT_EQ(clicks(), 0) << "opening the screen plays nothing";
  // The values run from 0.9 down to 0.65 and each call steps one frame, so the volume changes six
  // times while only the first change makes a sound.
  for (int i = 0; i < 6; ++i) slide("set_effects_slider", 0.9f - 0.05f * i);  // 6 frames, 0.1 s
  EXPECT_EQ(clicks(), 1) << "one click within the preview interval";
  seconds(0.2);
  slide("set_effects_slider", 0.2f);
  EXPECT_EQ(clicks(), 2) << "the next click once the interval has passed";
  click("set_tab0");
  slide("set_music_slider", 0.5f);
  EXPECT_EQ(log.count("\"music_menu\" started on /Settings"), 1) << "the music slider plays a phrase of the music";
}

TEST_F(SettingsScreen, OverThePausedLevelItClosesBackToThePauseDialog) {
  // Stored before the scene opens, so that the level starts as level 1.
  engine::Prefs::setInt(progress::Level.name, 1);
  open("GamePlay");
  // The tutorial and the objective dialog come first and have to be closed before the pause button
  // can be pressed.
  click("dlg_tutorial_ok");
  click("dlg_objective_ok");
  ASSERT_TRUE(click("ui_pause"));
  ASSERT_TRUE(click("dlg_pause_settings"));
  EXPECT_TRUE(shown("pset_canvas"));
  EXPECT_FALSE(shown("dlg_pause")) << "the settings take the pause dialog's place";
  EXPECT_FALSE(comp<engine::Button>("ui_pause")->canClick()) << "the level below takes no input";
  // Over the level the same controls carry ids starting with "pset_", where the screen of its own
  // uses "set_".
  click("pset_tab2");
  click("pset_colourblind_button");
  EXPECT_TRUE(e->ui().colourBlindSafe);
  press(engine::Key::Escape);
  EXPECT_FALSE(shown("pset_canvas"));
  EXPECT_TRUE(shown("dlg_pause")) << "Escape closes the settings, not the pause";
  // Game time stands still here, yet the engine is stepped as before and the dialogs go on taking
  // clicks and keys.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "still paused";
  EXPECT_EQ(scene(), "GamePlay");
  ASSERT_TRUE(click("dlg_pause_resume"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

TEST(SettingsRestart, StoredOptionsHoldOverARestartOfTheRunner) {
  const std::string prefs = apptest::tempPath("settings.db");
  // The two runs share nothing but the prefs file. The script changes two options and then presses
  // the back button, since closing the screen is what saves them, well before the run ends after
  // one second.
  const auto first = apptest::runHeadless(
      {"--assets", kAssets, "--scene", "Settings", "--prefs", prefs, "--seconds", "1", "--script",
       apptest::writeScript(R"([{"at": 0.2, "click": "#set_tab2"}, {"at": 0.3, "slider": "#set_uiscale_slider", "value": 1.25},
                               {"at": 0.4, "click": "#set_colourblind_button"}, {"at": 0.5, "click": "#set_back"}])")});
  ASSERT_EQ(first.code, 0) << first.err;
  float scale = 0.0f;
  bool safe = false;
  // The second run checks the options twice: in the engine before a scene exists, and as the
  // labels the screen prints, where a scale of 1.25 reads "125 %".
  const auto second = apptest::runHeadless(
      {"--assets", kAssets, "--scene", "Settings", "--prefs", prefs, "--seconds", "0.5", "--script",
       apptest::writeScript(R"([{"at": 0.2, "print": "#set_uiscale_value"}, {"at": 0.2, "print": "#set_colourblind_button_label"},
                               {"at": 0.3, "call": "#settings", "component": "Settings", "method": "ShowTab", "arg": 0}])")},
      [&](engine::Engine& e) {
        scale = e.ui().interfaceScale;  // before the first scene: what start-up applied
        safe = e.ui().colourBlindSafe;
      });
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_FLOAT_EQ(scale, 1.25f);
  EXPECT_TRUE(safe);
  EXPECT_NE(second.out.find("\"text\":\"125 %\""), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("\"text\":\"ON\""), std::string::npos);
}

}  // namespace
