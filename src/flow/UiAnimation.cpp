/*
 * Hides a list of objects, then reveals them through a chain of one-shot routines: a run of
 * playAnimation waits one step, shows the object at the shared index, advances the index and
 * starts the next run.
 */
#include "flow/UiAnimation.h"

#include <string>

namespace flow {

void UiAnimation::onEnable() {
  objNumber = 0;
  playOnce();
}

void UiAnimation::playOnce() {
  objNumber = 0;
  reset();
  startRoutine(playAnimation());
}

void UiAnimation::play() {
  objNumber = 0;
  reset();
  stopAllRoutines();
  startRoutine(playAnimation());
}

void UiAnimation::reset() {
  for (std::size_t i = 0; i < uiObjects.size(); ++i) {
    if (uiObjects[i]) uiObjects[i]->setActive(false);
    else faults_.report(*this, "uiObjects[" + std::to_string(i) + "]", "is missing");
  }
}

engine::Routine UiAnimation::playAnimation() {
  if (objNumber >= int(uiObjects.size())) co_return;
  auto w = wait(kStep);
  co_await w;
  // A second reveal (playOnce) may have run the shared counter to the end meanwhile.
  if (objNumber >= int(uiObjects.size())) co_return;
  if (engine::GameObject* o = uiObjects[std::size_t(objNumber)]) o->setActive(true);
  ++objNumber;
  // Three objects give runs at index 0, 1 and 2; the chain ends once the index is 3.
  if (objNumber < int(uiObjects.size())) startRoutine(playAnimation());
}

}  // namespace flow
