#pragma once
// Keeps its object at the current station (the level setup's `Current_Map_object`): placed at
// `offset` in the station's frame (its position and turn, not its size), and turned to look at
// `lookAt` in that frame when `look` is set. It moves only while `holdWhileActive` is inactive,
// so what it carries does not jump while it is on show (the current station can change during
// a stop). The station camera rig and the shared passenger group use it.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace level {
class LevelObjectivesManager;
}

namespace stations {


class FollowCurrentStation : public engine::Component {
 public:
  level::LevelObjectivesManager* levels_manager = nullptr;
  engine::Vec3 offset{0.0f};  // in the station's frame [units]
  bool look = false;
  engine::Vec3 lookAt{0.0f};  // in the station's frame [units]
  engine::GameObject* holdWhileActive = nullptr;

  void lateUpdate() override;

  static void reflect(engine::TypeBuilder<FollowCurrentStation>& t) {
    t.field("levels_manager", &FollowCurrentStation::levels_manager, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("offset", &FollowCurrentStation::offset)
        .field("look", &FollowCurrentStation::look)
        .field("lookAt", &FollowCurrentStation::lookAt)
        .field("holdWhileActive", &FollowCurrentStation::holdWhileActive);
  }

 private:
  engine::GameObject* placedAt_ = nullptr;  // the station it stands at
};

}  // namespace stations
