/*
 * Stages the crash when a car of the player's train hits this obstacle. onCollisionEnter() runs
 * the steps in a fixed order, each in its own helper that reports missing scene parts and returns,
 * so one gap does not stop the later steps. The controller and slider are looked up once at start
 * and reused by each contact. The level's failure comes last, from a routine that waits before
 * sending its message.
 */
#include "trackside/TrainCrash.h"

#include <glm/gtx/quaternion.hpp>

#include "driving/Camera_Views.h"
#include "driving/Train.h"
#include "driving/WayPath.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "trackside/SceneLookup.h"

namespace trackside {

void TrainCrash::start() {
  Game_Controller = firstActiveWith("GameController");
  // The pointer is kept because throttleOff() deactivates the controller's object; a repeated
  // contact still reaches it without a new search.
  Slider_Controller = engine::SceneManager::instance().findObjectOfType<driving::SliderController>();
}

void TrainCrash::throttleOff() {
  if (!Slider_Controller) {
    faults_.report(*this, "Slider_Controller", "the scene has no active SliderController");
    return;
  }
  Slider_Controller->SliderValue = 0.0f;
  if (Slider_Controller->SliderObject) Slider_Controller->SliderObject->setEnabled(false);
  Slider_Controller->gameObject().setActive(false);  // its per-frame speed writes stop
}

void TrainCrash::explode(const engine::Collision& c) {
  if (!explosion) {
    faults_.report(*this, "explosion", "is missing");
    return;
  }
  engine::Vec3 at = gameObject().position();
  // The identity turn, w first. Without contacts the explosion stands upright at the obstacle's
  // own position.
  engine::Quat turn{1, 0, 0, 0};
  if (!c.contacts.empty()) {
    at = c.contacts.front().point;
    const engine::Vec3 n = c.contacts.front().normal;
    // A contact normal has length 1, so the test only drops a degenerate one, which normalize()
    // could not handle. A normal of (1, 0, 0) lays the explosion's up axis along x.
    if (glm::length(n) > 0.5f) turn = glm::rotation(engine::Vec3(0, 1, 0), glm::normalize(n));
  }
  // The template waits hidden in the scene; its copy is the one that burns.
  engine::SceneManager::instance().instantiate(*explosion, at, turn)->setActive(true);
}

void TrainCrash::stopObstacle() {
  // A lone obstacle stops just itself, and a missing WayPath is a fault. In a train, cars may lack
  // a WayPath or a Rigidbody and are then passed over.
  if (!isTrain) {
    if (auto* f = getComponent<driving::WayPath>()) f->speed = 0.0f;
    else faults_.report(*this, "isTrain", "the obstacle carries no WayPath");
    return;
  }
  engine::GameObject* parent = gameObject().parent();
  if (!parent) {
    faults_.report(*this, "isTrain", "the obstacle has no parent train");
    return;
  }
  for (engine::GameObject* car : parent->children()) {
    if (auto* f = car->getComponent<driving::WayPath>()) f->speed = 0.0f;
    if (auto* rb = car->getComponent<engine::Rigidbody>()) rb->isKinematic = true;
  }
}

void TrainCrash::switchCameras(engine::GameObject* trainRoot) {
  // The player's views go off before the crash cameras come on. Without a record the fault is
  // reported, but the crash cameras are still switched on.
  if (auto* record = trainRoot ? trainRoot->getComponent<driving::Camera_Views>() : nullptr) {
    for (engine::GameObject* v : record->views) {
      if (v) v->setActive(false);
    }
  } else {
    faults_.report(*this, "Camera", "the car's train root carries no Camera_Views");
  }
  if (Camera) Camera->setActive(true);
  if (CamVCarCrash) {
    // Moved before it is activated, so it does not show its old place first.
    CamVCarCrash->setPosition(gameObject().position() + engine::Vec3(0, kCameraRise, 0));
    CamVCarCrash->setActive(true);
  }
}

void TrainCrash::onCollisionEnter(const engine::Collision& c) {
  engine::GameObject* car = c.gameObject;
  // Contacts with anything but the player's cars leave before any step runs.
  if (!car || (car->tag() != "car" && car->tag() != "car1")) return;
  throttleOff();
  explode(c);
  driving::train::stop(car->parent());
  stopObstacle();
  switchCameras(car->parent());
  if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
  else faults_.report(*this, "AudioSource", "the obstacle has no audio source");
  startRoutine(Delay_LvelFAil());
}

engine::Routine TrainCrash::Delay_LvelFAil() {
  auto w = wait(kFailDelay);
  co_await w;
  // Without a controller the crash still plays out, but no failure message is sent.
  if (Game_Controller) engine::SceneManager::instance().sendMessage(*Game_Controller, "LevelFailed_Accident");
}

}  // namespace trackside
