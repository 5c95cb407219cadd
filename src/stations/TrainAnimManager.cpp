/*
 * Ties a train copy's doors to its on and off switching: onEnable records their positions,
 * Enable_Door_Anims moves them, and onDisable restores them by the same index.
 */
#include "stations/TrainAnimManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "level/LevelObjectivesManager.h"
#include "passengers/Walkers.h"

namespace stations {

void TrainAnimManager::onEnable() {
  // Sized to the door list, so a null door keeps an unused zero slot and the indices still match.
  pos.assign(door_anims.size(), engine::Vec3(0.0f));
  if (levels_manager) {
    levels_manager->Manage_open_door_Btn_Click(true);
    engine::Log::debug("Manage_open_door_Btn_ClickOnEnable");
  }
  for (std::size_t i = 0; i < door_anims.size(); ++i)
    if (door_anims[i]) pos[i] = door_anims[i]->gameObject().position();
}

void TrainAnimManager::start() {
  // Replaces whatever the scene had set.
  levels_manager = engine::SceneManager::instance().findObjectOfType<level::LevelObjectivesManager>();
}

void TrainAnimManager::Enable_Door_Anims() {
  for (engine::Animation* a : door_anims)
    if (a) a->play();
  for (engine::GameObject* c : characters) passengers::enableSplineWalker(c);
}

void TrainAnimManager::onDisable() {
  // The second bound guards against doors added since the recording.
  for (std::size_t i = 0; i < door_anims.size() && i < pos.size(); ++i)
    if (door_anims[i]) door_anims[i]->gameObject().setPosition(pos[i]);
}

}  // namespace stations
