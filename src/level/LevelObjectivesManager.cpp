/*
 * Sets up a level from stored choices in two phases, then serves camera, door and animated-train
 * calls. awake() activates a train, takes ActiveBusss and Cams_view from a second list under the
 * same index, then places that train and its cars; start() picks the objective group, the audio
 * source and the passengers. ActiveBusss links the parts: placement needs it, so ActiveBusOn()
 * runs first, and the animated copies are matched by its name. Active_Train_Anim_Manager carries
 * the door animator from Enable_Anim_Train() to Opend_Train_Doors(), so that order matters too.
 */
#include "level/LevelObjectivesManager.h"

#include <array>
#include <string>

#include "driving/Train.h"
#include "driving/WayPath.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "level/TrainDoors.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace level {

using engine::reportSceneFault;
using engine::GameObject;

namespace {
constexpr int kCameraViews = progress::data::kCameraViews;
constexpr int kPassengers = 5;
const char* const kInteriorTag = "int";  // views inside the cab: the main camera goes off

// Store values may be negative, so i is tested against 0 first: with 4 entries, 0 to 3 pass, -1
// and 4 fail.
template <class V>
bool inRange(const V& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size());
}
}  // namespace

GameObject* LevelObjectivesManager::view(int i) const { return inRange(Cams_view, i) ? Cams_view[i] : nullptr; }

void LevelObjectivesManager::awake() {
  activateChosenTrain(progress::get(progress::SelectedCArs));
  ActiveBusOn();
  ChangePossition_New();
}

void LevelObjectivesManager::activateChosenTrain(int t) {
  if (!inRange(ActiveBusArray, t) || !ActiveBusArray[t]) {
    reportSceneFault(*this, "ActiveBusArray",
                     "\"SelectedCArs\" = " + std::to_string(t) + " names no train (" +
                         std::to_string(ActiveBusArray.size()) + " entries); no train activated");
    return;
  }
  ActiveBusArray[t]->setActive(true);  // wakes the cars, whose followers switch themselves on
}

// Uses the same index as activateChosenTrain() on a different list, so both lists must keep the
// same train order; otherwise one train is activated and another is placed. On a bad index
// ActiveBusss keeps its earlier value and the view slots stay empty.
void LevelObjectivesManager::ActiveBusOn() {
  Cams_view.assign(kCameraViews, nullptr);
  const int t = progress::get(progress::SelectedCArs);
  Current_Bus = inRange(Active_Bus_For_CamraView, t) ? Active_Bus_For_CamraView[t] : nullptr;
  if (!Current_Bus) {
    reportSceneFault(*this, "Active_Bus_For_CamraView",
                     "\"SelectedCArs\" = " + std::to_string(t) + " names no Camera_Views (" +
                         std::to_string(Active_Bus_For_CamraView.size()) + " entries); no camera views");
    return;
  }
  ActiveBusss = &Current_Bus->gameObject();
  const auto& views = Current_Bus->views;
  // A short list (Camera_Views.views has a rule) leaves the rest empty.
  for (int i = 0; i < kCameraViews && i < static_cast<int>(views.size()); ++i) Cams_view[i] = views[i];
}

void LevelObjectivesManager::ChangePossition_New() {
  const int L = progress::get(progress::Level);
  const auto layoutIndex = progress::data::layoutOfLevel(L);
  if (!layoutIndex) return;  // no placement: the train stays where the scene put it
  const int k = *layoutIndex;
  if (!ActiveBusss) {
    reportSceneFault(*this, "ActiveBusss", "is missing; the train is not placed");
    return;
  }
  // Short lists and empty entries are reported by the field rules; that step is skipped.
  // The lists follow the build's level table (levels.json); a short one skips that step.
  if (!inRange(CarPositions, k)) reportSceneFault(*this, "CarPositions", "has no entry for layout " + std::to_string(k));
  if (inRange(CarPositions, k) && CarPositions[k]) {
    ActiveBusss->setPosition(CarPositions[k]->position());
    ActiveBusss->setEulerAngles(CarPositions[k]->eulerAngles());
  }
  if (inRange(Maps, k) && Maps[k]) Maps[k]->setActive(true);

  // The dereference relies on layoutFor() having an entry for each level that layoutOfLevel()
  // accepts.
  const progress::data::Layout layout = *progress::data::layoutFor(L);
  if (layout.path == 1) placeCars(Path1, "Path1", layout.startNode);
  else placeCars(Path2, "Path2", layout.startNode);
}

void LevelObjectivesManager::placeCars(driving::WayPoints* p, const char* pathField, int node) {
  if (!p) return;  // reported by the field rule
  GameObject* start = p->gameObject().child(node);
  if (!start) {
    reportSceneFault(*this, pathField,
                     "has " + std::to_string(p->gameObject().childCount()) + " nodes, start node " +
                         std::to_string(node) + " is outside; the cars are not put on the path");
    return;
  }
  for (GameObject* car : driving::train::cars(ActiveBusss)) {
    auto* f = car->getComponent<driving::WayPath>();
    if (!f) {
      reportSceneFault(*this, "ActiveBusss", "car " + car->path() + " has no WayPath; skipped");
      continue;
    }
    // These three must agree: the target is the child at index node of the same path.
    f->path = p;
    f->objectToMoveTowards = start;
    f->currentNodeIndex = node;
  }
}

void LevelObjectivesManager::start() {
  currentindexcamra = 0;
  showOnlyObjectives();
  self_audio_source = getComponent<engine::AudioSource>();
  if (progress::get(progress::mode) == 0) Character_Change();
}

// Each pass switches one group off and the level's group on again, because the pass that reaches
// the level's own entry has just switched it off. With level 3 and five groups, entry 2 goes on in
// the first pass, off and on in the third, and is the one left active.
void LevelObjectivesManager::showOnlyObjectives() {
  bool reported = false;
  for (GameObject* o : Level_Objectives) {
    if (o) o->setActive(false);
    const int level = progress::get(progress::Level);
    // Checked before the subtraction: any stored int, INT_MIN included, is safe here.
    const bool known = level >= 1 && level <= static_cast<int>(Level_Objectives.size());
    if (known && Level_Objectives[static_cast<std::size_t>(level - 1)]) {
      Level_Objectives[static_cast<std::size_t>(level - 1)]->setActive(true);
    } else if (!reported) {
      reported = true;
      reportSceneFault(*this, "Level_Objectives",
                       "\"Level\" = " + std::to_string(level) + " has no objective group (" +
                           std::to_string(Level_Objectives.size()) + " entries); none shown");
    }
  }
}

void LevelObjectivesManager::Character_Change() {
  GameObject* pick = engine::SceneManager::instance().findWithTag("pickAnim");
  GameObject* group = pick ? pick->child(0) : nullptr;
  if (!group) {
    reportSceneFault(*this, "Characters", "no active object tagged \"pickAnim\" with a passenger group; none chosen");
    return;
  }
  // Grown before indexing, since the scene may supply a shorter list; slots left null are skipped
  // when the two figures are shown.
  if (Characters.size() < static_cast<std::size_t>(kPassengers)) Characters.resize(kPassengers);
  for (int i = 0; i < kPassengers; ++i) Characters[i] = group->child(i);
  if (group->childCount() < kPassengers) {
    reportSceneFault(*this, "Characters",
                     group->path() + " has " + std::to_string(group->childCount()) + " passengers, 5 expected");
  }
  // The two ranges do not overlap, so the same figure cannot be picked twice.
  firstIndex = engine::Random::range(0, 2);
  secondIndex = engine::Random::range(3, 4);
  if (Characters[firstIndex]) Characters[firstIndex]->setActive(true);
  if (Characters[secondIndex]) Characters[secondIndex]->setActive(true);
}

void LevelObjectivesManager::setMainCameraFor(const GameObject& v) {
  if (!Maincamera_) return;  // reported by the field rule
  Maincamera_->setActive(!v.compareTag(kInteriorTag));
}

// Steps to the next filled slot and wraps to 0 past the last. With four slots and slot 2 empty,
// repeated calls go 0, 1, 3, 0.
void LevelObjectivesManager::switchcamra() {
  const int prev = currentindexcamra;
  int i = prev + 1;
  while (i < kCameraViews && !view(i)) ++i;  // empty slots of a short list are passed over
  if (i >= kCameraViews) {
    for (int j = 0; j < kCameraViews; ++j)
      if (GameObject* v = view(j)) v->setActive(false);
    currentindexcamra = 0;
    if (GameObject* v0 = view(0)) v0->setActive(true);
    // Back at view 0 the main camera is on, whatever view 0's tag.
    if (Maincamera_) Maincamera_->setActive(true);
    return;
  }
  currentindexcamra = i;
  // view(i) is not null here, since the loop stopped on a filled slot. It goes on before the
  // previous view goes off, so there is no gap between them.
  view(i)->setActive(true);
  setMainCameraFor(*view(i));
  if (GameObject* p = view(prev)) p->setActive(false);
}

// Hiding keeps currentindexcamra and leaves the main camera as it is, so a later call with true
// brings back the same view unless switchcamra() ran in between.
void LevelObjectivesManager::Reset_Camera_Views(bool value) {
  GameObject* v = view(currentindexcamra);
  if (!v) return;
  if (!value) {
    v->setActive(false);
    return;
  }
  v->setActive(true);
  setMainCameraFor(*v);
}

// Matching is case-sensitive: "pickup" and "Drop" select a list, while "Pickup" or "drop" only
// switches the animation camera.
void LevelObjectivesManager::Enable_Anim_Train(const std::string& value, bool val) {
  if (value == "pickup") {
    engine::Log::debug("Anim Pickup");
    switchAnimTrains(Pick_Anim_Trains, "Pick_Anim_Trains", val);
  } else if (value == "Drop") {
    switchAnimTrains(Drop_Anim_Trains, "Drop_Anim_Trains", val);
  }
  if (Train_Anim_Cam) Train_Anim_Cam->setActive(val);
  else faults_.report(*this, "Train_Anim_Cam", "is missing");
}

void LevelObjectivesManager::switchAnimTrains(const std::vector<GameObject*>& copies, const char* field, bool val) {
  if (!ActiveBusss) {
    faults_.report(*this, "ActiveBusss", "is missing; no animated train matches");
    return;
  }
  for (GameObject* copy : copies) {
    // A copy belongs to the active train when their names are equal, so renaming either one breaks
    // the match.
    if (!copy || copy->name() != ActiveBusss->name()) continue;
    copy->setActive(val);
    // Recorded when hiding too, and overwritten by each match, so the last one wins; a copy
    // without TrainDoors leaves null, which Opend_Train_Doors() skips.
    Active_Train_Anim_Manager = copy->getComponent<TrainDoors>();
    if (!Active_Train_Anim_Manager) faults_.report(*this, field, copy->path() + " has no TrainAnimManager");
  }
}

// The doors move only if an earlier Enable_Anim_Train() recorded an animator; the flag and the
// delayed sound do not depend on it.
void LevelObjectivesManager::Opend_Train_Doors() {
  if (Active_Train_Anim_Manager) Active_Train_Anim_Manager->Enable_Door_Anims();
  door_open_status = true;
  startRoutine(sound_delay());
}

void LevelObjectivesManager::Open_Door_Sound() { startRoutine(sound_delay()); }

void LevelObjectivesManager::Manage_open_door_Btn_Click(bool val) {
  if (open_door_Btn) open_door_Btn->setActive(val);
  else faults_.report(*this, "open_door_Btn", "is missing");
}

// The empty body must exist because reflect() registers the method by name.
void LevelObjectivesManager::Anim_Obj_Sound(bool) {}

// Each call starts its own routine, so two calls within 0.3 s are not merged into one sound. The
// source stays null until start() has looked it up.
engine::Routine LevelObjectivesManager::sound_delay() {
  auto w = wait(kDoorSoundDelay);
  co_await w;
  if (self_audio_source) self_audio_source->playOneShot(door_Sound);
}

}  // namespace level
