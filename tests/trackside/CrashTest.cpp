/*
 * Plays out collisions with a standing train, a road vehicle and water, and follows each to the
 * failure message and the end scene. CrashRig builds the level with the player's train and one
 * obstacle; a test then either drives the train into it through the physics step or hands a
 * Collision straight to the handler to control who touches and when. Results are read from the
 * scene objects, the log and the stored LevelEnd value. The ray sensor is tested in a small scene
 * of its own.
 */
#include <gtest/gtest.h>

#include "TracksideRig.h"
#include "driving/SliderController.h"
#include "driving/Train.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "trackside/Explosion.h"
#include "trackside/TrafficCollision.h"
#include "trackside/Traffic_RayCast.h"
#include "trackside/TrainCrash.h"

using namespace engine;

namespace {

constexpr double kDt = tracksiderig::kDt;

// Gives an object a box and a body without gravity, so that it stays at its height with no ground
// beneath it. The scale makes it 4 long in z, which sets where two objects meet.
void makeSolid(GameObject* o, bool kinematic) {
  o->addComponent<BoxCollider>()->center = {0, 0, 0};
  o->setLocalScale({2, 2, 4});
  auto* rb = o->addComponent<Rigidbody>();
  rb->isKinematic = kinematic;
  rb->useGravity = false;
}

// The player's train (two cars, lead "Buss") rolling along a straight towards whatever the
// test puts ahead of it at z = 40.
struct CrashRig {
  // Declared first and therefore destroyed last; the raw pointers below refer to objects in its
  // scenes.
  Engine e;
  tracksiderig::World w;
  fixtures::Train player;
  driving::SliderController* throttle = nullptr;
  Slider* slider = nullptr;
  // The obstacle pointers are filled in for the chosen Ahead value alone and stay null otherwise,
  // so a test may use just those of its own obstacle.
  GameObject* obstacleTrain = nullptr;
  trackside::TrainCrash* crash = nullptr;
  GameObject *camera = nullptr, *camCrash = nullptr, *explosion = nullptr;
  AudioSource* crashSource = nullptr;
  trackside::TrafficCollision* vehicleHit = nullptr;
  trackside::TrafficCollision* water = nullptr;
  AudioClip* crashClip = nullptr;

  enum class Ahead { StandingTrain, RoadVehicle, Water };

  // The store is prepared before the load and the objects are wired up inside the load callback,
  // so they are complete before the first frame is stepped.
  explicit CrashRig(Ahead ahead) {
    fixtures::registerEndScenes(e);
    Prefs::setInt("tutorial", 1);
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      tracksiderig::build(s, w);
      driving::WayPoints* path = fixtures::makePath(s, "Track", 40, 5.0f);
      player = fixtures::makeTrain(s, "Player", 2, 8.0f);
      player.cars[0]->gameObject().setName("Buss");
      for (std::size_t i = 0; i < player.cars.size(); ++i) {
        driving::WayPath* f = player.cars[i];
        // The lead car stands at z = 0 and the second one 6 behind it, both facing the obstacle.
        f->gameObject().setLocalPosition({0, 0, -6.0f * static_cast<float>(i)});
        f->path = path;
        // The target object and the node index must name the same way point; here both are number
        // 1.
        f->objectToMoveTowards = path->gameObject().child(1);
        f->currentNodeIndex = 1;
        makeSolid(&f->gameObject(), true);
      }
      GameObject* t = s.createObject("Throttle");
      slider = t->addComponent<Slider>();
      GameObject* sc = s.createObject("SliderController");
      throttle = sc->addComponent<driving::SliderController>();
      throttle->SliderObject = slider;
      throttle->AllTrain = {player.record};
      crashClip = fixtures::makeClip(s, "Crash", 1.5f);
      if (ahead == Ahead::StandingTrain) buildStandingTrain(s);
      if (ahead == Ahead::RoadVehicle) {
        GameObject* v = s.createObject("Bus");
        v->setPosition({0, 0, 40});
        makeSolid(v, true);
        // A looping clip, so that finding the animation stopped after a touch can only come from
        // the touch and not from the clip running out.
        v->addComponent<Animation>()->clips = {tracksiderig::clip("Drive", 1.0f)};
        v->getComponent<Animation>()->loop = true;
        v->getComponent<Animation>()->play("Drive");
        vehicleHit = v->addComponent<trackside::TrafficCollision>();
        vehicleHit->crashSound = crashClip;
      }
      if (ahead == Ahead::Water) {
        GameObject* v = s.createObject("waterPlane");
        v->setPosition({0, 0, 40});
        // The water has a collider but no body of its own; the cars bring the Rigidbody to the
        // contact.
        v->addComponent<BoxCollider>();
        v->setLocalScale({20, 1, 4});
        water = v->addComponent<trackside::TrafficCollision>();
        water->crashSound = crashClip;
      }
    });
  }

  // Builds two wagons under one parent, with the crash handler and its sound on the front wagon.
  // The cameras and the explosion start inactive, so their later state shows what the crash
  // switched on.
  void buildStandingTrain(Scene& s) {
    obstacleTrain = s.createObject("StandingTrain");
    for (int i = 0; i < 2; ++i) {
      GameObject* car = s.createObject("Wagon" + std::to_string(i), obstacleTrain);
      // The centre at 42 less half the length of 4 puts the near face at z = 40; the next wagon
      // follows 5 further on.
      car->setPosition({0, 0, 42.0f + 5.0f * i});
      car->addComponent<driving::WayPath>();
      // Not kinematic, unlike the player's cars, so that the crash has something to freeze.
      makeSolid(car, false);
    }
    GameObject* front = obstacleTrain->child(0);
    crash = front->addComponent<trackside::TrainCrash>();
    crashSource = front->addComponent<AudioSource>();
    crashSource->clip = crashClip;
    camera = s.createObject("CrashCamera");
    camera->setActive(false);
    camCrash = s.createObject("CrashCameraAbove");
    camCrash->setActive(false);
    explosion = s.createObject("Explosion");
    explosion->setActive(false);
    explosion->addComponent<trackside::Explosion>();
    for (int i = 0; i < 3; ++i) {
      GameObject* f = s.createObject("Flame" + std::to_string(i), explosion);
      f->setLocalPosition({i - 1.0f, i == 1 ? 0.0f : 0.5f, 0});
      f->addComponent<MeshRenderer>()->mesh = "sphere";
    }
    crash->Camera = camera;
    crash->CamVCarCrash = camCrash;
    crash->explosion = explosion;
    crash->isTrain = true;
  }

  void frames(int n) { fixtures::step(e, n, kDt); }
  // Rounds to the nearest frame, so a product that lands just under a whole number does not lose
  // one.
  void seconds(double s) { frames(static_cast<int>(s * tracksiderig::kPerSecond + 0.5)); }
  // Collects the live explosions. The inactive template is left out, and since the flames carry no
  // Explosion component, one fire counts once however many flames it has.
  std::vector<GameObject*> explosions() {
    std::vector<GameObject*> out;
    e.scenes().forEachObject([&](GameObject& o) {
      if (&o != explosion && o.getComponent<trackside::Explosion>() && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
  }
  std::string scene() { return fixtures::activeSceneName(e); }
  // Full throttle until `done` holds (at most 10 s).
  template <class F> int driveUntil(F done) {
    slider->setValue(1.0f);
    for (int i = 0; i < 500; ++i) {
      frames(1);
      if (done()) return i;
    }
    // Records the failure without leaving the test, so the assertions after the call still run and
    // may fail as well.
    ADD_FAILURE() << "never happened";
    return -1;
  }
};

}  // namespace

// The whole course of a crash, reached by real driving: the state right after contact first, then
// the timed steps up to the end scene.
TEST(TrainCrash, RunningIntoAStandingTrainEndsTheLevelFourSecondsLater) {
  CrashRig r(CrashRig::Ahead::StandingTrain);
  r.driveUntil([&] { return !r.explosions().empty(); });
  // Throttle dead, both trains stopped, the obstacle frozen.
  EXPECT_FALSE(r.throttle->gameObject().activeSelf());
  EXPECT_FALSE(r.slider->enabled());
  EXPECT_FLOAT_EQ(r.throttle->SliderValue, 0.0f);
  for (driving::WayPath* f : driving::train::followers(r.player.root)) EXPECT_FLOAT_EQ(f->speed, 0.0f);
  for (GameObject* car : r.obstacleTrain->children()) {
    EXPECT_FLOAT_EQ(car->getComponent<driving::WayPath>()->speed, 0.0f);
    EXPECT_TRUE(car->getComponent<Rigidbody>()->isKinematic);
  }
  // One explosion at the contact, between the lead car's nose and the obstacle.
  auto fire = r.explosions();
  ASSERT_EQ(fire.size(), 1u);
  // The obstacle's near face is at 40, so this window allows 2 to either side of the expected
  // contact.
  EXPECT_GT(fire[0]->position().z, 38.0f);
  EXPECT_LT(fire[0]->position().z, 42.0f);
  // Crash cameras instead of the train's views; the obstacle's sound.
  for (GameObject* v : r.player.views) EXPECT_FALSE(v->activeSelf());
  EXPECT_TRUE(r.camera->activeSelf());
  EXPECT_TRUE(r.camCrash->activeSelf());
  EXPECT_EQ(r.camCrash->position(), r.obstacleTrain->child(0)->position() + Vec3(0, 3, 0));
  EXPECT_TRUE(r.crashSource->isPlaying());
  // The fire burns: it grows from its first frame.
  r.frames(5);
  EXPECT_GT(r.explosions()[0]->child(0)->localScale().x, 0.01f);
  r.seconds(2.0);
  EXPECT_TRUE(r.w.flow.fail->activeSelf());
  EXPECT_EQ(r.w.flow.failText->text, "Accident Occured...!!");
  EXPECT_EQ(r.scene(), "GamePlay");
  // At 50 frames a second, 5 frames, 2.0 s and 1.8 s make 3.9 s since the explosion, and the next
  // 0.2 s makes 4.1 s: the two checks bracket the four-second delay.
  r.seconds(1.8);
  EXPECT_EQ(r.scene(), "GamePlay");
  r.seconds(0.2);
  EXPECT_EQ(r.scene(), "LevelEnd");
  EXPECT_EQ(Prefs::getString("LevelEnd"), "GameOver");
}

// A second car arriving while the result is already pending adds its own fire but must not start a
// second ending.
TEST(TrainCrash, TwoCarsOnOneObstacleGiveTwoExplosionsAndOneResult) {
  CrashRig r(CrashRig::Ahead::StandingTrain);
  // Lets the components run their first frame before a handler is called by hand.
  r.frames(1);
  // Requires the second car to have a collider, as it would need one to touch the obstacle at all.
  GameObject* second = r.player.cars[1]->gameObject().getComponent<BoxCollider>() ? &r.player.cars[1]->gameObject() : nullptr;
  ASSERT_NE(second, nullptr);
  Collision hit;
  hit.gameObject = &r.player.cars[0]->gameObject();
  hit.contacts.push_back({{0, 0, 40}, {0, 0, 1}});
  r.crash->onCollisionEnter(hit);
  r.frames(10);
  hit.gameObject = second;
  r.crash->onCollisionEnter(hit);
  r.frames(1);
  EXPECT_EQ(r.explosions().size(), 2u);
  // Counted from the second touch, so the four seconds since the first one are over with 10 frames
  // and more to spare.
  r.seconds(4.0);
  EXPECT_EQ(r.scene(), "LevelEnd");
  // Another second of frames gives a leftover result the chance to change the scene again.
  fixtures::step(r.e, 50, kDt);
  EXPECT_EQ(r.scene(), "LevelEnd");
}

// The tag must match exactly: other case or an added digit is refused.
TEST(TrainCrash, OnlyTheTrainsCarsSetItOff) {
  CrashRig r(CrashRig::Ahead::StandingTrain);
  r.frames(1);
  for (const char* tag : {"Untagged", "Car", "car2", "Player"}) {
    GameObject* other = r.e.scenes().createObject("Other");
    other->setTag(tag);
    Collision hit;
    hit.gameObject = other;
    // A proper contact is supplied, so a missing contact point cannot be the reason that nothing
    // happens.
    hit.contacts.push_back({{0, 0, 40}, {0, 1, 0}});
    r.crash->onCollisionEnter(hit);
  }
  r.frames(1);
  EXPECT_TRUE(r.explosions().empty());
  EXPECT_TRUE(r.throttle->gameObject().activeSelf());
}

// The logged messages repeat with each touch, while the vibration and the sound are held back by
// the gate.
TEST(TrafficCollision, TwoTouchesWithinFourSecondsVibrateAndSoundOnce) {
  CrashRig r(CrashRig::Ahead::RoadVehicle);
  r.frames(1);
  LogCapture log;
  // The sound plays on the train's lead car, not on the vehicle that was hit.
  AudioSource* buss = r.player.cars[0]->gameObject().getComponent<AudioSource>();
  Collision hit;
  hit.gameObject = &r.player.cars[0]->gameObject();
  r.vehicleHit->onCollisionEnter(hit);
  EXPECT_FALSE(r.vehicleHit->getComponent<Animation>()->isPlaying());
  EXPECT_EQ(buss->oneShotsPlaying(), 1);
  r.seconds(1.6);  // the clip (1.5 s) has ended; the failure (2 s) is not due yet
  r.vehicleHit->onCollisionEnter(hit);
  EXPECT_EQ(log.count("vibrate"), 1);
  EXPECT_EQ(log.count("TrafficBuss"), 4);  // twice per touch
  EXPECT_EQ(buss->oneShotsPlaying(), 0);   // no second sound began
  EXPECT_FALSE(r.vehicleHit->armed());
  EXPECT_TRUE(r.w.flow.fail->activeSelf());
  // 1.6 s and 0.5 s make 2.1 s since the first touch, just past the 2 s failure delay.
  r.seconds(0.5);
  EXPECT_EQ(r.scene(), "LevelEnd");  // one result scene for both messages
}

// The 4 s gate counts from the touch that rang: a touch inside it only logs, one after it
// vibrates and sounds again. The failure is kept out of the way (no "GameController" to tell)
// so that the scene outlives the gate.
TEST(TrafficCollision, VibrationAndSoundReArmFourSecondsAfterTheTouchThatRang) {
  CrashRig r(CrashRig::Ahead::RoadVehicle);
  r.frames(1);
  GameObject* gc = r.e.scenes().find("GameController");
  ASSERT_NE(gc, nullptr);
  gc->setName("GameControllerAway");
  LogCapture log;
  AudioSource* buss = r.player.cars[0]->gameObject().getComponent<AudioSource>();
  Collision hit;
  hit.gameObject = &r.player.cars[0]->gameObject();
  // The two counts are running totals, since one log capture lasts through the whole loop; sounds
  // and armedAfter describe the moment after the touch.
  struct Touch {
    double after;  // [s] since the previous touch
    int vibrations, messages;
    bool sounds, armedAfter;
  };
  const Touch touches[] = {
      {0.0, 1, 2, true, false},   // the first touch rings
      {1.6, 1, 4, false, false},  // inside the gate (the 1.5 s clip is over): messages only
      {2.0, 1, 6, false, false},  // 3.6 s after the first: still inside
      {0.5, 2, 8, true, false},   // 4.1 s after the first: rings again, and closes the gate again
      {4.1, 3, 10, true, false},
  };
  for (const Touch& t : touches) {
    SCOPED_TRACE("touch after " + std::to_string(t.after) + " s");
    r.seconds(t.after);
    r.vehicleHit->onCollisionEnter(hit);
    EXPECT_EQ(log.count("vibrate"), t.vibrations);
    EXPECT_EQ(log.count("TrafficBuss"), t.messages);
    EXPECT_EQ(buss->oneShotsPlaying(), t.sounds ? 1 : 0);
    EXPECT_EQ(r.vehicleHit->armed(), t.armedAfter);
  }
  // More than eight seconds have passed since the first touch, which confirms that the renamed
  // controller kept the failure away.
  EXPECT_EQ(r.scene(), "GamePlay");
}

TEST(TrafficCollision, TheTrainDrivingIntoTheWaterFailsTheLevel) {
  CrashRig r(CrashRig::Ahead::Water);
  LogCapture log;
  r.driveUntil([&] { return log.contains("water Collision"); });
  EXPECT_EQ(log.count("vibrate"), 1);
  EXPECT_TRUE(r.w.flow.fail->activeSelf());
  // Slightly more than the 2 s delay, counted from the frame in which the contact was logged.
  r.seconds(2.05);
  EXPECT_EQ(r.scene(), "LevelEnd");
  EXPECT_EQ(Prefs::getString("LevelEnd"), "GameOver");
}

// The second car has the same components but keeps its own name. Its touch must leave no log line
// and no failure panel.
TEST(TrafficCollision, OnlyTheLeadCarNamedBussCounts) {
  CrashRig r(CrashRig::Ahead::RoadVehicle);
  r.frames(1);
  LogCapture log;
  Collision hit;
  hit.gameObject = &r.player.cars[1]->gameObject();
  r.vehicleHit->onCollisionEnter(hit);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(r.w.flow.fail->activeSelf());
}

// Takes the tag and the distance away separately, so each is shown to matter by itself.
TEST(Traffic_RayCast, LogsWhileACarIsInTheWay) {
  Engine e;
  trackside::Traffic_RayCast* ray = nullptr;
  GameObject* car = nullptr;
  fixtures::load(e, "T", [&](Scene& s) {
    GameObject* v = s.createObject("Sensor");
    v->setEulerAngles({0, 90, 0});  // facing +X
    ray = v->addComponent<trackside::Traffic_RayCast>();
    ray->tag = "car";
    car = s.createObject("Car");
    car->setTag("car");
    car->setPosition({5, 0, 0});
    car->addComponent<BoxCollider>();
    car->addComponent<Rigidbody>()->isKinematic = true;
  });
  LogCapture log;
  fixtures::step(e, 3, kDt);
  EXPECT_GE(log.count("Close to enemy"), 2);
  EXPECT_TRUE(ray->CheckForHit());
  // No frame is stepped here: the tag is read afresh by each check.
  car->setTag("Untagged");
  EXPECT_FALSE(ray->CheckForHit());
  // The tag is restored first, so that distance alone explains the last miss: a car at 5 is seen,
  // one at 12 is out of reach.
  car->setTag("car");
  car->setPosition({12, 0, 0});
  // Steps once after the move, so that the ray is cast against the car's new place.
  fixtures::step(e, 1, kDt);
  EXPECT_FALSE(ray->CheckForHit());
}
