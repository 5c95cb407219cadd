/*
 * Ties a waypoint walk to the figure's pose and puts the figure back when the walker is disabled.
 */
#include "passengers/SplineWalker.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "passengers/Anim_Handler.h"

namespace passengers {

void SplineWalker::start() {
  anim_handler = getComponent<Anim_Handler>();
  walker = this;
  rotation = gameObject().localEulerAngles();
  recorded_ = true;
  if (onStart) startMove();
}

void SplineWalker::onEnable() {
  // Written straight to the animator, because anim_handler stays null until start() has run.
  if (auto* a = getComponent<engine::Animator>()) a->setBool("walk", true);
  startMove();
}

void SplineWalker::startMove() {
  WaypointMover::startMove();
  if (waypointCount() == 0) return;  // no path: the mover has said so
  if (anim_handler) anim_handler->Walk_Run();
}

void SplineWalker::resume() {
  WaypointMover::resume();
  if (anim_handler) anim_handler->Walk_Run();
}

void SplineWalker::onDisable() {
  gameObject().setPosition(firstPoint());
  // Before the first frame no rotation is recorded, and writing the zero default would turn the
  // figure.
  if (recorded_) gameObject().setLocalEulerAngles(rotation);
  stop();
  setEnabled(false);
}

}  // namespace passengers
