#pragma once
// What the two drop-off components share: on an object named "Drop" whose children are the
// alighting passengers, the walk-off clip, their vanishing, the mission-completed strip and
// the result scene. Not a scene component itself.
#include "engine/core/Component.h"

namespace passengers {

class DropOff : public engine::Component {
 public:
  static constexpr const char* kDropName = "Drop";
  static constexpr const char* kWalkClip = "Move_Walk225";
  static constexpr const char* kStripName = "ObjectiveStrip";
  static constexpr const char* kMissionCompleted = "            Mission Completed";
  static constexpr float kVanishDelay = 5.0f;     // [s]
  static constexpr float kStripDelay = 4.0f;      // [s]
  static constexpr float kResultDelay = 10.0f;    // [s]

 protected:
  bool namedDrop() const { return gameObject().name() == kDropName; }
  void walkOff(engine::GameObject& figure);  // plays its walk-off clip
  void hide(engine::GameObject* canvas, const char* field);
  engine::Routine DelayDrop();                              // the figures vanish
  engine::Routine LevelComplete(engine::GameObject* canvas);  // the mission-completed strip
  engine::Routine LoadLEvel();                              // the result scene
};

}  // namespace passengers
