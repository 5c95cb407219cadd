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
#include "level/StopCue.h"
#include "progress/SettingsKeys.h"

namespace {

namespace opt = progress::settings;

struct Cue {
  const char* name;
  float carZ;     // the lead car along the track; the zone spans -10..10 [units]
  float speed;    // world units per [s]
  // A displayed unit is a fifteenth of a world unit per second, so a speed of 0.8 shows as 12:
  // under a limit of 25 but over one of 10.
  float limit;    // displayed units
  bool toneSetting = true, beepSetting = true, paused = false;
  bool tone;      // expected
  int beeps;      // expected over 1.3 s
};

// The rows sit on both sides of each condition. A speed of 1.5 shows as 22.5, too fast for the
// tone yet under the limit, so nothing sounds. 2.0 shows as 30 and beeps, while 25/15 is exactly
// 25 and must not, because the beep needs more than the limit. A car standing in the zone gets no
// tone either.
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

class StopCueTest : public ::testing::TestWithParam<Cue> {};

TEST_P(StopCueTest, SoundsOnlyWhenItShould) {
  const Cue& c = GetParam();
  engine::Engine e;
  engine::GameObject* carObj = nullptr;
  level::StopCue* cue = nullptr;
  e.scenes().registerScene("Cue", [&](engine::Scene& s) {
    // The level setup's record only: its object stays inactive, so it sets nothing up.
    engine::GameObject* m = s.createObject("LevelObjectivesManager");
    m->setActive(false);
    auto* manager = m->addComponent<level::LevelObjectivesManager>();
    engine::GameObject* station = s.createObject("Station");
    // Centred on the origin, a length of 20 along z gives the zone from -10 to 10 that the table
    // counts on.
    station->setLocalScale({6.0f, 1.0f, 20.0f});
    engine::GameObject* train = s.createObject("Train");
    carObj = s.createObject("Car0", train);
    carObj->setPosition({0.0f, 0.0f, c.carZ});
    auto* follower = carObj->addComponent<driving::WayPath>();
    follower->setEnabled(false);  // held where the case puts it
    follower->speed = c.speed;
    follower->speedLimit = c.limit;
    // The inactive manager never runs its setup, so the train and the station are filled in by
    // hand. The cue is given just this manager and reaches both through it.
    manager->ActiveBusss = train;
    manager->Current_Map_object = station;
    engine::GameObject* cues = s.createObject("Cues");
    auto* tone = cues->addComponent<engine::AudioClip>();
    tone->synth = "rise";
    tone->length = 0.8f;
    engine::GameObject* b = s.createObject("Beep", cues);
    auto* beep = b->addComponent<engine::AudioClip>();
    beep->synth = "beep";
    // Short enough for one beep to end before the next begins, which lets the check on the last
    // one below mean something.
    beep->length = 0.12f;
    cue = cues->addComponent<level::StopCue>();
    cue->levels_manager = manager;
    cue->toneSource = s.createObject("ToneSource", cues)->addComponent<engine::AudioSource>();
    cue->beepSource = s.createObject("BeepSource", cues)->addComponent<engine::AudioSource>();
    cue->tone = tone;
    cue->beep = beep;
  });
  // Both settings are written for each row, so a value left by an earlier row cannot decide this
  // one.
  opt::setBool(opt::StopTone, c.toneSetting);
  opt::setBool(opt::SpeedWarning, c.beepSetting);
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("Cue", err)) << err;
  // Set after the load and before the first frame, so a paused row has no running frame in which a
  // sound could start.
  if (c.paused) engine::Time::setTimeScale(0.0f);
  // 78 frames of a sixtieth make 1.3 s, the span the expected beep counts are given for.
  for (int i = 0; i < 78; ++i) e.frame(1.0 / 60);  // 1.3 s
  EXPECT_EQ(cue->toneOn(), c.tone);
  EXPECT_EQ(cue->toneSource->isPlaying(), c.tone);
  EXPECT_EQ(cue->beeps(), c.beeps);
  // A beep lasts 0.12 s, so one still sounding at 1.3 s began after about 1.18 s. Rows that expect
  // no beeps must have none playing.
  EXPECT_EQ(cue->beepSource->oneShotsPlaying() > 0, c.beeps > 0 && cue->beeps() > 0) << "the last beep still sounds";
}

// The row's name becomes part of the test's name, so it may hold just letters and digits and must
// differ from row to row.
INSTANTIATE_TEST_SUITE_P(Cases, StopCueTest, ::testing::ValuesIn(kCues),
                         [](const auto& i) { return std::string(i.param.name); });

// Follows one cue through a change of state, where the table checks each state from a fresh start.
TEST(StopCue, TheToneStopsWhenTheCarLeavesTheZoneOrTheGamePauses) {
  engine::Engine e;
  engine::GameObject* car = nullptr;
  level::StopCue* cue = nullptr;
  e.scenes().registerScene("Cue", [&](engine::Scene& s) {
    engine::GameObject* m = s.createObject("LevelObjectivesManager");
    m->setActive(false);
    auto* manager = m->addComponent<level::LevelObjectivesManager>();
    engine::GameObject* station = s.createObject("Station");
    station->setLocalScale({6.0f, 1.0f, 20.0f});
    engine::GameObject* train = s.createObject("Train");
    car = s.createObject("Car0", train);
    auto* f = car->addComponent<driving::WayPath>();
    f->setEnabled(false);
    // Slow but not standing, since a car at rest gets no tone. It starts at the origin, in the
    // middle of the zone.
    f->speed = 0.5f;
    manager->ActiveBusss = train;
    manager->Current_Map_object = station;
    engine::GameObject* o = s.createObject("Cues");
    cue = o->addComponent<level::StopCue>();
    cue->levels_manager = manager;
    cue->toneSource = o->addComponent<engine::AudioSource>();
    cue->beepSource = s.createObject("BeepSource", o)->addComponent<engine::AudioSource>();
    cue->tone = o->addComponent<engine::AudioClip>();
    cue->tone->synth = "rise";
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("Cue", err)) << err;
  e.frame(1.0 / 60);
  // An assertion that ends the test, because the stops checked below prove nothing unless the tone
  // was playing first.
  ASSERT_TRUE(cue->toneSource->isPlaying());
  // Two units past the zone's edge at 10, with the speed unchanged, so the position alone must
  // stop the tone.
  car->setPosition({0.0f, 0.0f, 12.0f});
  e.frame(1.0 / 60);
  EXPECT_FALSE(cue->toneSource->isPlaying()) << "out of the zone";
  // Back inside, the tone has to start again, and the pause check then begins with it playing.
  car->setPosition({0.0f, 0.0f, 0.0f});
  e.frame(1.0 / 60);
  EXPECT_TRUE(cue->toneSource->isPlaying());
  // The car stays slow and in the zone, so the stopped time scale is the one thing that can
  // silence the tone.
  engine::Time::setTimeScale(0.0f);
  e.frame(1.0 / 60);
  EXPECT_FALSE(cue->toneSource->isPlaying()) << "paused";
}

}  // namespace
