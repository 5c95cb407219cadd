#pragma once
// On an animated copy of a train: when the copy is switched on it takes the place of the
// active train (root and every car where the train's stand) and the train itself is no longer
// drawn; when the copy goes off the train is drawn again. Placed before the copy's
// TrainAnimManager, so the doors are recorded where the copy stands.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace level {
class LevelObjectivesManager;
}

namespace stations {


class TrainStandIn : public engine::Component {
 public:
  level::LevelObjectivesManager* levels_manager = nullptr;

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeBuilder<TrainStandIn>& t) {
    t.field("levels_manager", &TrainStandIn::levels_manager, {.required = true, .minCount = 0, .min = {}, .max = {}});
  }

 private:
  std::vector<engine::Component*> hidden_;  // the train's renderers (MeshRenderer, MeshGroup) switched off for the copy
};

}  // namespace stations
