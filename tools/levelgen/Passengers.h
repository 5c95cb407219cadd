#pragma once
// The passengers of every station (content/gameplay/passengers.json): the group of five the
// level setup picks two from, with their walking paths to the train; boarding passengers that
// walk over the nav mesh to the train and alighting ones that walk off; the camera that shows
// them during a stop; and the nav mesh of every platform. The group is built once and stands
// at whichever platform the train stops at (PassengerStage).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ContentFaults.h"
#include "PassengersSpec.h"
#include "SceneJson.h"

namespace levelgen {

struct StationPlacement;

// Reads passengers.json from `dir`; throws ContentError naming the entry at fault.
// passengers.json, its faults gathered in `faults`.
PassengersSpec readPassengers(const std::string& dir, ContentFaults& faults);
// The same on its own: every fault in one ContentError.
PassengersSpec loadPassengers(const std::string& dir);

// Where a platform stands: its deck top's centre, turned so the track runs along its z on the
// negative x side. `geometryId` is the object whose shapes make the platform's nav mesh.
struct PlatformPlacement {
  glm::dvec3 deckTop{0.0};
  double yaw = 0.0;  // [deg]
  std::string geometryId;
  int level = 0;  // 1..20: the level whose stop it serves
};

std::vector<PlatformPlacement> platformsOf(const std::vector<StationPlacement>& stations);

// The root objects: the "pickAnim" object with its group, the platform spots (one group per
// level, so the passengers stand only on a platform of the level played) and the nav mesh
// sources. Throws ContentError when the content names a figure it does not describe.
std::vector<Obj> buildPassengers(const PassengersSpec& spec, const std::vector<PlatformPlacement>& platforms);

}  // namespace levelgen
