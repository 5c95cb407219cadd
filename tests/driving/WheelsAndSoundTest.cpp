/*
 * Steps small scenes built in code through whole engine frames and checks how wheels turn and when
 * a vehicle's running sound plays. The scene builders hand out pointers to the objects they
 * create, so those pointers are valid only once the scene has loaded. A test then sets an input,
 * such as the reference wheel's angles or the follower's speed, runs frames and reads the result.
 * Where speed is the input the follower is disabled, so the value written by hand is what the
 * wheel or sound component reads. Missing references are checked by counting log lines over
 * several frames.
 */
#include <gtest/gtest.h>

#include "driving/RotationForWheel.h"
#include "driving/VehicleSound.h"
#include "driving/WayPath.h"
#include "driving/WheelSpin.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// A power of two, so frame times add up without rounding: 64 frames make exactly one second.
constexpr double kDt = 1.0 / 64;

// Reads the angles through wheelAngles, which has to give 120 or 250 about x as such and not as an
// equivalent set of folded angles.
void expectAngles(const GameObject& o, Vec3 want) {
  const Vec3 got = driving::RotationForWheel::wheelAngles(o);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << o.name() << " axis " << i;
}

// The builder captures this and fills the members while the constructor loads the scene, so a rig
// must stay where it was built.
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
  // Plain wheels take only the x angle and steered wheels take all three: (30, 10, 5) becomes (30,
  // 0, 0) on the first kind and stays (30, 10, 5) on the second.
  const Case cases[] = {
      {{30, 10, 5}, {30, 0, 0}, {30, 10, 5}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      // A wheel turned past a quarter keeps turning; it does not swing back.
      {{120, 0, 0}, {120, 0, 0}, {120, 0, 0}},
      {{250, 0, 0}, {250, 0, 0}, {250, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reference x " << c.reference.x);
    // A new rig for each case keeps angles left by the previous case from passing the check.
    WheelRig r;
    r.reference->setLocalEulerAngles(c.reference);
    r.e.frame(kDt);
    for (GameObject* w : r.plain) expectAngles(*w, c.plain);
    for (GameObject* w : r.steered) expectAngles(*w, c.steered);
  }
}

TEST(RotationForWheel, MissingEntriesAreReportedOnceAndSkipped) {
  WheelRig r;
  // The gap goes in front, which gives it index 0 in the message and moves the real wheels to 1
  // and 2. Both then come after the gap, so plain[1] turns only if the loop carries on past it.
  r.copier->wheeelarray.insert(r.copier->wheeelarray.begin(), nullptr);
  r.reference->setLocalEulerAngles(Vec3(45, 0, 0));
  LogCapture log;
  for (int i = 0; i < 3; ++i) r.e.frame(kDt);
  EXPECT_EQ(log.count("RotationForWheel.wheeelarray[0]: is missing"), 1);
  expectAngles(*r.plain[1], Vec3(45, 0, 0));
  // Cleared after frames have already run, so the reference has to be checked in each frame and
  // not just at the start.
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
  // A rolling wheel turns by speed / radius: (0.5 * pi / 4) / 0.5 is pi / 4 radians, or 45
  // degrees, per second. The 64 frames below last one second.
  follower->speed = 0.5f * 3.14159265f / 4.0f;  // an eighth of a turn per second
  for (int i = 0; i < 64; ++i) e.frame(kDt);
  expectAngles(*wheel, Vec3(45, 0, 0));
  // At time scale 0 another 64 frames must add nothing. The scale is global to Time, so it is set
  // back to 1 before the test ends.
  Time::setTimeScale(0.0f);
  for (int i = 0; i < 64; ++i) e.frame(kDt);
  expectAngles(*wheel, Vec3(45, 0, 0));
  Time::setTimeScale(1.0f);
}

// VehicleSound gets no source of its own here, so it has to use the AudioSource on the same
// object.
struct SoundRig {
  Engine e;
  driving::WayPath* follower = nullptr;
  AudioSource* source = nullptr;
  SoundRig() {
    e.scenes().registerScene("V", [this](Scene& s) {
      GameObject* car = s.createObject("Car");
      follower = car->addComponent<driving::WayPath>();
      auto* clip = s.createObject("Clip")->addComponent<AudioClip>();
      clip->length = 1.0f;
      source = car->addComponent<AudioSource>();
      source->clip = clip;
      // A looping clip does not end by itself, so a silent source means that it was stopped.
      source->loop = true;
      car->addComponent<driving::VehicleSound>();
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
  // The frame that starts the clip adds no time, so 16 further frames give 0.25 s. A restart in
  // each frame would hold the time near 0.
  EXPECT_NEAR(r.source->time(), 16 * kDt, 1e-4) << "started once, never restarted while it plays";
  // Exactly 1.0 is on the silent side when slowing down too; there is no separate lower threshold.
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
    // Far longer than the single frame run after it starts, so the crash cannot have ended by
    // itself when it is counted.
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
  own->playOneShot(crash);
  follower->speed = 0.0f;
  e.frame(kDt);
  EXPECT_FALSE(running->isPlaying());
  EXPECT_EQ(own->oneShotsPlaying(), 1) << "the crash plays on";
}

TEST(VehicleSound, WithoutAnAudioSourceItSaysSoOnce) {
  Engine e;
  e.scenes().registerScene("N", [](Scene& s) {
    GameObject* car = s.createObject("Car");
    car->addComponent<driving::WayPath>()->setEnabled(false);
    car->addComponent<driving::VehicleSound>();
  });
  std::string err;
  // Created before the load, so a report made while loading would be counted as well.
  LogCapture log;
  ASSERT_TRUE(e.scenes().loadSceneNow("N", err)) << err;
  for (int i = 0; i < 3; ++i) e.frame(kDt);
  EXPECT_EQ(log.count("VehicleSound.AudioSource: is not on this object"), 1);
}

}  // namespace
