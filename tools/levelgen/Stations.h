#pragma once
// The stations of every level (content/gameplay/stations.json): where each stop zone and its
// platform stand, and the scene objects built from them. Other generator parts (passengers,
// track-side markers) read the placements to put their own things at the stations.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Content.h"
#include "ContentFaults.h"
#include "progress/GameData.h"
#include "SceneJson.h"
#include "Track.h"

namespace levelgen {

// Reads stations.json from `dir`; throws ContentError naming the entry at fault.
// stations.json, its faults gathered in `faults`; without a level table (layouts.json is at
// fault) the levels are read but not counted.
StationsSpec readStations(const std::string& dir, const progress::data::LevelTable* levels, ContentFaults& faults);
// The same on its own: every fault in one ContentError.
StationsSpec loadStations(const std::string& dir, const progress::data::LevelTable& levels);

// One stop of one level, as placed along its track.
struct StationPlacement {
  int level = 0;              // from 1
  int mode = 0;               // the level's mode
  int dropTable = 0;          // DropObjective's nexttarget entries: levels 4 to mode 0's last
  int stop = 0;               // 0-based along the level's route
  bool last = false;          // the level's last stop
  std::string name;           // shown on the name board
  std::string kind;           // "pickup", "drop" or "none"
  std::string path;           // "Path1" or "Path2"
  double along = 0;           // the zone's middle along the path, within one loop [units]
  double ahead = 0;           // from the lead car's start [units]
  glm::dvec3 trackPoint{0};   // the zone's middle on the track
  double yaw = 0;             // the track's heading there [deg]
  int side = 1;               // platform side: 1 = +X of the heading
  glm::dvec3 platform{0};     // the platform's centre (its deck top is kDeckHeight above)
  double zoneLength = 0;      // [units]
  double platformLength = 0;  // [units]
  std::array<double, 4> accent{};  // the level's station colour
  std::string zoneId;         // scene id of the zone (LevelObjectives) object
  std::string stopGroupId;    // scene id of the zone's parent (switched off at the hand-over)
  std::string stationId;      // scene id of the station building group
};

inline constexpr double kPlatformOffset = 4.2;  // platform centre from the track's centre [units]
inline constexpr double kPlatformWidth = 4.0;   // [units]
inline constexpr double kDeckHeight = 1.0;      // platform top above the rails' foot [units]

// How long a stop's platform is: the mode's zone and platformExtra; a halt ("none") is shorter.
double platformLengthFor(const StationsSpec& s, int mode, const std::string& kind);
// Where a platform of `length` may have its middle, as `ahead` of a route starting `start`
// along `t`: the ranges over one loop, in order (each comes again a loop further on).
std::vector<Track::Stretch> stationRoom(const Track& t, double start, double length);
// The fitting `ahead` values nearest `ahead` below and above it (-1: none that way).
std::pair<double, double> nearestRoom(const std::vector<Track::Stretch>& room, double loop, double ahead);

// Every stop of every level, level by level, in route order. Throws ContentError when a stop
// does not fit (off a straight, overlapping the next, too near the start) or when the levels
// of a shared layout have the same stations.
std::vector<StationPlacement> placeStations(const Content& content, const std::vector<Track>& tracks);

// The children of level L's objective group: the station buildings and one group per stop
// holding its zone and its staging; only the first stop's group starts active.
struct StagingIds;
std::vector<Obj> levelStationObjects(const std::vector<StationPlacement>& all, int level, const StagingIds& ids);

}  // namespace levelgen
