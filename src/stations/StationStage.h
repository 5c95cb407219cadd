#pragma once
// Stages one station stop, on the group that holds the stop's zone. When the zone first holds
// the train it shows the animated copy of the train ("pickup" or "Drop" copy, with the station
// camera) and activates `onStop` (drop-off passengers, cut-scenes). When the group switches
// off at the hand-over the copy and the open-door button go away again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace level {
class LevelObjectivesManager;
}

namespace stations {

class LevelObjectives;

class StationStage : public engine::Component {
 public:
  LevelObjectives* zone = nullptr;
  level::LevelObjectivesManager* levels_manager = nullptr;
  std::string animTrain;                // "pickup", "Drop", or empty: no train copy
  std::vector<engine::GameObject*> onStop;  // activated when the train is held

  bool staged() const { return staged_; }

  void update() override;
  void onDisable() override;

  static void reflect(engine::TypeBuilder<StationStage>& t) {
    t.field("zone", &StationStage::zone, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("levels_manager", &StationStage::levels_manager, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("animTrain", &StationStage::animTrain)
        .field("onStop", &StationStage::onStop);
  }

 private:
  bool staged_ = false;
};

}  // namespace stations
