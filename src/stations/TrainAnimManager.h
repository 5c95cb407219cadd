#pragma once
// On each animated copy of a train (the copies shown at a station stop). Switching the copy on
// offers the open-door button and records where its doors stand; opening the doors plays every
// door's default clip and starts the passengers inside; switching it off puts the doors back.
//
// `levels_manager` is found on the first frame; on the very first enabling it is known only
// when the scene set it, so the scenes set it to have the button offered at the first stop.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "level/TrainDoors.h"

namespace level {
class LevelObjectivesManager;
}

namespace stations {


class TrainAnimManager : public level::TrainDoors {
 public:
  std::vector<engine::Animation*> door_anims;  // default clip opens that door
  std::vector<engine::GameObject*> characters;  // passengers inside; their walkers start at the doors
  level::LevelObjectivesManager* levels_manager = nullptr;

  void Enable_Door_Anims() override;

  const std::vector<engine::Vec3>& recordedDoors() const { return pos; }

  void onEnable() override;
  void start() override;
  void onDisable() override;

  static void reflect(engine::TypeBuilder<TrainAnimManager>& t) {
    t.field("door_anims", &TrainAnimManager::door_anims)
        .field("characters", &TrainAnimManager::characters)
        .field("levels_manager", &TrainAnimManager::levels_manager)
        .method("Enable_Door_Anims", &TrainAnimManager::Enable_Door_Anims);
  }

 private:
  std::vector<engine::Vec3> pos;  // door objects' world positions, recorded when enabled
};

}  // namespace stations
