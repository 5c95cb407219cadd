#include "driving/Camera_Views.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "level/LevelObjectivesManager.h"

namespace driving {

void Camera_Views::start() {
  levels_manager = engine::SceneManager::instance().findObjectOfType<level::LevelObjectivesManager>();
}

void Camera_Views::Calculate_Distance() {
  if (!levels_manager) {
    faults_.report(*this, "levels_manager", "no LevelObjectivesManager in the scene");
    return;
  }
  if (!positioner) return;  // reported by the field rule
  engine::GameObject* station = levels_manager->Current_Map_object;
  if (!station) return;  // no station reached yet
  cumulatedDistance = engine::roundHalfEven(glm::distance(positioner->position(), station->position()));
  if (levels_manager->Distance_Text) levels_manager->Distance_Text->text = std::to_string(cumulatedDistance);
  else faults_.report(*levels_manager, "Distance_Text", "is missing");
}

}  // namespace driving
