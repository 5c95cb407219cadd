/*
 * Stores the mode picked by the player and moves on to the train screen, or returns home. The
 * level screen later reads the same stored mode to choose its unlock counter.
 */
#include "menus/ModeSelection.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "flow/ScreenSupport.h"
#include "progress/ProgressKeys.h"

namespace menus {

void ModeSelection::click() {
  auto* source = getComponent<engine::AudioSource>();
  if (source && clickSound) source->playOneShot(clickSound);
  else faults_.report(*this, "clickSound", "no clip, or no AudioSource on the object");
}

void ModeSelection::selectMode(int m) {
  // Written before the load so that the following screens find it; the number is stored unchecked.
  progress::save(progress::mode, m);
  click();
  flow::screen::show(*this, faults_, loading, "loading", true);
  engine::SceneManager::instance().loadScene("TrainSelection");
}

void ModeSelection::Back() {
  click();
  flow::screen::show(*this, faults_, loading, "loading", true);
  engine::SceneManager::instance().loadScene("Home");
}

}  // namespace menus
