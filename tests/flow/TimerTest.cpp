/*
 * Steps flow::Timer through a GamePlay scene by counted frames and checks its label, the outcome
 * it stores in Prefs and the change to LevelEnd at time-out. Rig::build puts leftovers of an
 * earlier level into Prefs before the load, and the timer's first frame has to clear them and take
 * the first second off. From then on a second of game time lowers the count by one, so the
 * expected labels follow from frame arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "flow/Timer.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 64;  // exact: one second is exactly 64 frames
constexpr int kPerSecond = 64;

// Copies the label after every update pass, so the last frame of a scene stays readable.
struct LabelProbe : Component {
  Text* label = nullptr;
  // Points into Rig, which outlives the scene, because the label is gone once the time-out loads
  // LevelEnd.
  std::string* out = nullptr;
  void lateUpdate() override { *out = label->text; }
};

struct Rig {
  Engine e;
  flow::Timer* timer = nullptr;
  Text* label = nullptr;
  std::string lastShown;
  void build(int level) {
    fixtures::registerEndScenes(e);
    Prefs::setInt("Level", level);
    Prefs::setString("LevelEnd", "complete");  // left from an earlier level
    Prefs::setInt("timeUp", 1);
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      GameObject* o = s.createObject("Timer");
      label = o->addComponent<Text>();
      timer = o->addComponent<flow::Timer>();
      auto* probe = o->addComponent<LabelProbe>();
      probe->label = label;
      probe->out = &lastShown;
    });
  }
  std::string scene() { return fixtures::activeSceneName(e); }
};

}  // namespace

TEST(Timer, FirstFrameResetsTheOutcomeAndShowsOneSecondLess) {
  struct Case {
    int level;
    const char* shown;
  };
  for (Case c : {Case{1, "4 : 59"}, Case{3, "3 : 59"}, Case{11, "4 : 59"}, Case{13, "3 : 59"}, Case{4, "7 : 59"},
                 Case{20, "7 : 59"}, Case{0, "-1 : 59"}, Case{21, "-1 : 59"}}) {
    Rig r;
    r.build(c.level);
    // Half speed shows two things: the first second goes at once without a wait, and the scale is
    // put back to 1.
    Time::setTimeScale(0.5f);
    fixtures::step(r.e, 1, kDt);
    EXPECT_EQ(r.label->text, c.shown) << c.level;
    EXPECT_EQ(Prefs::getString("LevelEnd", "missing"), "") << c.level;
    EXPECT_EQ(Prefs::getInt("timeUp", -1), 0) << c.level;
    EXPECT_FALSE(r.e.prefs().hasPendingChanges()) << c.level;
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.level;
  }
}

TEST(Timer, TimesOutSixtyTimesTheLimitLessOneSecondsLater) {
  struct Case {
    int level;
    int seconds;
  };
  for (Case c : {Case{3, 239}, Case{13, 239}, Case{1, 299}, Case{8, 479}}) {
    Rig r;
    r.build(c.level);
    // Level 3 starts at 240 s and the first frame leaves 239. So 1 + 239 * 64 - 1 = 15296 frames
    // end on the last frame of "0 : 1", and one more runs the time out.
    fixtures::step(r.e, 1 + c.seconds * kPerSecond - 1, kDt);
    EXPECT_EQ(r.label->text, "0 : 1") << c.level;
    EXPECT_EQ(r.scene(), "GamePlay") << c.level;
    EXPECT_EQ(Prefs::getInt("timeUp"), 0) << c.level;
    fixtures::step(r.e, 1, kDt);
    EXPECT_EQ(r.lastShown, "0 : 0") << c.level;
    EXPECT_EQ(r.scene(), "LevelEnd") << c.level;
    EXPECT_EQ(Prefs::getString("LevelEnd"), "GameOver") << c.level;
    EXPECT_EQ(Prefs::getInt("timeUp"), 1) << c.level;
    EXPECT_FALSE(r.e.prefs().hasPendingChanges()) << c.level;
  }
}

// At the frame rates a display gives, a second of the count is exactly that many frames, so
// the time-out comes on time instead of one frame late per second.
TEST(Timer, TimesOutOnTimeAtCommonFrameRates) {
  // None of these frame times is exact in binary, so 60 steps of 1 / 60 may sum to just under a
  // second; the timer must still tick on that frame.
  for (int fps : {30, 50, 60, 75, 120, 144}) {
    Rig r;
    r.build(3);
    const double dt = 1.0 / fps;
    fixtures::step(r.e, 1 + 239 * fps - 1, dt);
    EXPECT_EQ(r.label->text, "0 : 1") << fps << " fps";
    EXPECT_EQ(r.scene(), "GamePlay") << fps << " fps";
    fixtures::step(r.e, 1, dt);
    EXPECT_EQ(r.scene(), "LevelEnd") << fps << " fps";
    EXPECT_EQ(Prefs::getInt("timeUp"), 1) << fps << " fps";
  }
}

TEST(Timer, CountsDownInWholeSecondsWithoutLeadingZeros) {
  Rig r;
  r.build(3);
  fixtures::step(r.e, 1, kDt);
  // 239 - 54 = 185 s, which is 3 minutes and 5 seconds; 5 more give 180, and one more 179.
  fixtures::step(r.e, 54 * kPerSecond, kDt);
  EXPECT_EQ(r.label->text, "3 : 5");
  fixtures::step(r.e, 5 * kPerSecond, kDt);
  EXPECT_EQ(r.label->text, "3 : 0");
  fixtures::step(r.e, kPerSecond, kDt);
  EXPECT_EQ(r.label->text, "2 : 59");
}

TEST(Timer, LevelWithoutALimitNeverTimesOut) {
  for (int level : {0, 21}) {
    Rig r;
    r.build(level);
    fixtures::step(r.e, 1 + 70 * kPerSecond, kDt);
    // The count goes on below zero: -1 after the first frame and -71 after 70 s more, shown as -2
    // minutes plus 49 seconds.
    EXPECT_EQ(r.label->text, "-2 : 49") << level;
    EXPECT_EQ(r.scene(), "GamePlay") << level;
    EXPECT_EQ(Prefs::getString("LevelEnd"), "") << level;
  }
}

TEST(Timer, DisabledWithTimeStoppedItFreezes) {
  Rig r;
  r.build(3);
  fixtures::step(r.e, 1 + 10 * kPerSecond + 20, kDt);
  ASSERT_EQ(r.label->text, "3 : 49");
  r.timer->setEnabled(false);
  Time::setTimeScale(0.0f);
  fixtures::step(r.e, 60 * kPerSecond, kDt);
  EXPECT_EQ(r.label->text, "3 : 49");
  r.timer->setEnabled(true);
  Time::setTimeScale(1.0f);
  // 20 frames of the current second had passed before the freeze, so 44 remain: 43 change nothing
  // and the 44th ticks.
  fixtures::step(r.e, kPerSecond - 20 - 1, kDt);
  EXPECT_EQ(r.label->text, "3 : 49");
  fixtures::step(r.e, 1, kDt);
  EXPECT_EQ(r.label->text, "3 : 48");
}

TEST(Timer, AStallTakesOnlyOneSecondOff) {
  Rig r;
  r.build(3);
  fixtures::step(r.e, 1, kDt);
  Time::setTimeScale(5.0f);
  fixtures::step(r.e, 1, 0.3);  // 1.5 s of game time in one frame
  EXPECT_EQ(r.label->text, "3 : 59");
  Time::setTimeScale(1.0f);
  // The second comes off one frame after the stall, and the next tick needs a full 64 frames
  // again: the spare half second is not carried over.
  fixtures::step(r.e, 1, kDt);
  EXPECT_EQ(r.label->text, "3 : 58");
  fixtures::step(r.e, kPerSecond - 1, kDt);
  EXPECT_EQ(r.label->text, "3 : 58");
  fixtures::step(r.e, 1, kDt);
  EXPECT_EQ(r.label->text, "3 : 57");
}

TEST(Timer, MissingLabelIsLoggedOnce) {
  Engine e;
  fixtures::load(e, "GamePlay", [&](Scene& s) { s.createObject("Timer")->addComponent<flow::Timer>(); });
  LogCapture cap;
  fixtures::step(e, 10);
  // The capture starts after the load, so the one line comes from the ten frames; comparing the
  // whole list also rules out other messages.
  EXPECT_EQ(cap.lines(),
            std::vector<std::string>{"GamePlay: /Timer: Timer.Text: the countdown object has no Text label"});
}
