#include "driving/Camera_Views.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

namespace driving {

void Camera_Views::start() {
  levels_manager = engine::SceneManager::instance().findObjectOfType<StationDistance>();
}

void Camera_Views::Calculate_Distance() {
  if (!levels_manager) {
    faults_.report(*this, "levels_manager", "no LevelObjectivesManager in the scene");
    return;
  }
  if (!positioner) return;  // reported by the field rule
  engine::GameObject* station = levels_manager->currentStation();
  if (!station) return;  // no station reached yet
  cumulatedDistance = engine::roundHalfEven(glm::distance(positioner->position(), station->position()));
  // A missing label is reported by the level setup's field rule.
  if (engine::Text* label = levels_manager->distanceLabel()) label->text = std::to_string(cumulatedDistance);
}

}  // namespace driving
