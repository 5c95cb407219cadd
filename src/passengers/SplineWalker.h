#pragma once
// A passenger's walk along its waypoint path: the engine's path mover with the game's hooks.
// Enabling it starts the walk in the walking pose (station stops and the train doors enable
// it); every start and resume also sets the figure's walk pose. Disabling it (also when the
// passenger or its group is switched off) puts the passenger back at its path's first point
// with its first-frame rotation and leaves the walker disabled, so that showing the passenger
// again does not set it walking.
#include "engine/core/Registry.h"
#include "engine/nav/WaypointMover.h"

namespace passengers {

class Anim_Handler;

class SplineWalker : public engine::WaypointMover {
 public:
  void startMove() override;
  void resume() override;

  void start() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeBuilder<SplineWalker>& t) { describe(t); }

 private:
  Anim_Handler* anim_handler = nullptr;  // the passenger's; may be absent
  SplineWalker* walker = nullptr;        // this walker, as found on the first frame
  engine::Vec3 rotation{0.0f};           // the passenger's local Euler angles on the first frame, [deg]
  bool recorded_ = false;
};

}  // namespace passengers
