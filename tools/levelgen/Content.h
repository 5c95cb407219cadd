#pragma once
// What a level designer writes in content/gameplay/ (see content/README.md), parsed and
// checked. Every loader throws ContentError with the file and the entry at fault.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "PassengersSpec.h"
#include "progress/GameData.h"
#include "StationsSpec.h"
#include "TracksideSpec.h"

namespace levelgen {

using V2 = std::array<double, 2>;
using V3 = std::array<double, 3>;
using Rgba = std::array<double, 4>;

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Segment {
  double straight = 0.0;  // length of a straight, [units]; 0 for a curve
  double rise = 0.0;      // height gained along a straight, [units]
  double turn = 0.0;      // heading change of a curve, [deg]; positive = yaw grows
  double radius = 0.0;    // of a curve, [units]
};

struct PathSpec {
  std::string name;
  V3 start{};
  double heading = 0.0;  // [deg] yaw at node 0
  std::vector<Segment> segments;
};

struct TrackSpec {
  double nodeSpacing = 3.0;  // wanted distance between nodes, [units]
  std::vector<PathSpec> paths;
};

struct LayoutSpec {
  std::string path;
  int startNode = 0;
  int minutes = 5;  // the countdown's start
};

struct CarSpec {
  std::string kind;
  double length = 10.0;  // [units]
};

struct TrainSpec {
  std::string name;
  int topSpeed = 60;  // speedometer reading at full throttle
  Rgba body{}, accent{};
  std::vector<CarSpec> cars;
};

struct TrainsSpec {
  double carGap = 1.2;     // between car bodies, [units]
  double turnSpeed = 6.0;  // followers' turn rate, fraction per [s]
  std::vector<TrainSpec> trains;
};

struct PlatformSpec {
  std::string path;
  int node = 0;
  int side = 1;          // 1: on the +X side of the track's heading, -1: the other
  double length = 60.0;  // [units]
};

struct SceneryArea {
  V3 center{};
  V2 size{};  // x, z extents, [units]
  Rgba color{};
};

struct ScenerySpec {
  unsigned rngStart = 1;
  std::string skybox = "day";
  SceneryArea ground, water;
  V2 scatterMin{}, scatterMax{};  // x, z
  double trackClearance = 14.0;   // no tree or building closer to a track, [units]
  int treeCount = 0;
  double treeClearance = 3.0;
  int buildingCount = 0;
  double buildingClearance = 10.0;
  std::vector<PlatformSpec> platforms;
};

struct Content {
  TrackSpec track;
  progress::data::LevelTable levels;  // from layouts.json, as the game reads it
  std::vector<LayoutSpec> layouts;
  TrainsSpec trains;
  ScenerySpec scenery;
  StationsSpec stations;
  TracksideSpec trackside;
  PassengersSpec passengers;
};

// layouts.json: the game's level table and the layouts the scene places them on.
void readLevelPlan(const std::string& dir, progress::data::LevelTable& table, std::vector<LayoutSpec>& layouts);

// Reads track.json, layouts.json, trains.json, scenery.json, stations.json, trackside.json
// and passengers.json from `dir`.
Content loadContent(const std::string& dir);

}  // namespace levelgen
