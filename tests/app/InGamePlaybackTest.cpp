// A kept run watched from the level screen: the viewer's keys steer only the playback, the run
// plays the same as it was recorded, and afterwards the player's store, random source, clocks
// and screen are as they were, with nothing recorded meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <unistd.h>

#include "app/InGamePlayback.h"
#include "app/PlaybackPace.h"
#include "app/ReplayRunner.h"
#include "drivers/Autopilot.h"
#include "drivers/Replay.h"
#include "drivers/ReplayRecorder.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "level/LevelObjectivesManager.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

// Builds a run of n frames of 1/60 s each, with no input in them. The 600 frames the pace tests
// use last 10 s, far more than a case consumes, so the end of the run does not affect the results.
drivers::ReplayPlayer evenFrames(std::size_t n) {
  drivers::Replay r;
  r.frames.assign(n, drivers::ReplayFrame{1.0 / 60, {}, std::nullopt});
  return drivers::ReplayPlayer(std::move(r));
}

// The viewer's presses on one picture, and what the pace makes of a row of such pictures.
struct PaceCase {
  const char* name;
  // Needs at least one picture, even an empty one: the pads go onto the last picture, and with no
  // picture framesToRun would not be called at all.
  std::vector<std::vector<Key>> keys;  // keys pressed on each picture, 1/60 s apart
  std::vector<PadButton> pads;         // pressed on the last picture
  int speed;
  bool paused, ended;
  int lastFrames;  // recorded frames run for the last picture
};

// Three Tab presses come back to speed 1, while one left shoulder press goes from 1 straight to 4.
// A case that ends paused or ended expects 0 frames on its last picture, even though its speed
// still reads 1.
const PaceCase kPaces[] = {
    {"PlaysAtItsOwnPace", {{}, {}}, {}, 1, false, false, 1},
    {"SpacePauses", {{Key::Space}}, {}, 1, true, false, 0},
    {"SpaceAgainPlaysOn", {{Key::Space}, {Key::Space}}, {}, 1, false, false, 1},
    {"FourRunsFourFrames", {{Key::Num4}, {}}, {}, 4, false, false, 4},
    {"TwoThenOne", {{Key::Num2}, {Key::Num1}}, {}, 1, false, false, 1},
    {"TabGoesRound", {{Key::Tab}, {Key::Tab}, {Key::Tab}}, {}, 1, false, false, 1},
    {"PadAPauses", {{}}, {PadButton::A}, 1, true, false, 0},
    {"LeftShoulderFromOneToFour", {{}}, {PadButton::LeftShoulder}, 4, false, false, 4},
    {"EscapeEnds", {{}, {Key::Escape}}, {}, 1, false, true, 0},
    {"PadBEnds", {{}}, {PadButton::B}, 1, false, true, 0},
};

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, FollowsTheViewersKeys) {
  const PaceCase& c = GetParam();
  LogCapture quiet;
  drivers::ReplayPlayer player = evenFrames(600);
  app::PlaybackPace pace;
  // -1 matches no expected count, so a case that ran no picture fails instead of passing by
  // accident.
  int n = -1;
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    // A new Input for each picture makes each key a fresh press: Space on two pictures in a row is
    // two presses, not one key held down.
    Input dev;
    dev.beginFrame();
    for (Key k : c.keys[i]) dev.pressKey(k);
    if (i + 1 == c.keys.size()) {
      dev.setPadConnected(true);
      for (PadButton b : c.pads) dev.pressPad(b);
    }
    n = pace.framesToRun(player, 1.0 / 60, dev);
    // Moves the player on by just the frames asked for, as a real playback does. In
    // FourRunsFourFrames, a picture of 1/60 s at speed 4 covers 4/60 s of the run, so 4 frames go
    // by on each of the two pictures.
    for (int k = 0; k < n; ++k) player.advance();
  }
  EXPECT_EQ(pace.speed, c.speed);
  EXPECT_EQ(pace.paused, c.paused);
  EXPECT_EQ(pace.ended, c.ended);
  EXPECT_EQ(n, c.lastFrames);
}

// gtest builds the test names from this function, so case names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Playback, Pace, ::testing::ValuesIn(kPaces), [](const auto& info) { return std::string(info.param.name); });

TEST(PlaybackPace, ASlowMachineFallsBehindGentlyAndCatchesNothingUpAfterAPause) {
  drivers::ReplayPlayer player = evenFrames(600);
  app::PlaybackPace pace;
  Input dev;
  // Two seconds would be 120 recorded frames at 1/60 s; the pace asks for 4 and drops the rest.
  EXPECT_EQ(pace.framesToRun(player, 2.0, dev), 4) << "a long picture runs a few frames, not two seconds of them";
  pace.paused = true;
  EXPECT_EQ(pace.framesToRun(player, 5.0, dev), 0);
  pace.paused = false;
  // Exactly 1 shows that no time is owed: neither the remainder of the 2 s picture nor the 5 s
  // spent paused comes back as extra frames.
  EXPECT_EQ(pace.framesToRun(player, 1.0 / 60, dev), 1);
}

TEST(PlaybackPace, TheCaptionSaysTheSpeedAndWhereTheRunIs) {
  drivers::ReplayPlayer player = evenFrames(3600);  // 60 s
  // 1500 frames at 1/60 s are 25 s, shown as 0:25, and all 3600 are 60 s, shown as 1:00.
  for (int i = 0; i < 1500; ++i) player.advance();
  app::PlaybackPace pace;
  pace.speed = 4;
  // rfind with position 0 matches only at the start, so whatever the caption says after the times
  // is left open.
  EXPECT_EQ(pace.caption(player).rfind("REPLAY  x4   0:25 / 1:00", 0), 0u) << pace.caption(player);
  pace.paused = true;
  // PAUSED takes the place of the speed, although speed is still 4 here.
  EXPECT_EQ(pace.caption(player).rfind("REPLAY  PAUSED   0:25 / 1:00", 0), 0u) << pace.caption(player);
}

TEST(KeptReplays, OnlyPlainNamesBecomeFilesInTheReplaysFolder) {
  const char* kept[] = {"best-level-3", "last", "best-level-20"};
  for (const char* n : kept) {
    const std::string p = app::keptReplayPath(n);
    EXPECT_EQ(p, app::replaysFolder() + "/" + n + ".nsreplay");
  }
  // An empty path is the refusal. The last name uses only characters that the kept names use too,
  // so it is its length of 51 that gets it refused; the others fail on being empty, a slash, a
  // capital, a dot or a space.
  const char* refused[] = {"", "../prefs", "best/level", "Best-Level-3", "a.nsreplay", "x y",
                           "best-level-3-best-level-3-best-level-3-best-level-3"};
  for (const char* n : refused) EXPECT_EQ(app::keptReplayPath(n), "") << n;
}

// The level screen with a player's store, a recorder on it, and a kept best run of level 1.
struct LevelScreen {
  // Declared before the recorder, so it is destroyed after it: the recorder is attached to this
  // engine and must go first.
  Engine e;
  std::optional<drivers::ReplayRecorder> recorder;
  int recorded = 0;  // runs the recorder handed over
  std::string file;

  LevelScreen() {
    std::string err;
    EXPECT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
    // The process id keeps test processes running side by side from overwriting or deleting each
    // other's file.
    file = (std::filesystem::temp_directory_path() / ("ingame-" + std::to_string(::getpid()) + ".nsreplay")).string();
    EXPECT_TRUE(drivers::saveReplay(file, recordLevelOne(), err)) << err;
    // 1234 is a marker: watch callbacks look for it to tell the player's store from the one the
    // run plays on.
    e.prefs().setFloat("TotalCoins", 1234.0f);
    e.prefs().setInt("mode", 0);
    e.prefs().setInt("unlocking_p_pref", 3);
    e.random().reseed(99);
    EXPECT_TRUE(e.scenes().loadStartSceneNow("LevelSelection", err)) << err;
    recorder.emplace(e, 0);
    // The callback holds this, so a LevelScreen must stay where it was built; the tests make it as
    // a local and do not move it.
    recorder->onFinished([this](drivers::Replay&&) { ++recorded; });
  }
  ~LevelScreen() {
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do.
    std::filesystem::remove(file, ec);
  }

  // Level 1 driven by the autopilot for a while, in an engine of its own.
  static drivers::Replay recordLevelOne() {
    Engine rec;
    std::string err;
    EXPECT_TRUE(installSceneFiles(rec.scenes(), kAssets, err)) << err;
    rec.prefs().setInt("Level", 1);
    rec.prefs().setInt("tutorial", 1);
    // Declared before the recorder because the recorder's callback writes into it.
    std::optional<drivers::Replay> run;
    drivers::ReplayRecorder r(rec, 2);
    r.onFinished([&](drivers::Replay&& done) { run = std::move(done); });
    EXPECT_TRUE(rec.scenes().loadStartSceneNow("GamePlay", err)) << err;
    bool engaged = false;
    // The autopilot is engaged once, from the first call of the input source, not before the
    // frames start.
    rec.setInputSource([&] {
      if (!engaged) drivers::Autopilot::engageAll();
      engaged = true;
    });
    // 2400 frames of 1/60 s, so 40 s of play. finish() then closes the recording, whether or not
    // the level has ended by itself.
    for (int i = 0; i < 60 * 40; ++i) rec.frame(1.0 / 60);
    r.finish();
    // The source refers to the local flag engaged, so it is taken out before that flag goes out of
    // scope.
    rec.setInputSource(nullptr);
    EXPECT_TRUE(run);
    // ASSERT cannot be used in a function that returns a value, so a missing run is reported above
    // and an empty replay is returned.
    return run.value_or(drivers::Replay{});
  }
};

// As the window runs a playback: the viewer's devices, then the frames they ask for.
void watch(Engine& e, WindowPlayback& p, const std::function<void(int picture, Input& dev)>& viewer) {
  std::string err;
  // A failed start returns from watch only; the calling test carries on with its own checks.
  ASSERT_TRUE(p.start(err)) << err;
  // The bound of 100000 pictures, about 28 minutes at 1/60 s, turns a playback that does not end
  // into a finished loop instead of a hang.
  for (int picture = 0; !p.done() && picture < 100000; ++picture) {
    Input dev;
    dev.beginFrame();
    viewer(picture, dev);
    // The viewer's devices go only to the pace here. The engine gets its input from applyInput
    // below, so a viewer's key cannot steer the train directly.
    const int n = p.framesToRun(1.0 / 60, dev);
    e.setInputSource([&] { p.applyInput(e.input()); });
    // done() is asked before each frame because the run can end partway through a picture, for
    // example after 2 of the 4 frames at speed 4.
    for (int i = 0; i < n && !p.done(); ++i) {
      // The frame runs with the recorded delta, not the picture's 1/60 s, and advance() comes
      // after it so that input and delta belong to the same recorded frame.
      e.frame(p.nextDelta());
      p.advance();
    }
    e.setInputSource(nullptr);
  }
}

TEST(InGamePlayback, PlaysTheKeptRunAndPutsThePlayerBackWhereTheyWere) {
  LogCapture log;
  LevelScreen screen;
  Engine& e = screen.e;
  const PrefsStore* store = &e.prefs();
  const auto entries = e.prefs().entries();
  // A copy, so its next() later gives the number the player's source would have given had nobody
  // watched a run.
  RandomSource before = e.random();
  const double clock = e.time().unscaledTime;
  app::InGamePlayback watching(e, [&](bool paused) { screen.recorder->setPaused(paused); });
  EXPECT_EQ(watching.take(), nullptr) << "nothing asked for yet";
  ASSERT_TRUE(watching.request(screen.file));
  WindowPlayback* p = watching.take();
  ASSERT_NE(p, nullptr);
  std::string levelSeen, endSeen;
  watch(e, *p, [&](int picture, Input& dev) {
    if (picture == 10) dev.pressKey(Key::Num4);
    if (picture % 90 == 45) dev.pressKey(Key::C);  // a change of view now and then
    // Once GamePlay has been seen the name sticks, since the run may leave that scene before the
    // last picture.
    if (Scene* s = e.scenes().activeScene()) levelSeen = s->name() == "GamePlay" ? "GamePlay" : levelSeen;
    endSeen = e.prefs().getString("LevelEnd");
    // Checked from picture 0, before any frame has run, so start() itself must already have
    // swapped the store.
    EXPECT_NE(e.prefs().getFloat("TotalCoins"), 1234.0f) << "the run plays on a store of its own";
  });
  EXPECT_EQ(levelSeen, "GamePlay");
  // finish() puts the player's world back, so the checks on store, random source, clock and scene
  // have to follow it.
  p->finish();
  EXPECT_EQ(&e.prefs(), store);
  EXPECT_EQ(e.prefs().entries(), entries) << "the player's store is untouched";
  EXPECT_EQ(e.random().next(), before.next()) << "the player's random source goes on where it was";
  EXPECT_EQ(e.time().unscaledTime, clock);
  ASSERT_NE(e.scenes().activeScene(), nullptr);
  EXPECT_EQ(e.scenes().activeScene()->name(), "LevelSelection");
  // One ordinary frame after the playback gives the recorder, running again, the chance to hand
  // over a run it should not have.
  e.frame(1.0 / 60);
  EXPECT_EQ(screen.recorded, 0) << "watching a run records none";
  EXPECT_EQ(watching.take(), nullptr) << "handed out once";
}

TEST(InGamePlayback, TheViewersCameraChangesLeaveTheRunAsRecorded) {
  LogCapture log;
  LevelScreen screen;
  Engine& e = screen.e;
  drivers::Replay kept;
  std::string err;
  ASSERT_TRUE(drivers::loadReplay(screen.file, kept, err)) << err;
  std::set<int> views;  // camera views the viewer saw
  // Plays the file through once and returns the last position of the train seen in GamePlay. Both
  // calls stay at speed 1, so they sample the run at the same recorded frames and differ only in
  // the C presses on pictures 7, 47, 87 and so on.
  auto lastTrain = [&](bool viewChanges) {
    app::InGamePlayback watching(e, nullptr);
    EXPECT_TRUE(watching.request(screen.file));
    WindowPlayback* p = watching.take();
    Vec3 train{0.0f};
    if (!p) return train;
    watch(e, *p, [&](int picture, Input& dev) {
      if (viewChanges && picture % 40 == 7) dev.pressKey(Key::C);
      if (e.scenes().activeScene()->name() != "GamePlay") return;
      if (GameObject* lead = e.scenes().findWithTag("car")) train = lead->position();
      if (auto* lom = e.scenes().findObjectOfType<level::LevelObjectivesManager>(); lom && viewChanges)
        views.insert(lom->currentCameraIndex());
    });
    p->finish();
    return train;
  };
  // Both playbacks use the same engine one after the other, so the second also relies on finish()
  // having restored it.
  const Vec3 plain = lastTrain(false), viewed = lastTrain(true);
  // Without this, equal positions would prove nothing: the C presses might have had no effect.
  EXPECT_GE(views.size(), 3u) << "C changes the view during the playback";
  // Compared exactly, with no tolerance, because even a tiny drift would mean that the view had
  // touched the run.
  EXPECT_EQ(plain.x, viewed.x);
  EXPECT_EQ(plain.z, viewed.z);
}

TEST(InGamePlayback, ARefusedFileIsOneLineAndNothingPlays) {
  LogCapture log;
  LevelScreen screen;
  // The stream below lives in its own block, so the file is closed and on disk before request()
  // reads it.
  const std::string bad = screen.file + ".bad";
  { std::ofstream(bad) << "{\"format\": 99}"; }
  app::InGamePlayback watching(screen.e, nullptr);
  EXPECT_FALSE(watching.request(bad));
  EXPECT_FALSE(watching.request(bad + ".missing"));
  // A refused request leaves nothing behind for take() to hand out.
  EXPECT_EQ(watching.take(), nullptr);
  EXPECT_EQ(screen.e.scenes().activeScene()->name(), "LevelSelection");
  std::filesystem::remove(bad);
}

}  // namespace
