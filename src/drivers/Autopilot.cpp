#include "drivers/Autopilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driving/Camera_Views.h"
#include "driving/SliderController.h"
#include "driving/WayPath.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "drivers/AutopilotHazards.h"
#include "flow/GameController.h"
#include "stations/LevelObjectives.h"
#include "level/LevelObjectivesManager.h"
#include "progress/GameData.h"

namespace drivers {

using engine::GameObject;

namespace {

constexpr float kSpeedSlack = 0.03f;   // world units per [s] over the wanted speed before braking
constexpr float kCatchUp = 0.15f;      // world units per [s] under the wanted speed: full throttle
constexpr float kRollIn = 0.5f;        // coasting carries the nose at least this far into a stop [units]

// The number a label shows, or `fallback` when it shows none.
float shownNumber(const engine::Text* t, float fallback) {
  if (!t) return fallback;
  try {
    return std::stof(t->text);
  } catch (...) {
    return fallback;
  }
}

// Clicks the first clickable button in `dialog`'s subtree; false when there is none.
bool clickIn(GameObject* dialog) {
  if (!dialog || !dialog->activeInHierarchy()) return false;
  for (engine::Button* b : dialog->getComponentsInChildren<engine::Button>())
    if (b->canClick()) return b->click();
  return false;
}

}  // namespace

void Autopilot::engageAll() {
  for (Autopilot* a : engine::SceneManager::instance().findObjectsOfType<Autopilot>()) a->engage(true);
}

void Autopilot::engageAllOnce() {
  for (Autopilot* a : engine::SceneManager::instance().findObjectsOfType<Autopilot>()) {
    if (a->offered_) continue;
    a->offered_ = true;
    a->engage(true);
  }
}

void Autopilot::start() {
  auto& scenes = engine::SceneManager::instance();
  levels_ = scenes.findObjectOfType<level::LevelObjectivesManager>();
  throttle_controller_ = scenes.findObjectOfType<driving::SliderController>();
  game_ = scenes.findObjectOfType<flow::GameController>();
}

void Autopilot::update() {
  if (engine::Engine::current().bindings().down(engine::Action::Autopilot, engine::Input::instance())) engaged = !engaged;
  if (badge && badge->activeSelf() != engaged) badge->setActive(engaged);
  if (!engaged) return;
  if (answerDialogs()) return;
  openDoorsWhenOffered();
  engine::Slider* slider = throttle_controller_ ? throttle_controller_->SliderObject : nullptr;
  // While a station holds the train the throttle is off the screen: wait for the hand-over.
  if (!slider || !slider->gameObject().activeInHierarchy()) return;
  AutopilotView view;
  if (!see(view)) return;
  std::vector<Hazard> hazards;
  for (HazardProvider p : hazardProviders()) p(view, hazards);
  bool stopNow = false;
  throttle_ = throttleFor(view, hazards, stopNow);
  slider->setValue(throttle_);
}

bool Autopilot::answerDialogs() {
  if (!game_) return false;
  if (clickIn(game_->Toturial)) return true;
  return clickIn(game_->ObjectiveDialouge);  // the next-station message has no button
}

void Autopilot::openDoorsWhenOffered() {
  GameObject* button = levels_ ? levels_->open_door_Btn : nullptr;
  if (button && button->activeInHierarchy())
    if (auto* b = button->getComponent<engine::Button>(); b && b->canClick()) b->click();
}

bool Autopilot::see(AutopilotView& v) {
  if (!levels_ || !levels_->ActiveBusss || !throttle_controller_) return false;
  GameObject* train = levels_->ActiveBusss;
  v.lead = train->child(0);
  auto* follower = v.lead ? v.lead->getComponent<driving::WayPath>() : nullptr;
  if (!follower || !follower->path) return false;
  if (track_.path() != follower->path) track_.read(follower->path);
  if (!track_.ready()) return false;
  v.track = &track_;

  float halfLength = 0.0f;
  if (auto* body = v.lead->getComponent<engine::BoxCollider>()) halfLength = body->size.z * 0.5f;
  const engine::Vec3 nose = v.lead->position() + v.lead->forward() * halfLength;
  v.leadAlong = track_.along(nose, leadHint_);

  v.speed = shownNumber(throttle_controller_->speed, 0.0f) / progress::data::kDisplayFactor;
  v.limit = shownNumber(throttle_controller_->limitspeed, 1e6f) / progress::data::kDisplayFactor;
  auto* record = train->getComponent<driving::Camera_Views>();
  v.topSpeed = record ? record->TrainSpeed : 0.0f;
  if (v.topSpeed <= 0.0f) return false;

  GameObject* station = levels_->Current_Map_object;
  auto* zone = station ? station->getComponent<stations::LevelObjectives>() : nullptr;
  if (zone && station->activeInHierarchy()) {
    const float middle = v.ahead(station->position());
    const float half = station->localScale().z * 0.5f;
    v.station = station;
    v.stationNear = middle - half;
    v.stationFar = middle + half;
    v.stationStop = zone->Enum_Vlaue != static_cast<int>(stations::LevelObjectives::SelectAnimationsss::None) ||
                    zone->isLatTraget;
  }
  return true;
}

float Autopilot::throttleFor(const AutopilotView& v, const std::vector<Hazard>& hazards, bool& stopNow) {
  const float cruise = std::min(v.topSpeed, v.limit - kLimitMargin / progress::data::kDisplayFactor);
  wanted_ = std::max(0.0f, cruise);
  for (const Hazard& h : hazards) wanted_ = std::min(wanted_, h.speed + kBrakeRate * std::max(0.0f, h.distance));
  // Roll into a stop with the throttle closed (drop and last stops want it at exactly 0), once
  // coasting is sure to carry the nose inside.
  const float coast = v.speed / kBrakeRate;
  stopNow = v.station && v.stationStop && v.stationNear < coast - kRollIn && v.stationFar > 0.0f &&
            v.speed < stations::LevelObjectives::kStopSpeed;
  if (stopNow || v.speed > wanted_ + kSpeedSlack) return 0.0f;
  // The train answers the lever slowly: well below the wanted speed, open it fully, and set it
  // back in time for the speed to settle from below.
  if (v.speed < wanted_ - kCatchUp) return 1.0f;
  return std::clamp(wanted_ / v.topSpeed, 0.0f, 1.0f);
}

}  // namespace drivers
