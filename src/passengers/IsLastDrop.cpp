/*
 * Ends the level at an object named "Drop" by starting the inherited walk-off and delayed steps in
 * one frame.
 */
#include "passengers/IsLastDrop.h"

#include "engine/core/Log.h"

namespace passengers {

void IsLastDrop::start() {
  engine::Log::debug("Completed");
  if (!namedDrop()) return;
  for (engine::GameObject* c : gameObject().children()) {
    hide(MainCanvas, "MainCanvas");
    walkOff(*c);
    startRoutine(DelayDrop());
    startRoutine(LevelComplete(MainCanvas));
    startRoutine(LoadLEvel());
  }
}

}  // namespace passengers
