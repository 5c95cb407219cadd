#pragma once
// The running sound of a vehicle: the audio source plays while the path follower on this
// object moves faster than 1 world unit per second, and stops otherwise.
//
// Stopping a source also stops its one-shots, so a vehicle whose object takes one-shots too
// (the lead car's brake and crash) names a source of the running sound's own in `source`.
//
// A train's lead car asks for more, each part optional (scene data leaves them empty):
// - the running sound follows the speed: with `topSpeed` above 0 its pitch and volume go from
//   the "AtRest" values to the "AtTop" ones as the speed goes from 0 to `topSpeed`, and rise a
//   little more while the train gathers speed (the engine working);
// - `idle` plays the standing rumble while the running sound does not;
// - `squeal` (a looping brake squeal) plays at a volume that follows the deceleration;
// - `clicks` plays `clickClip` once per `jointSpacing` travelled, the wheels over rail joints.
// - with `fadeTime` above 0 the running sound fades out over that time instead of stopping at
//   once (a road vehicle pulling up at the end of its road), and fades in as it starts again.
// While the game is paused (time scale 0) all of them are silent.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace driving {

class VehicleSound : public engine::Component {
 public:
  static constexpr float kRunning = 1.0f;  // world units per [s]; strictly above it the sound runs

  engine::AudioSource* source = nullptr;  // the running sound; empty: the audio source on this object
  float topSpeed = 0.0f;      // world units per [s]; 0: the running sound keeps its pitch and volume
  float pitchAtRest = 1.0f;
  float pitchAtTop = 1.0f;
  float volumeAtRest = 1.0f;  // times the running sound's own volume
  float volumeAtTop = 1.0f;
  engine::AudioSource* idle = nullptr;
  engine::AudioSource* squeal = nullptr;
  float fullSqueal = 0.6f;    // world units per [s^2] of deceleration for the squeal's full volume
  engine::AudioSource* clicks = nullptr;
  engine::AudioClip* clickClip = nullptr;
  float jointSpacing = 0.0f;  // world units between rail joints; 0: no clicks
  float fadeTime = 0.0f;      // [s] the running sound takes to fade out and in; 0: stops at once

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<VehicleSound>& t) {
    t.field("source", &VehicleSound::source)
        .field("topSpeed", &VehicleSound::topSpeed, {.min = 0})
        .field("pitchAtRest", &VehicleSound::pitchAtRest, {.min = 0.1, .max = 4})
        .field("pitchAtTop", &VehicleSound::pitchAtTop, {.min = 0.1, .max = 4})
        .field("volumeAtRest", &VehicleSound::volumeAtRest, {.min = 0, .max = 1})
        .field("volumeAtTop", &VehicleSound::volumeAtTop, {.min = 0, .max = 1})
        .field("idle", &VehicleSound::idle)
        .field("squeal", &VehicleSound::squeal)
        .field("fullSqueal", &VehicleSound::fullSqueal, {.min = 0.01})
        .field("clicks", &VehicleSound::clicks)
        .field("clickClip", &VehicleSound::clickClip)
        .field("jointSpacing", &VehicleSound::jointSpacing, {.min = 0})
        .field("fadeTime", &VehicleSound::fadeTime, {.min = 0});
  }

 private:
  void startOrStop(engine::AudioSource& running, bool runs, float dt);
  void follow(engine::AudioSource& running, float speed, float dt);
  void brakeSqueal(float speed, float dt);
  void wheelClicks(float speed, float dt);
  static void silence(engine::AudioSource* s);

  engine::FaultOnce faults_;
  float baseVolume_ = -1.0f;   // the running sound's own volume, read on the first frame
  float idleVolume_ = -1.0f;
  float squealVolume_ = -1.0f;
  float lastSpeed_ = 0.0f;     // world units per [s]
  float acceleration_ = 0.0f;  // smoothed, world units per [s^2]
  float sinceJoint_ = 0.0f;    // world units
  float fade_ = 0.0f;          // the running sound's fade, 0 (silent) to 1 (full), with fadeTime
};

}  // namespace driving
