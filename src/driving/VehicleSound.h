#pragma once
// The running sound of a vehicle: the audio source on its object plays while the path
// follower there moves faster than 1 world unit per second, and stops otherwise.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace driving {

class VehicleSound : public engine::Component {
 public:
  static constexpr float kRunning = 1.0f;  // world units per [s]; strictly above it the sound runs

  void update() override;

  static void reflect(engine::TypeBuilder<VehicleSound>&) {}

 private:
  engine::FaultOnce faults_;
};

}  // namespace driving
