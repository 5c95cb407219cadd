/*
 * Passes the flag to the animator's "walk" parameter at start; without an animator nothing
 * happens.
 */
#include "passengers/passengerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace passengers {

void passengerController::start() {
  if (auto* a = getComponent<engine::Animator>()) a->setBool("walk", value);
}

}  // namespace passengers
