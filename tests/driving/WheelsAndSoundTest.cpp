/*
 * Checks that a vehicle's wheels and sounds follow the speed stored in its WayPath. Rigs build a
 * small scene in code, and the tests write the speed by hand, run frames of fixed length and read
 * back wheel angles or the state of the audio sources. The follower is disabled in the sound and
 * wheel-spin tests, so the speed stays what the test wrote. The time scale is shared through Time
 * rather than held by a rig, so a test that sets it to 0 has to set it back to 1.
 */
#include <gtest/gtest.h>

#include "driving/RotationForWheel.h"
#include "driving/VehicleSound.h"
#include "driving/WayPath.h"
#include "driving/WheelSpin.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// A power of two is exact in binary, so frame times add up without rounding: 64 frames are exactly
// one second and 32 are exactly half.
constexpr double kDt = 1.0 / 64;

// Reads the angles through wheelAngles because one pose has several Euler forms: (120, 0, 0) is
// also (60, 180, 180), and comparing the wrong form would fail a correct wheel.
void expectAngles(const GameObject& o, Vec3 want) {
  const Vec3 got = driving::RotationForWheel::wheelAngles(o);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << o.name() << " axis " << i;
}

// One reference wheel, two plain wheels that take only its x angle and two steered ones that take
// all three axes. The copier gets its own lists, so a test can edit those without changing plain
// and steered here.
struct WheelRig {
  Engine e;
  GameObject* reference = nullptr;
  std::vector<GameObject*> plain, steered;
  driving::RotationForWheel* copier = nullptr;
  WheelRig() {
    e.scenes().registerScene("W", [this](Scene& s) {
      GameObject* car = s.createObject("Car");
      copier = car->addComponent<driving::RotationForWheel>();
      reference = s.createObject("Reference", car);
      for (int i = 0; i < 2; ++i) plain.push_back(s.createObject("Wheel" + std::to_string(i), car));
      for (int i = 0; i < 2; ++i) steered.push_back(s.createObject("Front" + std::to_string(i), car));
      for (GameObject* w : plain) w->setLocalEulerAngles(Vec3(1, 2, 3));  // overwritten, not added to
      copier->Wheeeel = reference;
      copier->wheeelarray = plain;
      copier->FrontWheelArray = steered;
    });
    std::string err;
    EXPECT_TRUE(e.scenes().loadSceneNow("W", err)) << err;
  }
};

TEST(RotationForWheel, WheelsCopyTheReferenceWheel) {
  struct Case {
    Vec3 reference, plain, steered;
  };
  // Plain wheels drop y and z: a reference of (30, 10, 5) gives them (30, 0, 0), which also wipes
  // the (1, 2, 3) set by the rig.
  const Case cases[] = {
      {{30, 10, 5}, {30, 0, 0}, {30, 10, 5}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      // A wheel turned past a quarter keeps turning; it does not swing back.
      {{120, 0, 0}, {120, 0, 0}, {120, 0, 0}},
      {{250, 0, 0}, {250, 0, 0}, {250, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reference x " << c.reference.x);
    WheelRig r;
    r.reference->setLocalEulerAngles(c.reference);
    r.e.frame(kDt);
    for (GameObject* w : r.plain) expectAngles(*w, c.plain);
    for (GameObject* w : r.steered) expectAngles(*w, c.steered);
  }
}

TEST(RotationForWheel, MissingEntriesAreReportedOnceAndSkipped) {
  WheelRig r;
  // The null goes in front, so the real wheels move to indices 1 and 2 of the copier's list.
  // Checking plain[1] then shows that the loop carries on past the gap to the last entry.
  r.copier->wheeelarray.insert(r.copier->wheeelarray.begin(), nullptr);
  r.reference->setLocalEulerAngles(Vec3(45, 0, 0));
  LogCapture log;
  // Three frames meet the same gap, and a count of 1 shows the report is not repeated each frame.
  for (int i = 0; i < 3; ++i) r.e.frame(kDt);
  EXPECT_EQ(log.count("RotationForWheel.wheeelarray[0]: is missing"), 1);
  expectAngles(*r.plain[1], Vec3(45, 0, 0));
  r.copier->Wheeeel = nullptr;
  r.e.frame(kDt);
  EXPECT_EQ(log.count("RotationForWheel.Wheeeel: is missing"), 1);
}

TEST(WheelSpin, TurnsTheReferenceWheelAtTheVehiclesPace) {
  Engine e;
  driving::WayPath* follower = nullptr;
  GameObject* wheel = nullptr;
  e.scenes().registerScene("S", [&](Scene& s) {
    GameObject* car = s.createObject("Car");
    follower = car->addComponent<driving::WayPath>();
    wheel = s.createObject("Wheel", car);
    wheel->addComponent<driving::WheelSpin>()->radius = 0.5f;
  });
  std::string err;
  LogCapture quiet;
  ASSERT_TRUE(e.scenes().loadSceneNow("S", err)) << err;
  follower->setEnabled(false);  // the wheel only reads its speed
  // Speed over radius gives pi/4 radians per second, which is 45 degrees after the 64 frames
  // below.
  follower->speed = 0.5f * 3.14159265f / 4.0f;  // an eighth of a turn per second
  for (int i = 0; i < 64; ++i) e.frame(kDt);
  expectAngles(*wheel, Vec3(45, 0, 0));
  // At time scale 0 frames still run but the wheel must not turn, so the angle stays at 45.
  Time::setTimeScale(0.0f);
  for (int i = 0; i < 64; ++i) e.frame(kDt);
  expectAngles(*wheel, Vec3(45, 0, 0));
  Time::setTimeScale(1.0f);
}

// The sound's source is left unset here, so it has to use the AudioSource on the same car.
// TrainSoundRig and the one-shot test name a source instead.
struct SoundRig {
  Engine e;
  driving::WayPath* follower = nullptr;
  AudioSource* source = nullptr;
  driving::VehicleSound* sound = nullptr;
  SoundRig() {
    e.scenes().registerScene("V", [this](Scene& s) {
      GameObject* car = s.createObject("Car");
      follower = car->addComponent<driving::WayPath>();
      auto* clip = s.createObject("Clip")->addComponent<AudioClip>();
      clip->length = 1.0f;
      source = car->addComponent<AudioSource>();
      source->clip = clip;
      source->loop = true;
      sound = car->addComponent<driving::VehicleSound>();
    });
    std::string err;
    LogCapture quiet;
    EXPECT_TRUE(e.scenes().loadSceneNow("V", err)) << err;
    follower->setEnabled(false);  // only its speed matters here
  }
};

TEST(VehicleSound, RunsStrictlyAboveOneUnitPerSecond) {
  SoundRig r;
  r.follower->speed = 1.0f;
  r.e.frame(kDt);
  EXPECT_FALSE(r.source->isPlaying());
  r.follower->speed = 1.01f;
  r.e.frame(kDt);
  ASSERT_TRUE(r.source->isPlaying());
  for (int i = 0; i < 16; ++i) r.e.frame(kDt);
  // The frame that starts the clip does not count towards its time, so 16 more frames give 0.25 s.
  // That is below the clip length of 1 s, so looping cannot hide a restart.
  EXPECT_NEAR(r.source->time(), 16 * kDt, 1e-4) << "started once, never restarted while it plays";
  // Exactly 1.0 must stop a sound that is already playing, so the limit is the same on the way
  // down as on the way up.
  r.follower->speed = 1.0f;
  r.e.frame(kDt);
  EXPECT_FALSE(r.source->isPlaying());
  r.follower->speed = 0.0f;
  r.e.frame(kDt);
  EXPECT_FALSE(r.source->isPlaying());
}

// The lead car's own source takes the brake and crash one-shots; its running sound sits on a
// source of its own, so slowing to a stop does not cut a crash or brake sound short.
TEST(VehicleSound, StoppingTheNamedSourceLeavesTheVehiclesOneShots) {
  Engine e;
  driving::WayPath* follower = nullptr;
  AudioSource *own = nullptr, *running = nullptr;
  AudioClip* crash = nullptr;
  e.scenes().registerScene("T", [&](Scene& s) {
    GameObject* car = s.createObject("Buss");
    follower = car->addComponent<driving::WayPath>();
    auto* engineClip = s.createObject("Engine")->addComponent<AudioClip>();
    engineClip->length = 1.0f;
    crash = s.createObject("Crash")->addComponent<AudioClip>();
    crash->length = 2.0f;
    own = car->addComponent<AudioSource>();
    running = s.createObject("EngineSound", car)->addComponent<AudioSource>();
    running->clip = engineClip;
    running->loop = true;
    car->addComponent<driving::VehicleSound>()->source = running;
  });
  std::string err;
  LogCapture quiet;
  ASSERT_TRUE(e.scenes().loadSceneNow("T", err)) << err;
  follower->setEnabled(false);
  follower->speed = 5.0f;
  e.frame(kDt);
  ASSERT_TRUE(running->isPlaying());
  EXPECT_FALSE(own->isPlaying()) << "the running sound plays on the named source only";
  // The crash lasts 2 s and only one frame follows, so it can be gone by the check only if
  // something stopped it.
  own->playOneShot(crash);
  follower->speed = 0.0f;
  e.frame(kDt);
  EXPECT_FALSE(running->isPlaying());
  EXPECT_EQ(own->oneShotsPlaying(), 1) << "the crash plays on";
}

// A road vehicle pulling up at the end of its road: its engine dies away over fadeTime rather
// than cutting out, swells back if it drives on before the fade is over, and fades in from
// silence when it sets off.
TEST(VehicleSound, WithAFadeTheRunningSoundDiesAwayAndSwellsBack) {
  SoundRig r;
  r.sound->fadeTime = 0.5f;  // 32 frames
  r.source->volume = 0.6f;
  r.source->clip->length = 10.0f;  // no loop in the run: a restart shows as time going back
  // The steps run on one rig and each starts from the level the last one left. A frame moves the
  // fade by 1/32 of the full 0.6: 16 frames down from full give 0.3, 8 up give 0.45, and 23 down
  // leave 1/32, so one more frame reaches silence and stops the source.
  const struct {
    const char* what;
    float speed;
    int frames;
    bool playing;
    float volume;  // after the frames
  } steps[] = {
      {"sets off: plays at once, from silence", 5.0f, 1, true, 0.6f / 32},
      {"half way in", 5.0f, 15, true, 0.3f},
      {"full once faded in", 5.0f, 40, true, 0.6f},
      {"stops: half way out, still heard", 0.0f, 16, true, 0.3f},
      {"drives on before the end: swells back", 5.0f, 8, true, 0.45f},
      {"stops again", 0.0f, 23, true, 0.6f / 32},
      {"faded out: stopped", 0.0f, 1, false, 0.0f},
      {"standing: stays stopped", 0.5f, 20, false, 0.0f},
  };
  float lastTime = 0.0f;
  for (const auto& step : steps) {
    r.follower->speed = step.speed;
    for (int i = 0; i < step.frames; ++i) {
      r.e.frame(kDt);
      // Checked in every frame of an audible step, since a stop and restart in the middle would
      // not show at its end.
      if (step.playing) {
        ASSERT_TRUE(r.source->isPlaying()) << step.what << ", frame " << i;
        EXPECT_GE(r.source->time(), lastTime) << step.what << ": never restarted while heard";
        lastTime = r.source->time();
      }
    }
    EXPECT_EQ(r.source->isPlaying(), step.playing) << step.what;
    EXPECT_NEAR(r.source->volume, step.volume, 0.01f) << step.what;
  }
}

TEST(VehicleSound, WithoutAnAudioSourceItSaysSoOnce) {
  Engine e;
  e.scenes().registerScene("N", [](Scene& s) {
    GameObject* car = s.createObject("Car");
    car->addComponent<driving::WayPath>()->setEnabled(false);
    car->addComponent<driving::VehicleSound>();
  });
  std::string err;
  LogCapture log;
  ASSERT_TRUE(e.scenes().loadSceneNow("N", err)) << err;
  for (int i = 0; i < 3; ++i) e.frame(kDt);
  EXPECT_EQ(log.count("VehicleSound.AudioSource: is not on this object"), 1);
}

}  // namespace

// A lead car with the whole set: running sound by speed, idle rumble, squeal and clicks.
struct TrainSoundRig {
  Engine e;
  driving::WayPath* follower = nullptr;
  driving::VehicleSound* sound = nullptr;
  AudioSource *running = nullptr, *idle = nullptr, *squeal = nullptr, *clicks = nullptr;
  TrainSoundRig() {
    e.scenes().registerScene("L", [this](Scene& s) {
      GameObject* car = s.createObject("Buss");
      follower = car->addComponent<driving::WayPath>();
      auto* clip = s.createObject("Clip")->addComponent<AudioClip>();
      clip->length = 1.0f;
      auto* clack = s.createObject("Clack")->addComponent<AudioClip>();
      clack->length = 0.05f;
      const auto looping = [&](const char* name, float volume) {
        auto* a = s.createObject(name, car)->addComponent<AudioSource>();
        a->clip = clip;
        a->loop = true;
        a->volume = volume;
        return a;
      };
      running = looping("EngineSound", 0.8f);
      idle = looping("IdleSound", 0.5f);
      squeal = looping("Squeal", 0.6f);
      clicks = s.createObject("Clicks", car)->addComponent<AudioSource>();
      sound = car->addComponent<driving::VehicleSound>();
      sound->source = running;
      sound->topSpeed = 4.0f;
      sound->pitchAtRest = 0.5f;
      sound->pitchAtTop = 2.0f;
      sound->volumeAtRest = 0.5f;
      sound->volumeAtTop = 1.0f;
      sound->idle = idle;
      sound->squeal = squeal;
      sound->fullSqueal = 1.0f;
      sound->clicks = clicks;
      sound->clickClip = clack;
      sound->jointSpacing = 2.0f;
    });
    std::string err;
    LogCapture quiet;
    EXPECT_TRUE(e.scenes().loadSceneNow("L", err)) << err;
    follower->setEnabled(false);
  }
  void hold(float speed, double seconds) {
    follower->speed = speed;
    // The cast drops a part frame: 0.2 s is 12.8 frames and runs 12. Passing kDt runs exactly one
    // frame, which is how the tests below change the speed frame by frame.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) e.frame(kDt);
  }
};

TEST(VehicleSound, TheEngineNoteAndLevelFollowTheSpeed) {
  // Pitch and volume run in a straight line from rest to top speed. At 1.5 of 4 the share is
  // 0.375, so the pitch is 0.5 + 1.5 * 0.375 = 1.0625 and the volume 0.8 * 0.6875 = 0.55.
  const struct {
    float speed;  // held long enough for the acceleration to settle at 0
    float pitch, volume;
  } cases[] = {
      {1.5f, 0.5f + 1.5f * 1.5f / 4, 0.8f * (0.5f + 0.5f * 1.5f / 4)},
      {4.0f, 2.0f, 0.8f},
      {9.0f, 2.0f, 0.8f},  // above the top speed: held at the top
  };
  for (const auto& c : cases) {
    TrainSoundRig r;
    r.hold(c.speed, 3.0);
    ASSERT_TRUE(r.running->isPlaying()) << c.speed;
    EXPECT_NEAR(r.running->pitch, c.pitch, 0.01f) << c.speed;
    EXPECT_NEAR(r.running->volume, c.volume, 0.01f) << c.speed;
    EXPECT_FALSE(r.idle->isPlaying()) << "no idle rumble under way";
  }
}

TEST(VehicleSound, GatheringSpeedSoundsHarderThanCruising) {
  TrainSoundRig r;
  r.hold(2.0f, 3.0);
  // Taken after 3 s at a steady 2.0, half the top speed, where the straight line gives a volume of
  // 0.6 and a pitch of 1.25.
  const float cruising = r.running->volume, cruisingPitch = r.running->pitch;
  for (int i = 0; i < 30; ++i) r.hold(2.0f + 0.02f * static_cast<float>(i), kDt);  // 1.2 units/s^2
  EXPECT_GT(r.running->volume, cruising * 1.05f);
  EXPECT_GT(r.running->pitch, cruisingPitch);
}

TEST(VehicleSound, StandingItIdlesAndThePauseSilencesEverything) {
  TrainSoundRig r;
  r.hold(0.0f, 0.2);
  EXPECT_TRUE(r.idle->isPlaying());
  EXPECT_FALSE(r.running->isPlaying());
  EXPECT_FLOAT_EQ(r.idle->pitch, 0.5f) << "the rumble is the note at rest";
  r.hold(3.0f, 0.2);
  EXPECT_FALSE(r.idle->isPlaying()) << "the running sound takes over";
  // The pause comes while the speed is still 3, so silence here is due to the time scale and not
  // to a slow train.
  Time::setTimeScale(0.0f);
  r.hold(3.0f, 0.1);
  EXPECT_FALSE(r.running->isPlaying());
  EXPECT_FALSE(r.idle->isPlaying());
  Time::setTimeScale(1.0f);
  r.hold(3.0f, 0.1);
  EXPECT_TRUE(r.running->isPlaying()) << "and it comes back after the pause";
}

TEST(VehicleSound, TheSquealFollowsTheDeceleration) {
  TrainSoundRig r;
  r.hold(4.0f, 2.0);
  EXPECT_FALSE(r.squeal->isPlaying()) << "cruising: no squeal";
  // The last speed is 4 - 31 * 0.015 = 3.535, so the train is still near its top speed and the
  // squeal comes from slowing, not from a low speed.
  for (int i = 0; i < 32; ++i) r.hold(4.0f - 0.015f * static_cast<float>(i), kDt);  // 0.96 units/s^2
  ASSERT_TRUE(r.squeal->isPlaying());
  const float hard = r.squeal->volume;
  // The first 0.6 is the share of full squeal asked for and the second the source's own volume, so
  // the level must lie above 0.36 and no higher than 0.6.
  EXPECT_GT(hard, 0.6f * 0.6f) << "near full squeal at about fullSqueal";
  EXPECT_LE(hard, 0.6f);
  r.hold(3.5f, 2.0);
  EXPECT_FALSE(r.squeal->isPlaying()) << "gone once the train stops slowing";
  // The speed falls from 3.5 to 0.5 in a single frame, yet half a second later nothing may be left
  // of the squeal.
  r.hold(0.5f, 0.5);
  EXPECT_FALSE(r.squeal->isPlaying()) << "nor at a crawl";
}

TEST(VehicleSound, WheelsClickOncePerRailJoint) {
  const struct {
    float speed;
    double seconds;
    // Distance over spacing, rounded down: 4 * 2.25 = 9 units pass the joints at 2, 4, 6 and 8,
    // and 2 * 2.5 = 5 units pass two. Both runs end midway between joints, so a frame more or less
    // does not change the count. The last run covers 4 units and still expects none.
    int clicks;  // joints 2 units apart
  } cases[] = {{4.0f, 2.25, 4}, {2.0f, 2.5, 2}, {0.8f, 5.0, 0}};  // at a crawl the joints pass unheard
  for (const auto& c : cases) {
    TrainSoundRig r;
    LogCapture log;
    r.hold(c.speed, c.seconds);
    // Clicks last only 0.05 s and are over long before the run ends, so they are counted from the
    // log and not from the source's state.
    EXPECT_EQ(log.count("started on /Buss/Clicks"), c.clicks) << c.speed;
  }
}
