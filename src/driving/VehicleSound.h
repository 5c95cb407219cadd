#pragma once
// The running sound of a vehicle: the audio source plays while the path follower on this
// object moves faster than 1 world unit per second, and stops otherwise.
//
// Stopping a source also stops its one-shots, so a vehicle whose object takes one-shots too
// (the lead car's brake and crash) names a source of the running sound's own in `source`.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace driving {

class VehicleSound : public engine::Component {
 public:
  static constexpr float kRunning = 1.0f;  // world units per [s]; strictly above it the sound runs

  engine::AudioSource* source = nullptr;  // the running sound; empty: the audio source on this object

  void update() override;

  static void reflect(engine::TypeBuilder<VehicleSound>& t) { t.field("source", &VehicleSound::source); }

 private:
  engine::FaultOnce faults_;
};

}  // namespace driving
