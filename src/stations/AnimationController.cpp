/*
 * Runs a timed cut-scene: start() switches views off at once and picks one of two routines by the
 * object's tag, and that routine does the rest after kCutSceneTime. The camera and interface steps
 * go through setCamera() and show(), which report an absent reference as a scene fault and carry
 * on, so one missing object does not stop the steps after it.
 */
#include "stations/AnimationController.h"

#include "engine/core/SceneFault.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace stations {

void AnimationController::setCamera(engine::GameObject* holder, const char* field, bool on) {
  auto* cam = holder ? holder->getComponent<engine::Camera>() : nullptr;
  if (cam) cam->setEnabled(on);
  else engine::reportSceneFault(*this, field, "has no Camera");
}

void AnimationController::show(bool on) {
  if (MainCAnves) MainCAnves->setActive(on);
  else engine::reportSceneFault(*this, "MainCAnves", "is missing");
}

void AnimationController::start() {
  setCamera(MainBusCam, "MainBusCam", false);
  if (gameObject().compareTag("Pick")) {
    startRoutine(Delay_Pick());
    show(false);
  } else {
    startRoutine(Delay_Drop());
    show(false);
    setCamera(engine::SceneManager::instance().find("MapCamera"), "MapCamera", false);
  }
}

engine::Routine AnimationController::Delay_Pick() {
  auto w = wait(kCutSceneTime);
  co_await w;
  auto& scenes = engine::SceneManager::instance();
  // Looked up after the wait, so the car is the one present when the cut-scene ends, not when it
  // starts.
  engine::GameObject* bus = scenes.find("Buss");
  if (auto* body = bus ? bus->getComponent<engine::Rigidbody>() : nullptr) body->isKinematic = false;
  else engine::reportSceneFault(*this, "Buss", "no active object named \"Buss\" with a Rigidbody");
  // The message is optional: without a GameController it is skipped with no fault, and the steps
  // below still run.
  if (engine::GameObject* gc = scenes.find("GameController")) scenes.sendMessage(*gc, "NextObjective_Message_Display");
  show(true);
  // The camera before the switch-off: switching the object off ends this routine.
  setCamera(MainBusCam, "MainBusCam", true);
  gameObject().setActive(false);
}

engine::Routine AnimationController::Delay_Drop() {
  auto w = wait(kCutSceneTime);
  co_await w;
  auto& scenes = engine::SceneManager::instance();
  if (engine::GameObject* gc = scenes.find("GameController")) scenes.sendMessage(*gc, "LevelCompleted");
}

}  // namespace stations
