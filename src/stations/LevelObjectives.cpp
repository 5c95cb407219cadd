/*
 * Turns a car's presence in a trigger volume into a stop, a hand-over to the next zone, or the end
 * of the level. onTriggerStay() reads throttle and speed and picks the handler for the zone's
 * kind, which runs again on each step the car stays inside, so its effects must bear repeating.
 * Delayed results run as routines on this object and end when it is switched off. held_ links the
 * two ends of a stop: holdTrain() sets it and onDisable() releases the train through it.
 */
#include "stations/LevelObjectives.h"

#include "driving/Train.h"
#include "driving/WayPath.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "level/LevelObjectivesManager.h"
#include "passengers/Walkers.h"
#include "progress/ProgressKeys.h"

namespace stations {

using engine::GameObject;
using Kind = LevelObjectives::SelectAnimationsss;

namespace {
const char* const kCarTag = "car";
const char* const kPassengerTag = "pickAnim";
}  // namespace

void LevelObjectives::start() {
  Game_Controller = engine::SceneManager::instance().findObjectOfType<level::LevelEvents>();
  levels_manager = gameObject().root()->getComponent<level::LevelObjectivesManager>();
  // Starting makes this zone the current station; the announcer and the passenger group read it
  // from there.
  if (levels_manager) levels_manager->Current_Map_object = &gameObject();
  if (progress::get(progress::mode) == 0) {
    // In mode 0 the passenger group is the first child of the tagged object and replaces the one
    // set on the zone; in other modes the zone's own is used.
    GameObject* pick = engine::SceneManager::instance().findWithTag(kPassengerTag);
    if (GameObject* group = pick ? pick->child(0) : nullptr) PickUpAnim = group;
    else faults_.report(*this, "PickUpAnim", "no active object tagged \"pickAnim\" with a passenger group; the zone's own stays");
  }
}

// The hand-over switches the zone off: the train may go.
void LevelObjectives::onDisable() {
  // held_ is null if no train root was held, so a zone switched off without a stop releases
  // nothing.
  if (held_) driving::train::hold(held_, false);
  held_ = nullptr;
}

float LevelObjectives::throttle() {
  if (Slider_Refrence) return Slider_Refrence->value();
  faults_.report(*this, "Slider_Refrence", "is missing; the throttle reads as 0");
  return 0.0f;
}

void LevelObjectives::onTriggerStay(engine::Collider& other) {
  GameObject& car = other.gameObject();
  if (!car.compareTag(kCarTag)) return;
  auto* follower = car.getComponent<driving::WayPath>();
  noteFirstContact();
  const float t = throttle();
  const float speed = follower ? follower->speed : 0.0f;
  if (!follower) faults_.report(*this, "car", car.path() + " has no WayPath; its speed reads as 0");
  switch (Enum_Vlaue) {
    case static_cast<int>(Kind::None): stopNone(car); break;
    case static_cast<int>(Kind::Drop): stopDrop(car, t, speed); break;
    case static_cast<int>(Kind::pickup): stopPickup(car, speed); break;
    default: break;
  }
}

void LevelObjectives::noteFirstContact() {
  // The flag is saved progress, so the help belongs to the first contact of all, not to the first
  // in each zone.
  if (progress::get(progress::Help) == 1) return;
  if (Game_Controller) Game_Controller->Help_Dialogue();
  progress::save(progress::Help, 1);
}

void LevelObjectives::stopNone(GameObject& car) {
  if (!isLatTraget) {
    DelayForNextTarget_shift(kHandOverDelay);
    return;
  }
  if (throttle() == 0.0f) finishLevel(car);
}

void LevelObjectives::stopDrop(GameObject& car, float t, float speed) {
  // Both conditions are needed: at throttle 0 and speed 1.2 the train is still rolling and nothing
  // happens; at 1.1 the stop begins.
  if (!(t == 0.0f && speed < kStopSpeed)) return;
  holdTrain(car);
  if (PickUpAnim) PickUpAnim->setActive(true);
  startPassengers();
  if (Game_Controller) Game_Controller->Manage_Ui_Canvas_Items(false);
  if (isLatTraget) finishLevel(car);
  else DelayForNextTarget_shift(kHandOverDelay);
  hideDrivingView();
}

void LevelObjectives::stopPickup(GameObject& car, float speed) {
  if (!(speed < kStopSpeed)) return;
  holdTrain(car);
  // Read again because holdTrain() can change it: with no train root it sets the speed to 0, and
  // the passengers start on this same step.
  auto* follower = car.getComponent<driving::WayPath>();
  const float now = follower ? follower->speed : 0.0f;
  // A speed of 0.8 is enough for the hold, but the passengers wait for a step that finds it below
  // 0.001. Clearing pickupAnim keeps later steps from starting them again.
  if (now < kStandstill && pickupAnim) {
    pickupAnim = false;
    if (PickUpAnim) PickUpAnim->setActive(true);
    startPassengers();
  }
  if (Game_Controller) Game_Controller->Manage_Ui_Canvas_Items(false);
  hideDrivingView();
  if (isLatTraget) {
    if (throttle() == 0.0f) finishLevel(car);  // the hold has closed it
  } else {
    DelayForNextTarget_shift(kHandOverDelay);
  }
}

void LevelObjectives::holdTrain(GameObject& car) {
  GameObject* train = car.parent();
  if (!train) {
    faults_.report(*this, "car", car.path() + " has no train root; only this car is held");
    if (auto* f = car.getComponent<driving::WayPath>()) f->speed = 0.0f;
  } else {
    driving::train::hold(train, true);
    // Kept so that onDisable() releases the same train. The branch above leaves held_ unset, so
    // holding() does not report a car stopped on its own.
    held_ = train;
  }
  // The slider is hidden from here to the hand-over, and the last stop needs the throttle at
  // exactly 0: a throttle left open would leave the player nothing to do but wait.
  if (Slider_Refrence) Slider_Refrence->setValue(0.0f);
}

void LevelObjectives::startPassengers() {
  if (!levels_manager) {
    faults_.report(*this, "levels_manager", "no LevelObjectivesManager on the zone's root; no passenger walks");
    return;
  }
  const auto& chars = levels_manager->Characters;
  // The two passengers are checked separately: with 4 characters and indices 3 and 4, number 3
  // walks and number 4 is reported.
  for (int i : {levels_manager->firstIndex, levels_manager->secondIndex}) {
    if (i < 0 || i >= static_cast<int>(chars.size())) {
      faults_.report(*levels_manager, "Characters", "has no entry " + std::to_string(i) + "; that passenger stays");
      continue;
    }
    passengers::enableSplineWalker(chars[static_cast<std::size_t>(i)]);
  }
}

void LevelObjectives::hideDrivingView() {
  if (levels_manager) {
    if (levels_manager->Maincamera_) levels_manager->Maincamera_->setActive(false);
    else faults_.report(*levels_manager, "Maincamera_", "is missing");
    levels_manager->Reset_Camera_Views(false);
  } else {
    faults_.report(*this, "levels_manager", "no LevelObjectivesManager on the zone's root; the camera stays");
  }
  if (Slider_Refrence) Slider_Refrence->gameObject().setActive(false);
  if (auto* marker = getComponent<engine::MeshRenderer>()) marker->setEnabled(false);
}

void LevelObjectives::finishLevel(GameObject& car) {
  // Stored at once, before the completion delay, from the car that triggered this step.
  if (auto* f = car.getComponent<driving::WayPath>()) {
    progress::set(progress::xp, f->xp);
    progress::set(progress::totalxp, f->totalXp);
  }
  startRoutine(LevelCompleted_CoRoutine());
}

void LevelObjectives::DelayForNextTarget_shift(float time) {
  if (NextTarget) startRoutine(DelayForNextTarget(time));
}

engine::Routine LevelObjectives::DelayForNextTarget(float time) {
  auto w = wait(time);
  co_await w;
  if (levels_manager) {
    levels_manager->door_open_status = false;
    if (levels_manager->Maincamera_) levels_manager->Maincamera_->setActive(true);
  }
  if (PickUpAnim) PickUpAnim->setActive(false);
  if (NextTarget) NextTarget->setActive(true);
  if (levels_manager) levels_manager->Reset_Camera_Views(true);
  if (Slider_Refrence) Slider_Refrence->gameObject().setActive(true);
  if (Game_Controller) {
    Game_Controller->showDrivingCanvas();
    Game_Controller->NextObjective_Message_Display();
    Game_Controller->Manage_Ui_Canvas_Items(true);
  }
  // Last, because this takes the zone with it: onDisable() releases the train and the routine
  // ends, by which time the next zone and the driving view are already on.
  if (GameObject* group = gameObject().parent()) group->setActive(false);
  else faults_.report(*this, "NextTarget", "the zone has no parent group to switch off");
}

engine::Routine LevelObjectives::LevelCompleted_CoRoutine() {
  auto w = wait(kCompleteDelay);
  co_await w;
  if (Game_Controller) Game_Controller->LevelCompleted();
}

void LevelObjectives::onTriggerExit(engine::Collider& other) {
  GameObject& car = other.gameObject();
  if (!car.compareTag(kCarTag)) return;
  startRoutine(Delay_LvelFAil());
}

engine::Routine LevelObjectives::Delay_LvelFAil() {
  // Coming back into the zone does not cancel this wait; switching the zone off does.
  auto w = wait(kMissedDelay);
  co_await w;
  if (Game_Controller) Game_Controller->LevelFailed();
}

}  // namespace stations
