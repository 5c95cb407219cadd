/*
 * Checks how the throttle turns a slider into train speed, and the texts and brake sound that go
 * with it. Each frame the controller moves its own SliderValue part of the way towards the slider,
 * multiplies it by TrainSpeed and writes the result to the cars of the last active train in its
 * list. Speed limit, XP and brake sound go by the lead car. Most tests build a Rig, set the
 * slider, step some frames and read the results.
 */
#include <gtest/gtest.h>

#include "driving/SliderController.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldRuleCheck.h"
#include "fixtures/gameplay/GameplayFixtures.h"

using namespace engine;
using driving::SliderController;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

// A throttle driving one active train of `cars` cars (followers standing, so only the
// written speeds matter), next to an inactive train.
struct Rig {
  Engine e;
  SliderController* sc = nullptr;
  Slider* slider = nullptr;
  fixtures::Train train, other;
  Text *speed = nullptr, *limit = nullptr, *xp = nullptr, *distance = nullptr;
  AudioSource* leadSource = nullptr;

  // Must run before anything else in the rig is used, as the pointers are null until then.
  // startValue presets the smoothed value: with 1 here and the slider also at 1 there is no gap to
  // close, and the first frame already writes the full train speed.
  void build(float trainSpeed, int cars = 3, float startValue = 0.0f) {
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      other = fixtures::makeTrain(s, "Other", 2, 99.0f, false);
      train = fixtures::makeTrain(s, "Train", cars, trainSpeed, true);
      for (auto* car : train.cars) car->isCustomStart = false;
      GameObject* ui = s.createObject("Throttle");
      slider = ui->addComponent<Slider>();
      sc = s.createObject("SliderController")->addComponent<SliderController>();
      sc->SliderObject = slider;
      // The inactive train stands last, so a controller that took the last entry without looking
      // at its active state would drive the wrong one.
      sc->AllTrain = {train.record, other.record};
      sc->SliderValue = startValue;
      sc->brake = fixtures::makeClip(s, "Brake", 100.0f);  // long: every play stays counted
      speed = sc->speed = s.createObject("Speed")->addComponent<Text>();
      limit = sc->limitspeed = s.createObject("Limit")->addComponent<Text>();
      xp = sc->xp = s.createObject("Xp")->addComponent<Text>();
      distance = sc->Distance_traveled_text = s.createObject("Distance")->addComponent<Text>();
    });
    leadSource = train.cars[0]->gameObject().getComponent<AudioSource>();
  }
  int brakes() const { return leadSource->oneShotsPlaying(); }
};

}  // namespace

TEST(SliderController, DrivesTheLastActiveTrain) {
  Engine e;
  SliderController* sc = nullptr;
  fixtures::Train a, b, c;
  fixtures::load(e, "GamePlay", [&](Scene& s) {
    a = fixtures::makeTrain(s, "A", 1, 1.0f, true);
    b = fixtures::makeTrain(s, "B", 1, 2.0f, false);
    c = fixtures::makeTrain(s, "C", 1, 3.0f, true);
    sc = s.createObject("SliderController")->addComponent<SliderController>();
    sc->SliderObject = s.createObject("Throttle")->addComponent<Slider>();
    // Active, inactive, active: C must win over A by its place in the list. Slider and smoothed
    // value are both 1, so C's car gets its full 3 in the first frame, while A stays at 0 although
    // it is active too.
    sc->AllTrain = {a.record, b.record, c.record};
    sc->SliderValue = 1.0f;
    sc->SliderObject->setValue(1.0f);
  });
  fixtures::step(e, 1);
  EXPECT_EQ(sc->currentActiveTrain(), c.root);
  EXPECT_EQ(c.cars[0]->speed, 3.0f);
  EXPECT_EQ(a.cars[0]->speed, 0.0f);
}

TEST(SliderController, SmoothsTheSliderAndWritesEveryCar) {
  Rig r;
  r.build(10.0f);
  r.slider->setValue(1.0f);
  fixtures::step(r.e, 1, 0.25);
  EXPECT_FLOAT_EQ(r.sc->SliderValue, 0.05f);  // 0.2 x 0.25 of the gap
  // The smoothed 0.05 times the train speed of 10 gives 0.5, the same for all three cars.
  for (auto* car : r.train.cars) EXPECT_FLOAT_EQ(car->speed, 0.5f);
  for (auto* car : r.other.cars) EXPECT_EQ(car->speed, 0.0f);
}

TEST(SliderController, CoversAbout63PercentOfAStepInFiveSeconds) {
  Rig r;
  r.build(10.0f);
  r.slider->setValue(1.0f);
  // Each frame closes 0.2 / 60 = 1/300 of the gap, so after 300 frames 1 - (299/300)^300, about
  // 0.633, has been covered.
  fixtures::step(r.e, 300, 1.0 / 60);
  EXPECT_NEAR(r.sc->SliderValue, 0.632f, 0.002f);
  r.slider->setValue(0.0f);
  // A minute more leaves about 0.633 x (299/300)^3600, roughly 0.000004: small, but still above 0.
  fixtures::step(r.e, 60 * 60, 1.0 / 60);
  EXPECT_GT(r.sc->SliderValue, 0.0f);  // decays towards 0 without reaching it
  EXPECT_LT(r.sc->SliderValue, 0.0001f);
}

TEST(SliderController, SkipsACarWithoutAFollower) {
  Rig r;
  r.build(10.0f, 2, 1.0f);
  r.slider->setValue(1.0f);
  // A child of the train with no WayPath. The controller has to pass over it without adding one,
  // and the second car still gets its 10 x 1.
  GameObject* wagon = r.e.scenes().createObject("Wagon", r.train.root);
  fixtures::step(r.e, 1);
  EXPECT_EQ(r.train.cars[1]->speed, 10.0f);
  EXPECT_EQ(wagon->getComponent<driving::WayPath>(), nullptr);
}

TEST(SliderController, DisplayedSpeedRoundsHalvesToEven) {
  struct Case {
    float trainSpeed;
    const char* shown;
  };
  // The readout is speed x 15, so 0.3 gives 4.5 and shows 4, while 0.1 gives 1.5 and shows 2. The
  // product has to be rounded to float first: in double precision 0.3f x 15 lies just above 4.5
  // and would show 5.
  for (Case c : {Case{0.3f, "4"}, Case{0.1f, "2"}, Case{1.5f, "22"}, Case{0.7f, "10"}, Case{2.0f, "30"}}) {
    Rig r;
    r.build(c.trainSpeed, 1, 1.0f);  // smoothed value 1 from the start: speed = TrainSpeed
    r.slider->setValue(1.0f);
    fixtures::step(r.e, 1);
    EXPECT_EQ(r.speed->text, c.shown) << c.trainSpeed;
    EXPECT_EQ(r.limit->text, "25");
    EXPECT_EQ(r.xp->text, "0");
  }
}

TEST(SliderController, SpeedTurnsRedOnlyAboveTheLimit) {
  struct Case {
    float trainSpeed;
    float limit;
    Color colour;
  };
  // The limit is rounded to even before it is compared. A speed of 2 shows 30: against 29.5 it
  // stays white, because 29.5 becomes 30 and 30 is not above 30. Against 28.5, which becomes 28,
  // it turns red. Exactly at the limit, 25 against 25, is white.
  for (Case c : {Case{25.0f / 15, 25.0f, kWhite}, Case{26.0f / 15, 25.0f, kRed}, Case{1.0f, 25.0f, kWhite},
                 Case{2.0f, 25.4f, kRed}, Case{2.0f, 28.5f, kRed}, Case{2.0f, 29.5f, kWhite},
                 Case{2.0f, 30.5f, kWhite}}) {
    Rig r;
    r.build(c.trainSpeed, 1, 1.0f);
    r.slider->setValue(1.0f);
    r.train.cars[0]->speedLimit = c.limit;
    fixtures::step(r.e, 1);
    EXPECT_EQ(r.speed->color, c.colour) << c.trainSpeed * 15 << " vs " << c.limit;
  }
}

TEST(SliderController, ShowsTheLeadCarsXp) {
  Rig r;
  r.build(1.0f, 2);
  // Different values tell the lead car's 7 apart from the last car's 3 and from the sum, 10.
  r.train.cars[0]->xp = 7;
  r.train.cars[1]->xp = 3;
  fixtures::step(r.e, 1);
  EXPECT_EQ(r.xp->text, "7");
}

TEST(SliderController, BrakeSoundArmedSpentAndRearmed) {
  Rig r;
  r.build(10.0f);
  r.slider->setValue(1.0f);
  fixtures::step(r.e, 60 * 4);  // smoothed ~0.55: the lead car runs at ~5.5
  ASSERT_GT(r.train.cars[0]->speed, 3.0f);
  // The sound answers to the slider itself: on the next frame the smoothed value is still about
  // 0.55, and the train is far from standing.
  r.slider->setValue(0.0f);
  fixtures::step(r.e, 1);
  EXPECT_EQ(r.brakes(), 1);
  EXPECT_FALSE(r.sc->brakeArmed());
  fixtures::step(r.e, 30);
  EXPECT_EQ(r.brakes(), 1);  // once, not every frame at 0

  // Let the train slow below 3, open the throttle a little, then close it: nothing.
  while (r.train.cars[0]->speed > 2.5f) fixtures::step(r.e, 1);
  // The train runs at 2.5 or less and the smoothed value keeps falling towards 0.05, so the speed
  // cannot climb past 3 and the brake stays spent.
  r.slider->setValue(0.05f);
  fixtures::step(r.e, 10);
  r.slider->setValue(0.0f);
  fixtures::step(r.e, 2);
  EXPECT_EQ(r.brakes(), 1);

  // Faster than 3 with the throttle open re-arms it.
  r.slider->setValue(1.0f);
  while (r.train.cars[0]->speed <= 3.0f) fixtures::step(r.e, 1);
  // One frame more, so that the controller has certainly seen a speed above 3 with the throttle
  // open before the slider closes.
  fixtures::step(r.e, 1);
  EXPECT_TRUE(r.sc->brakeArmed());
  r.slider->setValue(0.0f);
  fixtures::step(r.e, 1);
  EXPECT_EQ(r.brakes(), 2);
}

TEST(SliderController, ThrottleAtZeroFromTheStartNeverBrakes) {
  Rig r;
  r.build(10.0f);
  fixtures::step(r.e, 120);
  EXPECT_EQ(r.brakes(), 0);
  // The brake starts out armed. The lead car stands at 0, so a closed throttle neither plays the
  // sound nor uses it up.
  EXPECT_TRUE(r.sc->brakeArmed());
}

TEST(SliderController, DistanceCounterRunsOneWaitAtATime) {
  struct Case {
    float value;
    double waitSeconds;  // 0: no wait starts
  };
  // After one frame the smoothed value is at most about 0.003, so these waits follow the slider
  // itself: the further it is open, the shorter the wait.
  for (Case c : {Case{1.0f, 0.6}, Case{0.5f, 3.6}, Case{0.1f, 0.0}, Case{0.0f, 0.0}}) {
    Rig r;
    r.build(1.0f);
    r.slider->setValue(c.value);
    fixtures::step(r.e, 1, 1.0 / 64);
    r.sc->Distance_();
    r.sc->Distance_();  // a second call while waiting starts nothing
    EXPECT_EQ(r.sc->distanceIdle(), c.waitSeconds == 0.0) << c.value;
    if (c.waitSeconds == 0.0) {
      // Five seconds outlast the longest wait, 3.6 seconds, so a count still at 0 means that none
      // was started.
      fixtures::step(r.e, 64 * 5, 1.0 / 64);
      EXPECT_EQ(r.sc->distanceTravelled(), 0) << c.value;
      continue;
    }
    const int frames = static_cast<int>(c.waitSeconds * 64);
    // The count is checked shortly before and shortly after the end of the wait, so the test does
    // not hang on the exact frame. For 0.6 seconds, 38.4 frames: still 0 after 36, and 1 after 40.
    fixtures::step(r.e, frames - 2, 1.0 / 64);
    EXPECT_EQ(r.sc->distanceTravelled(), 0) << c.value;
    fixtures::step(r.e, 4, 1.0 / 64);
    EXPECT_EQ(r.sc->distanceTravelled(), 1) << c.value;
    EXPECT_EQ(r.distance->text, "1");
    EXPECT_TRUE(r.sc->distanceIdle());
    fixtures::step(r.e, 64 * 5, 1.0 / 64);
    EXPECT_EQ(r.sc->distanceTravelled(), 1) << c.value;  // only a call starts the next wait
  }
}

// The field rule reports the missing slider when a scene loads; the throttle then does nothing.
TEST(SliderController, MissingSliderDoesNothing) {
  Engine e;
  SliderController* sc = nullptr;
  fixtures::load(e, "GamePlay", [&](Scene& s) {
    sc = s.createObject("SliderController")->addComponent<SliderController>();
  });
  LogCapture cap;
  fixtures::step(e, 5);
  EXPECT_TRUE(cap.lines().empty());
  bool named = false;
  // The controller here has nothing set, so other fields may be reported as well; the loop looks
  // for the slider's fault and does not count them.
  for (const auto& f : checkFieldRules(*Registry::global().find("SliderController"), *sc))
    named = named || (f.field == "SliderController.SliderObject" && f.message == "is missing");
  EXPECT_TRUE(named);
}
