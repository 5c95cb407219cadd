#pragma once
// The record on every train root: the train's camera views (the first four are cycled by
// the level setup) and its car speed at throttle 1. It can also show the straight-line
// distance from `positioner` to the current station in the level setup's distance label.
#include <vector>

#include "engine/core/SceneFault.h"
#include "engine/core/Component.h"
#include "driving/StationDistance.h"
#include "engine/core/Registry.h"
#include "progress/GameData.h"

namespace driving {

class Camera_Views : public engine::Component {
 public:
  std::vector<engine::GameObject*> views;  // this train's camera-view objects
  float TrainSpeed = 0.0f;                 // world units per [s] at throttle 1

 private:
  int cumulatedDistance = 0;  // [world units], rounded
  StationDistance* levels_manager = nullptr;  // the level setup, found on the first frame

 public:
  engine::GameObject* positioner = nullptr;  // the point the distance is measured from

  // Nothing in the game's code calls it; a scene may bind it to show the readout.
  void Calculate_Distance();
  int distance() const { return cumulatedDistance; }

  void start() override;

  static void reflect(engine::TypeBuilder<Camera_Views>& t) {
    t.field("views", &Camera_Views::views, {.required = true, .minCount = progress::data::kCameraViews})
        .field("TrainSpeed", &Camera_Views::TrainSpeed, {.min = 0})
        .field("positioner", &Camera_Views::positioner, {.required = true})
        .method("Calculate_Distance", &Camera_Views::Calculate_Distance);
  }

 private:
  engine::FaultOnce faults_;
};

}  // namespace driving
