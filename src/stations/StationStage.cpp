/*
 * Polls the zone until it holds the train, stages the stop once, and has onDisable undo the train
 * copy and button, with `staged_` linking the two.
 */
#include "stations/StationStage.h"

#include "stations/LevelObjectives.h"
#include "level/LevelObjectivesManager.h"

namespace stations {

void StationStage::update() {
  if (staged_ || !zone || !zone->holding()) return;
  staged_ = true;
  if (levels_manager && !animTrain.empty()) levels_manager->Enable_Anim_Train(animTrain, true);
  for (engine::GameObject* o : onStop)
    if (o) o->setActive(true);
}

void StationStage::onDisable() {
  if (!staged_) return;
  // Cleared so the stop can be staged again.
  staged_ = false;
  if (!levels_manager) return;
  if (!animTrain.empty()) levels_manager->Enable_Anim_Train(animTrain, false);
  levels_manager->Manage_open_door_Btn_Click(false);
}

}  // namespace stations
