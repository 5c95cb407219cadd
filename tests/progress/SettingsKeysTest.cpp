// The player's options in the store: damaged values fall back to their defaults with one log
// line each, sound values stay, and the stored options reach the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <variant>

#include <unistd.h>

#include "app/Startup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiLayout.h"
#include "progress/SettingsKeys.h"

namespace {

using engine::Prefs;
using engine::PrefsStore;
namespace opt = progress::settings;

// One damaged option: what is stored under which key, and what a read must give instead. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct Damaged {
  const char* name;
  const char* key;
  PrefsStore::Value stored;
  float readsAs;  // getFloat() afterwards (a choice's index)
};

// Some rows hold a value that would be fine in another type: a toggle stored as 1.0f, or a window
// size stored as the number 2, which would be a valid index but is expected as text. Both read as
// their defaults. The window size default is index 1, "1280x720".
const Damaged kDamaged[] = {
    {"ScaleOfMinusFive", "Settings.InterfaceScale", -5.0f, 1.0f},
    {"ScaleAsText", "Settings.InterfaceScale", std::string("150%"), 1.0f},
    {"VolumeOfSeven", "Settings.MasterVolume", 7.0f, 1.0f},
    {"VolumeNaN", "Settings.MusicVolume", std::numeric_limits<float>::quiet_NaN(), 0.8f},
    {"VolumeInfinite", "Settings.EffectsVolume", std::numeric_limits<float>::infinity(), 1.0f},
    {"ToggleOfThree", "Settings.Fullscreen", 3, 0.0f},
    {"ToggleAsFloat", "Settings.LargeText", 1.0f, 0.0f},
    {"UnknownWindowSize", "Settings.WindowSize", std::string("999x1"), 1.0f},
    {"WindowSizeAsNumber", "Settings.WindowSize", 2, 1.0f},
    {"QualityOfSeven", "RenderQuality", 7, 2.0f},
    {"RenderScaleOfZero", "RenderScale", 0.0f, 1.0f},
};

class DamagedSetting : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedSetting, FallsBackToItsDefaultWithOneLogLine) {
  const Damaged& d = GetParam();
  engine::Engine e;
  engine::LogCapture log;
  // Writes the value with the setter for its own type. Converting here would hide the damage in
  // rows such as ToggleAsFloat, where the type is the fault.
  std::visit([&](const auto& v) {
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, int>) Prefs::setInt(d.key, v);
    else if constexpr (std::is_same_v<T, float>) Prefs::setFloat(d.key, v);
    else Prefs::setString(d.key, v);
  }, d.stored);
  const opt::Option* o = opt::find(d.key);
  // Has to stop the test on failure, because the pointer is dereferenced next.
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(opt::getFloat(*o), d.readsAs) << "a damaged value reads as the default even before the check";

  EXPECT_EQ(opt::checkStored(), 1);
  // The capture has been running since before the first read, so a count of 1 also means that
  // reading a damaged value adds no line of its own; the check does the reporting.
  EXPECT_EQ(log.count(std::string("\"") + d.key + "\""), 1) << "one line naming the key";
  EXPECT_FALSE(Prefs::hasKey(d.key)) << "the damaged value is removed";
  EXPECT_EQ(opt::getFloat(*o), d.readsAs);
  log.clear();
  EXPECT_EQ(opt::checkStored(), 0) << "nothing left to repair";
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Values, DamagedSetting, ::testing::ValuesIn(kDamaged),
                         [](const auto& i) { return std::string(i.param.name); });

// Ownership goes by name: an unknown key that starts with "Settings." is removed, while keys
// outside that prefix are not this check's concern, even with a balance of -40. RenderQuality
// lacks the prefix but is still a known option.
TEST(Settings, AnUnknownSettingsKeyIsLoggedAndRemovedAndOtherKeysAreLeftAlone) {
  engine::Engine e;
  engine::LogCapture log;
  Prefs::setFloat("Settings.InterfaceScael", 1.2f);
  Prefs::setFloat("TotalCoins", -40.0f);  // a progress key, whatever its value
  Prefs::setInt("Subway Train3_Item_Cash", 1);
  Prefs::setFloat("Settings.InterfaceScale", 1.25f);
  Prefs::setString("Settings.WindowSize", "1600x900");
  // 0 is the lowest valid quality and differs from the default of 2, so reading 0 back proves that
  // the stored value was kept.
  Prefs::setInt("RenderQuality", 0);
  EXPECT_EQ(opt::checkStored(), 1);
  EXPECT_EQ(log.count("Settings.InterfaceScael"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(Prefs::hasKey("Settings.InterfaceScael"));
  EXPECT_EQ(Prefs::getFloat("TotalCoins"), -40.0f);
  EXPECT_EQ(Prefs::getInt("Subway Train3_Item_Cash"), 1);
  EXPECT_EQ(opt::getFloat(opt::InterfaceScale), 1.25f);
  EXPECT_EQ(opt::getChoice(opt::WindowSize), "1600x900");
  EXPECT_EQ(opt::getInt(opt::RenderQuality), 0);
}

// Numbers outside the range are moved to the nearest end: a scale of 9.0 becomes 1.5 and a quality
// of -3 becomes 0.
TEST(Settings, WritesAreClampedAndAnUnknownChoiceIsRefused) {
  engine::Engine e;
  opt::setFloat(opt::InterfaceScale, 9.0f);
  EXPECT_EQ(opt::getFloat(opt::InterfaceScale), 1.5f);
  // NaN has no nearest end, so the write is dropped and no key appears.
  opt::setFloat(opt::MasterVolume, std::nanf(""));
  EXPECT_FALSE(Prefs::hasKey(opt::MasterVolume.name));
  opt::setInt(opt::RenderQuality, -3);
  EXPECT_EQ(opt::getInt(opt::RenderQuality), 0);
  opt::setChoice(opt::WindowSize, 3);
  // An index is refused rather than clamped: 99 leaves the earlier choice 3, "1920x1080", in
  // place.
  opt::setChoice(opt::WindowSize, 99);
  EXPECT_EQ(opt::getChoice(opt::WindowSize), "1920x1080");
  opt::resetAll();
  EXPECT_EQ(opt::getFloat(opt::InterfaceScale), 1.0f);
  EXPECT_EQ(opt::getChoice(opt::WindowSize), "1280x720");
}

// Follows stored values all the way to the engine's interface, audio and display state. The values
// differ from the defaults, apart from the damaged music volume, so an option that was not applied
// shows up.
TEST(Settings, StartUpRepairsAndSavesTheStoreAndAppliesTheOptionsToTheEngine) {
  engine::Engine e;
  Prefs::setFloat(opt::InterfaceScale.name, 1.4f);
  Prefs::setInt(opt::LargeText.name, 1);
  Prefs::setInt(opt::ColourBlindSafe.name, 1);
  Prefs::setFloat(opt::MasterVolume.name, 0.5f);
  Prefs::setFloat(opt::MusicVolume.name, 7.0f);  // damaged: the default 0.8
  Prefs::setFloat(opt::EffectsVolume.name, 0.25f);
  Prefs::setInt(opt::Fullscreen.name, 1);
  Prefs::setString(opt::WindowSize.name, "1600x900");
  // Taken before the call because the test assumes nothing about where the counter starts, just
  // that applying the settings raises it.
  const int before = e.display().revision;
  app::applyStoredSettings(e);
  EXPECT_FALSE(e.prefs().hasPendingChanges()) << "the repair is saved";
  EXPECT_FLOAT_EQ(e.ui().interfaceScale, 1.4f);
  EXPECT_TRUE(e.ui().largeText);
  EXPECT_TRUE(e.ui().colourBlindSafe);
  EXPECT_FLOAT_EQ(e.audio().mix().master, 0.5f);
  EXPECT_FLOAT_EQ(e.audio().mix().music, 0.8f);
  EXPECT_FLOAT_EQ(e.audio().mix().effects, 0.25f);
  EXPECT_TRUE(e.display().fullscreen);
  // The choice is stored as text, so "1600x900" has to be split into its two numbers on the way to
  // the display.
  EXPECT_EQ(e.display().width, 1600);
  EXPECT_EQ(e.display().height, 900);
  EXPECT_GT(e.display().revision, before) << "the window applies a new revision";
}

// Starting over deletes the progress, on disk at once, and keeps the player's options and
// key bindings, a change not yet saved included.
TEST(Settings, StartingOverKeepsTheOptionsAndBindingsOnDisk) {
  // The process id keeps test runs going on at the same time from sharing a file. A file left
  // behind under the same name is removed first, since old keys would spoil the exact list checked
  // below.
  const std::string path = ::testing::TempDir() + "/start-over-" + std::to_string(::getpid()) + ".db";
  std::remove(path.c_str());
  {
    // This Engine lives in its own block so that its store is closed before the second open, which
    // then reads what really reached the disk.
    engine::Engine e;
    std::string err;
    auto store = engine::PrefsStore::open(path, err);
    ASSERT_TRUE(store) << err;
    e.setPrefs(std::move(store));
    Prefs::setFloat("TotalCoins", 3000.0f);
    Prefs::setInt("unlocking_p_pref", 6);
    Prefs::setInt("BestStars3", 2);
    Prefs::setString("Bind.Brake", "Key:B");
    Prefs::setFloat("Bind.DeadZone", 0.3f);
    Prefs::setFloat(opt::MasterVolume.name, 0.5f);
    Prefs::setFloat("RenderScale", 0.75f);
    Prefs::save();
    // Left unsaved on purpose: deleting the progress has to write this change along with the
    // deletion, not drop it.
    Prefs::setInt(opt::LargeText.name, 1);  // pending
    opt::deleteAllButSettings();
    EXPECT_FALSE(e.prefs().hasPendingChanges());
  }
  engine::Engine e;
  std::string err;
  auto store = engine::PrefsStore::open(path, err);
  ASSERT_TRUE(store) << err;
  std::vector<std::string> keys;
  for (const auto& [key, value] : store->entries()) keys.push_back(key);
  // Comparing the whole list catches a progress key that survived as well as an option that was
  // lost. The entries come sorted by key, so the order here matters: Bind, then RenderScale, then
  // the Settings keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"Bind.Brake", "Bind.DeadZone", "RenderScale", opt::LargeText.name,
                                            opt::MasterVolume.name}));
  EXPECT_EQ(store->getString("Bind.Brake"), "Key:B");
  EXPECT_FLOAT_EQ(store->getFloat(opt::MasterVolume.name), 0.5f);
  // Closes the store before its files are deleted. SQLite's -wal and -shm side files may or may
  // not exist; removing a missing file is not an error.
  store.reset();
  for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(path + end);
}

// Whether a size was stored decides, not what the option reads as: the option would read
// "1280x720" here, yet the display keeps 0 by 0, meaning no size was asked for.
TEST(Settings, AWindowSizeNobodyChoseLeavesTheWindowAsItOpened) {
  engine::Engine e;
  app::applyStoredSettings(e);
  EXPECT_EQ(e.display().width, 0);
  EXPECT_EQ(e.display().height, 0);
}

// The mix: a sound plays at source volume x listener (the home screen's toggle) x master x
// its channel, music on the music channel, everything else on the effects channel.
TEST(Settings, TheMixMultipliesUnderTheListenerVolume) {
  engine::Engine e;
  engine::AudioClip music, click;
  // The clip's synth name picks the channel, not the source: the same source plays both clips
  // below at different levels.
  music.synth = "music";
  click.synth = "click";
  engine::AudioSource src;
  src.volume = 0.5f;
  engine::AudioSystem& a = e.audio();
  a.setMix({0.8f, 0.5f, 0.25f});
  // The mix is given as master, music, effects. With a source at 0.5, music comes to 0.5 x 0.8 x
  // 0.5 = 0.2 and the click to 0.5 x 0.8 x 0.25 = 0.1.
  EXPECT_FLOAT_EQ(a.levelOf(src, &music), 0.5f * 0.8f * 0.5f);
  EXPECT_FLOAT_EQ(a.levelOf(src, &click), 0.5f * 0.8f * 0.25f);
  a.setListenerVolume(0.0f);  // sound off on the home screen
  EXPECT_EQ(a.levelOf(src, &music), 0.0f);
  a.setListenerVolume(1.0f);
  // Each part is limited to 0..1 separately: 3.0 becomes 1 and -1.0 becomes 0. NaN becomes full
  // volume, not silence.
  a.setMix({std::nanf(""), 3.0f, -1.0f});
  EXPECT_EQ(a.mix().master, 1.0f);
  EXPECT_EQ(a.mix().music, 1.0f);
  EXPECT_EQ(a.mix().effects, 0.0f);
}

struct ScaleCase {
  const char* name;
  engine::Vec2 window;
  float setting;
  float scale;  // expected screen pixels per reference pixel
};

// The base scale is the smaller of width / 1280 and height / 720, times the setting, limited so
// that the canvas stays at least 1088 by 612. At 800x600 the base is 0.625: a setting of 1.1 gives
// 0.6875 and a canvas about 1164 wide, which fits. A setting of 1.5 would give 0.9375 and a canvas
// about 853 wide, so the scale stops at 800 / 1088, about 0.735.
const ScaleCase kScales[] = {
    {"DefaultAt1280x720", {1280, 720}, 1.0f, 1.0f},
    {"LargeAt1280x720StopsAtTheSmallestCanvas", {1280, 720}, 1.5f, 720.0f / 612.0f},
    {"LargeAt800x600StopsAtTheSmallestCanvas", {800, 600}, 1.5f, 800.0f / 1088.0f},
    {"SlightlyLargeAt800x600", {800, 600}, 1.1f, 0.625f * 1.1f},
    {"SmallAt1280x720", {1280, 720}, 0.75f, 0.75f},
    {"WideWindowTakesTheWholeSetting", {2560, 720}, 1.15f, 1.15f},
    {"OutOfRangeSettingIsClamped", {1280, 720}, 0.1f, 0.75f},
};

class InterfaceScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(InterfaceScale, EnlargesAsFarAsTheSmallestCanvasAllows) {
  const ScaleCase& c = GetParam();
  const engine::UiScaling s = engine::uiScaling(c.window, c.setting);
  EXPECT_NEAR(s.scale, c.scale, 1e-4f);
  // The capped rows land exactly on the minimum, so a small tolerance absorbs float rounding in
  // the division.
  EXPECT_GE(s.canvasSize.x, engine::UiOptions::kMinCanvasWidth - 0.01f);
  EXPECT_GE(s.canvasSize.y, engine::UiOptions::kMinCanvasHeight - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterfaceScale, ::testing::ValuesIn(kScales),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
