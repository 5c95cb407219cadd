#pragma once
// The running gear of one vehicle: wheel pivots (turned about x) with a tyre and a spoke bar so
// the turn shows, the first one spun by WheelSpin, the others copying it (RotationForWheel on
// the vehicle), and VehicleSound where the vehicle carries its running sound.
#include <string>
#include <vector>

#include "SceneJson.h"

namespace levelgen {

struct WheelSet {
  double diameter = 0.9;  // [units]
  double width = 2.4;     // across the vehicle, [units]
  double height = 0.45;   // wheel centre above the vehicle's origin, [units]
  std::vector<double> axles;  // z of each axle, [units]; the first is the reference
  std::vector<double> steered;  // z of steered axles (copy the whole rotation), [units]
  std::vector<double> sides{0.0};  // x of each wheel on an axle: one across, or a left and a right [units]
};

// Adds the wheels under `vehicle` and, on a child after them, their RotationForWheel; ids start
// with `prefix`.
void addWheels(Obj& vehicle, const std::string& prefix, const WheelSet& wheels);

// The four axles of a rail car of `length`, a wheel on each rail.
WheelSet railWheels(double length);
// The three coupled drivers of a steam engine of `length`.
WheelSet steamWheels(double length);

// How a running sound follows the speed (VehicleSound's fields): pitch and volume go from the
// "AtRest" values to the "AtTop" ones up to `topSpeed` [units/s]; 0 keeps them as they are. It
// fades out over `fadeTime` [s] when the vehicle stops (and in as it starts); 0 stops it at once.
struct RunningVoice {
  double topSpeed = 0, pitchAtRest = 1, pitchAtTop = 1, volumeAtRest = 1, volumeAtTop = 1, fadeTime = 0;
};

// The running sound of a vehicle whose object carries a WayPath: VehicleSound on it and the
// looping `clipId` on a child of its own, so stopping it never cuts a one-shot on the vehicle.
void addRunningSound(Obj& vehicle, const std::string& prefix, const std::string& clipId, double volume,
                     const RunningVoice& voice = {});

// A train's lead car: the engine of its kind (steam, diesel or electric, by the lead car's
// kind) following the speed up to `topSpeed` [units/s], its standing rumble, the brake squeal
// and the wheels' clicks over the rail joints. The clips are the gameplay scene's.
void addTrainSound(Obj& lead, const std::string& prefix, const std::string& leadKind, double topSpeed);
// The gameplay scene's clip of the engine for a lead car of this kind.
std::string engineClipFor(const std::string& leadKind);

}  // namespace levelgen
