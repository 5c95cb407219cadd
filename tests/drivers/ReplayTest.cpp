// Replays: a level run recorded as it is played comes back frame for frame from the file alone,
// in another engine, with the same store, the same passengers and the same train at the end;
// a file that is not a replay of this game version is refused with one line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "drivers/Autopilot.h"
#include "drivers/Replay.h"
#include "drivers/ReplayPlayer.h"
#include "drivers/ReplayRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "level/LevelObjectivesManager.h"
#include "progress/GameData.h"

using namespace engine;
using drivers::Replay;
using drivers::ReplayRecorder;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

// What must come out the same.
struct Trace {
  std::map<std::string, PrefsStore::Value> store;
  int firstPassenger = -1, secondPassenger = -1;
  Vec3 train{0.0f};  // the lead car where the level was last seen [world units]
  std::size_t frames = 0;
  bool crashed = false;  // the train hit a road vehicle or a standing train
  float timeScale = 1.0f;  // at the end: 0 while the game is paused
};

void look(Engine& e, Trace& t) {
  if (e.scenes().activeScene()->name() != "GamePlay") return;
  auto* lom = e.scenes().findObjectOfType<level::LevelObjectivesManager>();
  if (!lom) return;
  t.firstPassenger = lom->firstIndex;
  t.secondPassenger = lom->secondIndex;
  if (GameObject* lead = e.scenes().findWithTag("car")) t.train = lead->position();
}

// How a recorded run is played: its inputs and its frame deltas.
struct Driving {
  const char* name;
  int level;
  int autopilot;      // as Replay::autopilot
  double dtLow, dtHigh;  // each frame's delta drawn in [low, high] [s]
  bool randomInput;   // keys, pad and pointer at random; else the throttle held open or left shut
  bool throttleOpen;
  double seconds;     // stop recording here if the run has not ended [s]
  const char* end;    // the store's "LevelEnd" the run comes to (nullptr: not checked)
  bool crash;         // and whether it came there by a crash
  double autopilotOffAt = 0.0;  // > 0: the autopilot drives until then, P takes it off and the
                                // throttle is held open from there [s]
  bool resizeThenPause = false;  // the window grows to 1920x1080, then a tap where only the
                                 // bigger layout has the pause button
};

void PrintTo(const Driving& d, std::ostream* os) { *os << d.name; }

void randomPresses(std::mt19937& rng, Input& in) {
  static const Key keys[] = {Key::Up, Key::Down, Key::W, Key::S, Key::Space, Key::H, Key::C, Key::O};
  std::uniform_int_distribution<int> pick(0, 40);
  const int r = pick(rng);
  if (r < 8) {
    const Key k = keys[r];
    in.key(k) ? in.releaseKey(k) : in.pressKey(k);
  } else if (r == 9) {
    in.setPadConnected(true);
    in.setPadAxis(PadAxis::RightTrigger, std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
  } else if (r == 10) {
    in.pressPad(PadButton::Y);
  } else if (r == 11) {
    in.releasePad(PadButton::Y);
  } else if (r == 12) {
    in.setPointer(Vec2(std::uniform_real_distribution<float>(0, 1280)(rng), std::uniform_real_distribution<float>(0, 720)(rng)));
  } else if (r == 13) {
    // A tap somewhere: the buttons it lands on depend on the screen size the interface has.
    in.pointerHeld() ? in.releasePointer(in.pointer()) : in.pressPointer(in.pointer());
  }
}

// The player takes the train from the autopilot (P) and opens the throttle all the way.
void takeOver(Engine& e, Input& in, double at) {
  const double now = e.time().unscaledTime;
  if (now < at) return;
  if (in.key(Key::P)) in.releaseKey(Key::P);
  else if (now - e.time().unscaledDelta < at) in.pressKey(Key::P);
  else if (!in.key(Key::Up)) in.pressKey(Key::Up);
}

void setUpLevel(Engine& e, int level) {
  std::string err;
  ASSERT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  Prefs::setInt("Level", level);
  Prefs::setInt("mode", progress::data::modeOfLevel(level));
  Prefs::setInt("tutorial", 1);
  Prefs::setInt("SelectedCArs", progress::data::trainsOfMode(progress::data::modeOfLevel(level))->first);
}

Replay record(const Driving& d, std::uint32_t seed, Trace& seen) {
  LogCapture log;
  Engine e;
  e.random().reseed(seed);
  setUpLevel(e, d.level);
  std::optional<Replay> done;
  ReplayRecorder recorder(e, d.autopilot);
  recorder.onFinished([&](Replay&& r) { done = std::move(r); });
  std::string err;
  EXPECT_TRUE(e.scenes().loadStartSceneNow("GamePlay", err)) << err;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dt(d.dtLow, d.dtHigh);
  long frame = 0;
  std::uint64_t engagedAt = 0;
  e.setInputSource([&] {
    Input& in = e.input();
    ++frame;
    // The objective dialog first: its OK, clicked as a player would, once the text is in.
    if (frame == 150) in.pressPointer(Vec2(640.0f, 535.0f));
    if (frame == 151) in.releasePointer(Vec2(640.0f, 535.0f));
    if (d.randomInput) randomPresses(rng, in);
    // The window resized twice, as the window's input step sets it.
    if (d.randomInput && frame == 700) e.setScreenSize(Vec2(1024.0f, 768.0f));
    if (d.randomInput && frame == 1500) e.setScreenSize(Vec2(1920.0f, 1080.0f));
    if (d.resizeThenPause) {
      if (frame == 160) in.pressKey(Key::Return);  // the objective dialog's OK, if the tap missed it
      if (frame == 161) in.releaseKey(Key::Return);
      if (frame == 200) e.setScreenSize(Vec2(1920.0f, 1080.0f));
      if (frame == 400) in.pressPointer(Vec2(150.0f, 120.0f));
      if (frame == 401) in.releasePointer(Vec2(150.0f, 120.0f));
    }
    else if (d.autopilotOffAt > 0.0) takeOver(e, in, d.autopilotOffAt);
    else if (d.throttleOpen && frame > 160 && !in.key(Key::Up)) in.pressKey(Key::Up);
    if (d.autopilot != 0 && e.scenes().loadCount() != engagedAt) {  // as the runners do
      engagedAt = e.scenes().loadCount();
      if (d.autopilot == 1) drivers::Autopilot::engageAllOnce();
      else drivers::Autopilot::engageAll();
    }
  });
  double t = 0;
  while (!done && t < d.seconds) {
    const double step = dt(rng);
    e.frame(step);
    t += step;
    look(e, seen);
  }
  recorder.finish();
  e.setInputSource(nullptr);
  seen.store = e.prefs().entries();
  seen.timeScale = e.time().scale;
  seen.crashed = e.prefs().getString("LevelEndCause") == "crash";
  EXPECT_TRUE(done) << "the recorder handed over no run";
  seen.frames = done ? done->frames.size() : 0;
  return done.value_or(Replay{});
}

Trace replay(const Replay& r) {
  Trace seen;
  Engine e;
  std::string err;
  EXPECT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  Replay again;
  EXPECT_TRUE(parseReplay(writeReplay(r), again, err)) << err;  // through the file form
  drivers::ReplayPlayer player(std::move(again));
  EXPECT_TRUE(player.begin(e, err)) << err;
  while (!player.done()) {
    player.step(e);
    look(e, seen);
  }
  seen.store = e.prefs().entries();
  seen.timeScale = e.time().scale;
  seen.frames = player.frame();
  return seen;
}

void expectSame(const Trace& a, const Trace& b) {
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.firstPassenger, b.firstPassenger);
  EXPECT_EQ(a.secondPassenger, b.secondPassenger);
  EXPECT_EQ(a.train.x, b.train.x);
  EXPECT_EQ(a.train.y, b.train.y);
  EXPECT_EQ(a.train.z, b.train.z);
  EXPECT_EQ(a.store, b.store);
  EXPECT_EQ(a.timeScale, b.timeScale);
}

const Driving kDrivings[] = {
    // A player who cannot make up their mind: keys, pad and pointer at random, frames uneven.
    {"RandomInputsAndUnevenFrames", 3, 0, 0.5 / 60, 2.0 / 60, true, false, 45.0, "", false},
    // Full throttle from the start, whatever it comes to.
    {"ThrottleOpenFromTheStart", 2, 0, 0.8 / 60, 1.0 / 20, false, true, 240.0, nullptr, false},
    // Standing until the countdown runs out.
    {"StandingUntilTheTimeIsUp", 1, 0, 1.0 / 30, 1.0 / 8, false, false, 600.0, "GameOver", false},
    // The autopilot serves the first station, then the player runs into the standing train.
    {"TakenOverAndCrashed", 2, 1, 0.8 / 60, 1.0 / 30, false, false, 240.0, "GameOver", true, 45.0},
    // The window is made bigger, then the player pauses through the bigger layout's button.
    {"ResizedThenPaused", 1, 0, 1.0 / 40, 1.0 / 40, false, true, 20.0, "", false, 0.0, true},
};

class ReplayRuns : public ::testing::TestWithParam<Driving> {};

TEST_P(ReplayRuns, PlayBackFrameForFrameFromTheFileAlone) {
  const Driving& d = GetParam();
  Trace recorded;
  const Replay r = record(d, 7, recorded);
  ASSERT_GT(r.frames.size(), 100u);
  std::cout << "[ replay   ] " << d.name << ": " << r.frames.size() << " frames, " << r.seconds() << " s, end \""
            << r.outcome.end << "\", " << drivers::writeReplay(r).size() << " bytes, train at (" << recorded.train.x << ", "
            << recorded.train.z << ")\n";
  if (d.end) {
    EXPECT_EQ(r.outcome.end, d.end);
  }
  EXPECT_EQ(recorded.crashed, d.crash);
  if (d.resizeThenPause) {
    EXPECT_EQ(recorded.timeScale, 0.0f) << "the tap paused the game";
  }
  expectSame(recorded, replay(r));
}

INSTANTIATE_TEST_SUITE_P(Drivings, ReplayRuns, ::testing::ValuesIn(kDrivings),
                         [](const auto& info) { return std::string(info.param.name); });

// The autopilot's run of every level, recorded and played back, ends the same way: the same
// end, stars, time left and store. Coarse frames keep the twenty drives cheap; the replay
// must hold to whatever they give.
class ReplayLevels : public ::testing::TestWithParam<int> {};

TEST_P(ReplayLevels, TheAutopilotsRunEndsTheSameWhenPlayedBack) {
  const int level = GetParam();
  const double limit = 60.0 * progress::data::layoutFor(level).value().timeLimitMinutes;
  const Driving d{"autopilot", level, 2, 1.0 / 30, 1.0 / 15, false, false, limit + 30.0, "complete", false};
  Trace recorded;
  const Replay r = record(d, 100 + static_cast<std::uint32_t>(level), recorded);
  EXPECT_NE(r.outcome.end, "") << "the run reached no end";
  const Trace again = replay(r);
  expectSame(recorded, again);
  auto stored = [](const Trace& t, const char* key) {
    auto it = t.store.find(key);
    return it == t.store.end() ? PrefsStore::Value(std::string("(none)")) : it->second;
  };
  EXPECT_EQ(stored(again, "LevelEnd"), PrefsStore::Value(r.outcome.end));
  std::cout << "[ replay   ] level " << level << ": \"" << r.outcome.end << "\", " << r.outcome.stars
            << " stars, " << r.outcome.timeLeft << " s left; played back the same\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayLevels, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The file: a replay survives its own form exactly, and anything else is one line.
Replay smallReplay() {
  Replay r;
  r.game = NEXTSTOP_VERSION;
  r.seed = 4000000000u;
  r.screen = Vec2(800, 600);
  r.autopilot = 1;
  r.time = 12.345678901234567;
  r.unscaledTime = 13.0;
  r.fixedAccumulator = 0.013;
  r.store = {{"TotalCoins", PrefsStore::Value(1.5f)}, {"Level", PrefsStore::Value(3)},
             {"Name", PrefsStore::Value(std::string("Łódź \"quoted\""))},
             {"Nan", PrefsStore::Value(std::numeric_limits<float>::quiet_NaN())}};
  r.frames = {{1.0 / 60, {}, std::nullopt},
              {1.0 / 60, {{InputEvent::Kind::KeyPress, int(Key::Up), Vec2(0.0f)}}, Vec2(1024.0f, 768.5f)},
              {0.0171,
               {{InputEvent::Kind::PointerPress, 0, Vec2(10.5f, 700.25f)},
                {InputEvent::Kind::PadAxis, int(PadAxis::RightTrigger), Vec2(0.3f, 0.0f)}},
               std::nullopt}};
  r.outcome = {"complete", 3, 2, 61.0};
  return r;
}

TEST(ReplayFile, RoundTripsExactly) {
  const Replay r = smallReplay();
  Replay back;
  std::string err;
  ASSERT_TRUE(drivers::parseReplay(drivers::writeReplay(r), back, err)) << err;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.screen, r.screen);
  EXPECT_EQ(back.autopilot, 1);
  EXPECT_EQ(back.time, r.time);
  EXPECT_EQ(back.fixedAccumulator, r.fixedAccumulator);
  ASSERT_EQ(back.store.size(), r.store.size());
  EXPECT_EQ(back.store.at("TotalCoins"), r.store.at("TotalCoins"));
  EXPECT_EQ(back.store.at("Name"), r.store.at("Name"));
  EXPECT_TRUE(std::isnan(std::get<float>(back.store.at("Nan"))));
  ASSERT_EQ(back.frames.size(), 3u);
  EXPECT_EQ(back.frames[2].dt, 0.0171);
  ASSERT_EQ(back.frames[2].events.size(), 2u);
  EXPECT_EQ(back.frames[2].events[0].at, Vec2(10.5f, 700.25f));
  EXPECT_EQ(back.frames[2].events[1].at.x, 0.3f);
  EXPECT_EQ(back.frames[1].events[0].code, int(Key::Up));
  EXPECT_FALSE(back.frames[0].screen);
  EXPECT_EQ(back.frames[1].screen, std::optional<Vec2>(Vec2(1024.0f, 768.5f)));
  EXPECT_FALSE(back.frames[2].screen);
  EXPECT_EQ(back.outcome.end, "complete");
  EXPECT_EQ(back.outcome.stars, 2);
}

// The window's frame times are whole microseconds and cost a few bytes each; any other delta
// (a headless 1/60 s, the engine's 1/3 s cap) keeps its exact value as seconds.
TEST(ReplayFile, FrameTimesKeepTheirExactValueInTheShortestForm) {
  Replay r = smallReplay();
  r.frames.clear();
  for (double dt : {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.016712, 0.016698, 0.016698, 1.0 / 3, 0.000001})
    r.frames.push_back({dt, {}, std::nullopt});
  const std::string text = drivers::writeReplay(r);
  EXPECT_EQ(nlohmann::json::parse(text)["dt"].dump(), "[[0.016666666666666666,3],16712,[16698,2],0.3333333333333333,1]");
  Replay back;
  std::string err;
  ASSERT_TRUE(drivers::parseReplay(text, back, err)) << err;
  ASSERT_EQ(back.frames.size(), r.frames.size());
  for (std::size_t i = 0; i < r.frames.size(); ++i) EXPECT_EQ(back.frames[i].dt, r.frames[i].dt) << i;
}

TEST(ReplayFile, RefusesWhatIsNotAReplayOfThisVersionWithOneLine) {
  const std::string good = drivers::writeReplay(smallReplay());
  auto with = [&](const std::string& key, const std::string& value) {
    nlohmann::json j = nlohmann::json::parse(good);
    j[key] = nlohmann::json::parse(value);
    return j.dump();
  };
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"", "not a replay file"},
      {"[1, 2]", "not a replay file"},
      {"{\"replay\": 1", "not a replay file"},
      {with("replay", "2"), "replay format 2 is not this game's"},
      {with("game", "\"0.1.0\""), "made by Next Stop 0.1.0"},
      {with("game", "\"\\n1.0.0\""), "made by Next Stop ?1.0.0"},
      {with("store", "{\"Le\\nvel\": {\"int\": 1, \"string\": \"x\"}}"), "key 'Le?vel'"},
      {with("seed", "-1"), "\"seed\""},
      {with("seed", "4294967296"), "\"seed\""},
      {with("screen", "[0, 600]"), "\"screen\""},
      {with("autopilot", "3"), "\"autopilot\""},
      {with("clock", "{\"time\": 1}"), "\"clock\""},
      {with("store", "{\"Level\": {\"int\": 1, \"string\": \"x\"}}"), "key 'Level'"},
      {with("store", "{\"Level\": {\"int\": 9999999999}}"), "key 'Level'"},
      {with("dt", "[[0.0, 3]]"), "outside (0, 1/3]"},
      {with("dt", "[0]"), "not a delta or [delta, count]"},
      {with("dt", "[-16667]"), "not a delta or [delta, count]"},
      {with("dt", "[400000]"), "outside (0, 1/3]"},
      {with("dt", "[\"16667\"]"), "not a delta or [delta, count]"},
      {with("dt", "[[16667]]"), "not a delta or [delta, count]"},
      {with("dt", "[[0.5, 3]]"), "outside (0, 1/3]"},
      {with("dt", "[[0.01, 3000000]]"), "more frames"},
      {with("dt", "[[0.01, 0]]"), "more frames"},
      {with("events", "[[9, 0, 1, 0, 0]]"), "names frame 9 of 3"},
      {with("events", "[[2, 0, 1, 0, 0], [1, 0, 1, 0, 0]]"), "not in frame order"},
      {with("events", "[[0, 99, 1, 0, 0]]"), "unknown kind 99"},
      {with("events", "[[0, 0, 5000, 0, 0]]"), "code 5000"},
      {with("events", "[[0, 0, 1]]"), "[frame, kind, code, x, y]"},
      {with("events", "[[0, 2, 0, 640.0, 5.3e55]]"), "[frame, kind, code, x, y]"},  // no float holds it
      {with("outcome", "{\"end\": \"complete\"}"), "\"outcome\""},
      {with("screens", "[[1, 0, 600]]"), "[frame, width, height]"},
      {with("screens", "[[1, 800]]"), "[frame, width, height]"},
      {with("screens", "[[3, 800, 600]]"), "in frame order within the run"},
      {with("screens", "[[2, 800, 600], [1, 800, 600]]"), "in frame order within the run"},
      {with("screens", "{}"), "\"screens\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 120));
    Replay out = smallReplay();
    out.seed = 1;
    std::string err;
    EXPECT_FALSE(drivers::parseReplay(c.text, out, err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(out.seed, 1u) << "a refused file changes nothing";
  }
}

TEST(ReplayFile, BetterRunsHaveMoreStarsThenMoreTimeLeft) {
  using drivers::ReplayOutcome;
  const ReplayOutcome two{"complete", 1, 2, 90.0}, three{"complete", 1, 3, 10.0}, threeFaster{"complete", 1, 3, 20.0},
      failed{"GameOver", 1, 0, 200.0};
  EXPECT_TRUE(drivers::betterRun(three, two));
  EXPECT_TRUE(drivers::betterRun(threeFaster, three));
  EXPECT_FALSE(drivers::betterRun(three, threeFaster));
  EXPECT_TRUE(drivers::betterRun(two, failed)) << "any finish beats a failure";
  EXPECT_FALSE(drivers::betterRun(failed, two));
}

}  // namespace
