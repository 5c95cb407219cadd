/*
 * Finds the figure's path mover and switches it on, leaving the walking itself to that component.
 */
#include "passengers/Walkers.h"

#include "engine/core/GameObject.h"
#include "engine/nav/WaypointMover.h"

namespace passengers {

bool enableSplineWalker(engine::GameObject* figure) {
  if (!figure) return false;
  auto* walker = figure->getComponent<engine::WaypointMover>();
  if (!walker) return false;
  walker->setEnabled(true);
  return true;
}

}  // namespace passengers
