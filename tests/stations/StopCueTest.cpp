// The driving cues that need no eyes: the stop tone only while the lead car is inside the
// current station's zone and slow enough to be held there, the beep only above the limit,
// both silent when switched off in the settings or while the game is paused.
#include <gtest/gtest.h>

#include "driving/WayPath.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "level/LevelObjectivesManager.h"
#include "stations/StopCue.h"
#include "progress/SettingsKeys.h"

namespace {

namespace opt = progress::settings;

struct Cue {
  const char* name;
  float carZ;     // the lead car along the track; the zone spans -10..10 [units]
  float speed;    // world units per [s]
  float limit;    // displayed units
  bool toneSetting = true, beepSetting = true, paused = false;
  bool tone;      // expected
  int beeps;      // expected over 1.3 s
};

const Cue kCues[] = {
    {"SlowInsideTheZone", 5, 0.8f, 25, true, true, false, true, 0},
    {"TooFastInsideTheZone", 5, 1.5f, 25, true, true, false, false, 0},
    {"SlowPastTheZone", 14, 0.8f, 25, true, true, false, false, 0},
    {"StandingInTheZone", 0, 0.0f, 25, true, true, false, false, 0},
    {"ToneSwitchedOff", 5, 0.8f, 25, false, true, false, false, 0},
    {"AboveTheLimit", 50, 2.0f, 25, true, true, false, false, 3},
    {"AtTheLimit", 50, 25.0f / 15.0f, 25, true, true, false, false, 0},
    {"BeepSwitchedOff", 50, 2.0f, 25, true, false, false, false, 0},
    {"SlowInTheZoneAboveALowLimit", 5, 0.8f, 10, true, true, false, true, 3},
    {"Paused", 5, 0.8f, 10, true, true, true, false, 0},
};

// A station zone spanning -10..10 along z, one car of the train in it, and the cue with its
// tone and beep.
struct CueRig {
  engine::GameObject* car = nullptr;
  stations::StopCue* cue = nullptr;
};

CueRig loadCueScene(engine::Engine& e, float carZ, float speed, float limit) {
  CueRig rig;
  e.scenes().registerScene("Cue", [&](engine::Scene& s) {
    // The level setup's record only: its object stays inactive, so it sets nothing up.
    engine::GameObject* m = s.createObject("LevelObjectivesManager");
    m->setActive(false);
    auto* manager = m->addComponent<level::LevelObjectivesManager>();
    engine::GameObject* station = s.createObject("Station");
    station->setLocalScale({6.0f, 1.0f, 20.0f});
    engine::GameObject* train = s.createObject("Train");
    rig.car = s.createObject("Car0", train);
    rig.car->setPosition({0.0f, 0.0f, carZ});
    auto* follower = rig.car->addComponent<driving::WayPath>();
    follower->setEnabled(false);  // held where the test puts it
    follower->speed = speed;
    follower->speedLimit = limit;
    manager->ActiveBusss = train;
    manager->Current_Map_object = station;
    engine::GameObject* cues = s.createObject("Cues");
    auto* tone = cues->addComponent<engine::AudioClip>();
    tone->synth = "rise";
    tone->length = 0.8f;
    engine::GameObject* b = s.createObject("Beep", cues);
    auto* beep = b->addComponent<engine::AudioClip>();
    beep->synth = "beep";
    beep->length = 0.12f;
    rig.cue = cues->addComponent<stations::StopCue>();
    rig.cue->levels_manager = manager;
    rig.cue->toneSource = s.createObject("ToneSource", cues)->addComponent<engine::AudioSource>();
    rig.cue->beepSource = s.createObject("BeepSource", cues)->addComponent<engine::AudioSource>();
    rig.cue->tone = tone;
    rig.cue->beep = beep;
  });
  std::string err;
  EXPECT_TRUE(e.scenes().loadSceneNow("Cue", err)) << err;
  return rig;
}

class StopCueTest : public ::testing::TestWithParam<Cue> {};

TEST_P(StopCueTest, SoundsOnlyWhenItShould) {
  const Cue& c = GetParam();
  engine::Engine e;
  opt::setBool(opt::StopTone, c.toneSetting);
  opt::setBool(opt::SpeedWarning, c.beepSetting);
  const CueRig rig = loadCueScene(e, c.carZ, c.speed, c.limit);
  ASSERT_NE(rig.cue, nullptr);
  if (c.paused) engine::Time::setTimeScale(0.0f);
  for (int i = 0; i < 78; ++i) e.frame(1.0 / 60);  // 1.3 s
  EXPECT_EQ(rig.cue->toneOn(), c.tone);
  EXPECT_EQ(rig.cue->toneSource->isPlaying(), c.tone);
  EXPECT_EQ(rig.cue->beeps(), c.beeps);
  EXPECT_EQ(rig.cue->beepSource->oneShotsPlaying() > 0, c.beeps > 0 && rig.cue->beeps() > 0) << "the last beep still sounds";
}

INSTANTIATE_TEST_SUITE_P(Cases, StopCueTest, ::testing::ValuesIn(kCues),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(StopCue, TheToneStopsWhenTheCarLeavesTheZoneOrTheGamePauses) {
  engine::Engine e;
  const CueRig rig = loadCueScene(e, 0.0f, 0.5f, 25);
  ASSERT_NE(rig.cue, nullptr);
  e.frame(1.0 / 60);
  ASSERT_TRUE(rig.cue->toneSource->isPlaying());
  rig.car->setPosition({0.0f, 0.0f, 12.0f});
  e.frame(1.0 / 60);
  EXPECT_FALSE(rig.cue->toneSource->isPlaying()) << "out of the zone";
  rig.car->setPosition({0.0f, 0.0f, 0.0f});
  e.frame(1.0 / 60);
  EXPECT_TRUE(rig.cue->toneSource->isPlaying());
  engine::Time::setTimeScale(0.0f);
  e.frame(1.0 / 60);
  EXPECT_FALSE(rig.cue->toneSource->isPlaying()) << "paused";
}

}  // namespace
