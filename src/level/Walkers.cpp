/*
 * Enables a figure's walker through the generic Component interface and returns whether one was
 * found.
 */
#include "level/Walkers.h"

#include "engine/core/GameObject.h"

namespace level {

bool enableSplineWalker(engine::GameObject* figure) {
  if (!figure) return false;
  engine::Component* walker = figure->getComponent(kSplineWalkerType);
  if (!walker) return false;
  walker->setEnabled(true);
  return true;
}

}  // namespace level
