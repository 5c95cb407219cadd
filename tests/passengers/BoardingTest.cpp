// The door operations of the level setup, the animated train copies, the drop-off points and
// the station cut-scenes, on small scenes built in code.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "stations/AnimationController.h"
#include "passengers/ClipMotion.h"
#include "passengers/DropObjective.h"
#include "passengers/IsLastDrop.h"
#include "level/LevelObjectivesManager.h"
#include "stations/TrainAnimManager.h"

using namespace engine;

namespace {

// Builds a small level for a test, drives it at 60 frames a second and checks what can be
// observed: active flags, strip text, playing clips, cameras and the loaded scene. DoorRig,
// DropRig and CutRig hold their own engine and raw pointers to the objects in it. In the last two
// the object under test stays off until its fields are filled; switching it on and running a frame
// starts its delays. Timed expectations are counted in steps from there.
constexpr double kDt = 1.0 / 60;

// The level setup with one train, its animated copy (two sliding doors), the station camera
// and the open-door button.
struct DoorRig {
  Engine e;
  level::LevelObjectivesManager* lom = nullptr;
  GameObject *train = nullptr, *copy = nullptr, *otherCopy = nullptr, *camera = nullptr, *button = nullptr;
  stations::TrainAnimManager* anim = nullptr;
  std::vector<GameObject*> doors;
  AudioSource* source = nullptr;

  // With managerKnown false the copy's levels_manager stays unset, so the copy has to run a frame
  // of its own before it can reach the level setup.
  explicit DoorRig(bool managerKnown = true) {
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      GameObject* root = s.createObject("LevelManager");
      lom = root->addComponent<level::LevelObjectivesManager>();
      source = root->addComponent<AudioSource>();
      lom->door_Sound = fixtures::makeClip(s, "Door", 1.5f);
      train = s.createObject("Red Commuter");
      lom->ActiveBusss = train;
      camera = s.createObject("StationCamera");
      camera->setActive(false);
      lom->Train_Anim_Cam = camera;
      button = s.createObject("OpenDoors");
      button->setActive(false);
      lom->open_door_Btn = button;
      // An unrelated copy comes first in the pickup list and the one named like the train second,
      // so taking the first entry blindly would show the wrong train.
      otherCopy = s.createObject("Night Express");
      otherCopy->setActive(false);
      copy = s.createObject("Red Commuter");
      copy->setActive(false);
      anim = copy->addComponent<stations::TrainAnimManager>();
      if (managerKnown) anim->levels_manager = lom;
      for (int i = 0; i < 2; ++i) {
        GameObject* d = s.createObject("Door" + std::to_string(i), copy);
        d->setLocalPosition({1.4f, 1.0f, 3.0f * static_cast<float>(i)});
        auto* a = d->addComponent<Animation>();
        a->clips = {AnimClip{"Open", 1.0f}};
        a->clip = "Open";
        auto* m = d->addComponent<passengers::ClipMotion>();
        m->clip = "Open";
        m->offset = {0.0f, 0.0f, 1.3f};
        anim->door_anims.push_back(a);
        doors.push_back(d);
      }
      lom->Pick_Anim_Trains = {otherCopy, copy};
      lom->Drop_Anim_Trains = {copy};
    });
    Prefs::setInt("SelectedCArs", 0);
  }
};

TEST(DoorOperations, AnotherValueOnlySwitchesTheStationCamera) {
  DoorRig r;
  r.e.frame(kDt);
  LogCapture log;
  r.lom->Enable_Anim_Train("arrival", true);
  EXPECT_TRUE(r.camera->activeSelf());
  EXPECT_FALSE(r.copy->activeSelf());
  EXPECT_EQ(r.lom->activeTrainAnimManager(), nullptr);
  EXPECT_FALSE(log.contains("Anim Pickup"));
  r.lom->Enable_Anim_Train("arrival", false);
  EXPECT_FALSE(r.camera->activeSelf());
}

TEST(DoorOperations, PickupShowsTheMatchingCopyAndItsButton) {
  DoorRig r;
  r.e.frame(kDt);
  LogCapture log;
  r.lom->Enable_Anim_Train("pickup", true);
  EXPECT_EQ(log.count("Anim Pickup"), 1);
  EXPECT_TRUE(r.copy->activeSelf());
  EXPECT_FALSE(r.otherCopy->activeSelf()) << "copies of other trains stay off";
  EXPECT_EQ(r.lom->activeTrainAnimManager(), r.anim);
  EXPECT_TRUE(r.button->activeSelf());
  EXPECT_TRUE(log.contains("Manage_open_door_Btn_ClickOnEnable"));
  // "Drop" does the same over its own list, without the log line.
  r.lom->Enable_Anim_Train("pickup", false);
  // Without clearing, the line logged by the pickup above would still be found and the check below
  // could not tell the two lists apart.
  log.clear();
  r.lom->Enable_Anim_Train("Drop", true);
  EXPECT_TRUE(r.copy->activeSelf());
  EXPECT_FALSE(log.contains("Anim Pickup"));
}

TEST(DoorOperations, WithoutAKnownManagerTheFirstEnablingOffersNoButton) {
  DoorRig r(false);
  r.e.frame(kDt);
  r.lom->Enable_Anim_Train("pickup", true);
  EXPECT_FALSE(r.button->activeSelf());
  r.e.frame(kDt);  // the copy's first frame finds the manager
  r.lom->Enable_Anim_Train("pickup", false);
  r.lom->Enable_Anim_Train("pickup", true);
  EXPECT_TRUE(r.button->activeSelf());
}

TEST(DoorOperations, DoorsBeforeAnyCopyPlayTheSoundOnlyAfterAThirdOfASecond) {
  DoorRig r;
  r.e.frame(kDt);
  // No copy has been enabled yet, so there are no door clips to play; the status flag is set at
  // once and the sound follows on its own.
  r.lom->Opend_Train_Doors();
  EXPECT_TRUE(r.lom->door_open_status);
  for (int i = 0; i < 17; ++i) r.e.frame(kDt);  // 0.283 s
  EXPECT_EQ(r.source->oneShotsPlaying(), 0);
  // Two more steps bring the total to 19, about 0.317 s, so the sound has to begin after the 17th
  // frame and by the 19th.
  fixtures::step(r.e, 2);
  EXPECT_EQ(r.source->oneShotsPlaying(), 1);
  for (GameObject* d : r.doors) EXPECT_FALSE(d->getComponent<Animation>()->isPlaying());
}

TEST(DoorOperations, DoorsOpenThenGoBackToWhereTheyWereRecorded) {
  DoorRig r;
  r.e.frame(kDt);
  r.lom->Enable_Anim_Train("pickup", true);
  // Taken after enabling, which records the doors' places, and before opening, so this is the
  // place the door must return to.
  const Vec3 closed = r.doors[1]->position();
  r.lom->Opend_Train_Doors();
  EXPECT_TRUE(r.doors[0]->getComponent<Animation>()->isPlaying("Open"));
  // 90 steps are 1.5 s, longer than the 1 s clip, so the door is measured after its slide and not
  // during it.
  fixtures::step(r.e, 90);
  EXPECT_NEAR(glm::distance(r.doors[1]->position(), closed), 1.3f, 1e-3f) << "slid open and stays open";
  r.lom->Enable_Anim_Train("pickup", false);
  EXPECT_NEAR(glm::distance(r.doors[1]->position(), closed), 0.0f, 1e-4f);
  // Moved while off: the next enabling records the new place, and closing returns there.
  r.doors[1]->setPosition(closed + Vec3(0.0f, 0.0f, -2.0f));
  r.lom->Enable_Anim_Train("pickup", true);
  EXPECT_NEAR(glm::distance(r.anim->recordedDoors()[1], closed + Vec3(0.0f, 0.0f, -2.0f)), 0.0f, 1e-4f);
}

// A drop-off object with three passengers, the "ObjectiveStrip" and the main canvas.
struct DropRig {
  Engine e;
  GameObject *drop = nullptr, *canvas = nullptr, *strip = nullptr;
  Text* stripText = nullptr;
  std::vector<GameObject*> figures, targets;

  // Puts component C on a drop-off object called name and returns it, so that the test can fill in
  // a table before activate(). The level is stored before loading, so it is in place when C first
  // runs. The drop-off stays off meanwhile, or C could start with its fields still empty.
  template <class C> C* build(const std::string& name, int level) {
    Prefs::setInt("Level", level);
    fixtures::registerEndScenes(e);
    C* comp = nullptr;
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      canvas = s.createObject("MainCanvas");
      strip = s.createObject("ObjectiveStrip");
      auto* a = strip->addComponent<Animation>();
      a->clips = {AnimClip{"Show", 3.0f}};
      stripText = s.createObject("Text", strip)->addComponent<Text>();
      for (int i = 0; i < 7; ++i) {
        targets.push_back(s.createObject("Target" + std::to_string(i)));
        targets.back()->setActive(false);
      }
      drop = s.createObject(name);
      drop->setActive(false);
      for (int i = 0; i < 3; ++i) {
        // The component is given no list of passengers; being children of the drop-off object is
        // what ties them to it.
        GameObject* f = s.createObject("Passenger" + std::to_string(i), drop);
        auto* w = f->addComponent<Animation>();
        w->clips = {AnimClip{"Move_Walk225", 5.0f}};
        figures.push_back(f);
      }
      comp = drop->addComponent<C>();
      comp->MainCanvas = canvas;
    });
    return comp;
  }
  // The frame run here comes before the steps a test counts, so a delay can end one step earlier
  // than its count suggests.
  void activate() {
    drop->setActive(true);
    e.frame(kDt);  // its first frame
  }
  bool anyFigureShown() const {
    for (GameObject* f : figures)
      if (f->activeSelf()) return true;
    return false;
  }
};

// Whatever nexttarget holds, an empty list included.
TEST(DropOff, LevelsTwoAndThreeShowMissionCompletedAtFourSecondsAndLoadTheResultAtTen) {
  // Both levels run with and without a table, since the ending must follow from the level number
  // and not from the table's contents.
  for (const auto& [level, withTable] : {std::pair{2, true}, std::pair{3, true}, std::pair{2, false}, std::pair{3, false}}) {
    SCOPED_TRACE("level " + std::to_string(level) + (withTable ? ", with a table" : ", with an empty table"));
    DropRig r;
    auto* d = r.build<passengers::DropObjective>("Drop", level);
    if (withTable) d->nexttarget = r.targets;
    LogCapture log;
    r.activate();
    EXPECT_FALSE(log.contains("Nothing"));
    EXPECT_TRUE(r.figures[0]->getComponent<Animation>()->isPlaying("Move_Walk225"));
    EXPECT_FALSE(r.canvas->activeSelf());
    // 237 steps are 3.95 s, just short of the message; the next 4 make 241, about 4.02 s, and the
    // text must be there.
    fixtures::step(r.e, 60 * 4 - 3);
    EXPECT_EQ(r.stripText->text, "");
    fixtures::step(r.e, 4);
    EXPECT_EQ(r.stripText->text, "            Mission Completed");
    EXPECT_TRUE(r.strip->getComponent<Animation>()->isPlaying());
    for (GameObject* t : r.targets) EXPECT_FALSE(t->activeSelf()) << "the level ends here, nothing is activated";
    // 356 further steps reach 597, or 9.95 s, with the level still loaded; 4 more make 601, about
    // 10.02 s, and the result scene has replaced it.
    fixtures::step(r.e, 60 * 6 - 4);
    EXPECT_EQ(fixtures::activeSceneName(r.e), "GamePlay");
    fixtures::step(r.e, 4);
    EXPECT_EQ(fixtures::activeSceneName(r.e), "LevelEnd") << "level " << level;
  }
}

TEST(DropOff, LevelTableActivatesTheLevelsEntry) {
  struct Case {
    int level;
    int entry;  // -1: nothing
  };
  // The entry is the level minus 4: level 4 takes entry 0, 7 takes 3 and 10 takes 6, the last of
  // the seven. Levels 1, 11 and 17 fall outside and take none.
  for (Case c : {Case{4, 0}, Case{7, 3}, Case{10, 6}, Case{1, -1}, Case{11, -1}, Case{17, -1}}) {
    DropRig r;
    auto* d = r.build<passengers::DropObjective>("Drop", c.level);
    d->nexttarget = r.targets;
    r.activate();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(r.targets[static_cast<std::size_t>(i)]->activeSelf(), i == c.entry) << c.level;
    EXPECT_FALSE(r.canvas->activeSelf());
    EXPECT_TRUE(r.anyFigureShown());
    fixtures::step(r.e, 60 * 5 + 2);
    EXPECT_FALSE(r.anyFigureShown()) << "the passengers are gone 5 s later";
    EXPECT_TRUE(r.drop->activeSelf()) << "the drop-off itself stays";
    fixtures::step(r.e, 60 * 6);
    EXPECT_FALSE(r.canvas->activeSelf()) << "nothing shows the canvas again";
    EXPECT_EQ(fixtures::activeSceneName(r.e), "GamePlay");
  }
}

// Covers two ways of having no entry: a table too short for the level, which must not be read past
// its end, and an empty one, which is also reported in the log.
TEST(DropOff, ShortTableOrNoTableActivatesNothing) {
  DropRig r;
  auto* d = r.build<passengers::DropObjective>("Drop", 9);
  d->nexttarget = {r.targets[0], r.targets[1]};  // level 9 needs entry 5
  LogCapture log;
  r.activate();
  for (GameObject* t : r.targets) EXPECT_FALSE(t->activeSelf());
  DropRig empty;
  empty.build<passengers::DropObjective>("Drop", 4);
  LogCapture log2;
  empty.activate();
  EXPECT_TRUE(log2.contains("Nothing"));
  for (GameObject* t : empty.targets) EXPECT_FALSE(t->activeSelf());
  fixtures::step(empty.e, 60 * 11);
  EXPECT_EQ(fixtures::activeSceneName(empty.e), "GamePlay") << "no table: level 4 does not end here";
}

TEST(DropOff, AnObjectNotNamedDropDoesNothing) {
  DropRig a;
  // A name that merely begins with "Drop" is not accepted. If it were, level 7 would activate
  // entry 3 and hide the canvas.
  auto* d = a.build<passengers::DropObjective>("DropOff", 7);
  d->nexttarget = a.targets;
  a.activate();
  EXPECT_TRUE(a.canvas->activeSelf());
  EXPECT_FALSE(a.targets[3]->activeSelf());
  fixtures::step(a.e, 60 * 6);
  EXPECT_TRUE(a.anyFigureShown());

  DropRig b;
  b.build<passengers::IsLastDrop>("Arrivals", 5);
  LogCapture log;
  b.activate();
  EXPECT_TRUE(log.contains("Completed"));
  EXPECT_TRUE(b.canvas->activeSelf());
  fixtures::step(b.e, 60 * 11);
  EXPECT_EQ(fixtures::activeSceneName(b.e), "GamePlay");
}

TEST(DropOff, LastDropEndsTheLevel) {
  DropRig r;
  r.build<passengers::IsLastDrop>("Drop", 15);
  LogCapture log;
  r.activate();
  EXPECT_TRUE(log.contains("Completed"));
  EXPECT_FALSE(r.canvas->activeSelf());
  fixtures::step(r.e, 60 * 4 + 2);
  EXPECT_EQ(r.stripText->text, "            Mission Completed");
  fixtures::step(r.e, 60 * 6);
  EXPECT_EQ(fixtures::activeSceneName(r.e), "LevelEnd");
}

TEST(DropOff, LastDropWithoutPassengersNeverEnds) {
  DropRig r;
  r.build<passengers::IsLastDrop>("Drop", 15);
  // Detached before activation, so the drop-off has no children when it starts. The ending depends
  // on having some, although name and level are those of the test above.
  for (GameObject* f : r.figures) f->setParent(nullptr);
  r.activate();
  fixtures::step(r.e, 60 * 11);
  EXPECT_EQ(fixtures::activeSceneName(r.e), "GamePlay");
}

// A cut-scene with the gameplay controller of the flow fixture.
struct CutRig {
  Engine e;
  fixtures::FlowWorld f;
  GameObject *scene = nullptr, *busCam = nullptr, *mapCam = nullptr;
  // Loads the flow fixture with the cut-scene switched off, then starts it. The tag picks the
  // kind: "Pick" hands control back to the player, "Untagged" ends the level.
  void build(const std::string& tag) {
    fixtures::registerEndScenes(e);
    Prefs::setInt("tutorial", 1);
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      fixtures::buildFlow(s, f);
      busCam = s.createObject("MainCamera");
      busCam->addComponent<Camera>();
      mapCam = s.createObject("MapCamera");
      mapCam->addComponent<Camera>();
      // Only the canvas and the bus camera are handed to the controller; the map camera and this
      // body are merely present in the scene. The body starts kinematic so that its release can be
      // seen.
      s.createObject("Buss")->addComponent<Rigidbody>()->isKinematic = true;
      scene = s.createObject("CutScene");
      scene->setTag(tag);
      scene->setActive(false);
      auto* c = scene->addComponent<stations::AnimationController>();
      c->MainCAnves = f.mainCanvas;
      c->MainBusCam = busCam;
    });
    e.frame(kDt);
    // Both flags are set opposite to what the cut-scene must produce; otherwise the later checks
    // could pass without it doing anything.
    f.objective->setActive(false);
    f.mainCanvas->setActive(true);
    scene->setActive(true);
    e.frame(kDt);
  }
};

TEST(CutScene, BoardingHandsBackAfterTenSeconds) {
  CutRig r;
  r.build("Pick");
  EXPECT_FALSE(r.busCam->getComponent<Camera>()->enabled());
  EXPECT_FALSE(r.f.mainCanvas->activeSelf());
  EXPECT_TRUE(r.mapCam->getComponent<Camera>()->enabled());
  // 602 steps are just over the 10 s of the cut-scene, after which the camera and canvas it
  // switched off must be back.
  fixtures::step(r.e, 60 * 10 + 2);
  EXPECT_TRUE(r.busCam->getComponent<Camera>()->enabled());
  EXPECT_TRUE(r.f.mainCanvas->activeSelf());
  EXPECT_TRUE(r.f.objective->activeSelf()) << "the next objective shows";
  EXPECT_FALSE(r.scene->activeSelf());
  EXPECT_FALSE(r.e.scenes().find("Buss")->getComponent<Rigidbody>()->isKinematic);
}

TEST(CutScene, ArrivalCompletesTheLevel) {
  CutRig r;
  r.build("Untagged");
  EXPECT_FALSE(r.mapCam->getComponent<Camera>()->enabled());
  fixtures::step(r.e, 60 * 10 + 2);
  EXPECT_TRUE(r.scene->activeSelf());
  EXPECT_FALSE(r.mapCam->getComponent<Camera>()->enabled()) << "the map camera stays off";
  // The ending takes another 4 s after the cut-scene, so the result scene is expected about 14 s
  // after the start.
  fixtures::step(r.e, 60 * 4 + 2);
  EXPECT_EQ(fixtures::activeSceneName(r.e), "LevelEnd");
  EXPECT_EQ(Prefs::getString("LevelEnd"), "complete");
}

}  // namespace
