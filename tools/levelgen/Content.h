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

// A fault of the content. One raised by a reader names its file and the entry ("where", a
// path such as levels[12].stops[2].side) apart, so the report can give the line and the
// level's own number; `file` is empty for a fault told in one message.
struct ContentError : std::runtime_error {
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}
  ContentError(std::string inFile, std::string at, std::string fault)
      : std::runtime_error(inFile + ": " + (at.empty() ? "" : at + ": ") + fault),
        file(std::move(inFile)), where(std::move(at)), what_(std::move(fault)) {}
  std::string file, where, what_;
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

// A prop put where the designer says: at a point, or in a row beside a level's route.
struct PropPlacement {
  bool row = false;
  V2 at{};               // a single prop's x, z
  int level = 0;         // row: beside this level's route,
  double from = 0;       // from this far ahead of its start [units]
  double to = 0;         // to this far [units]
  double every = 10;     // one prop each [units]
  int side = 1;          // 1: the +X side of the heading, -1: the other
  double offset = 12;    // from the track's centre line [units]
};

struct ScenerySpec {
  unsigned rngStart = 1;
  std::string skybox = "day";
  SceneryArea ground, water;
  V2 scatterMin{}, scatterMax{};  // x, z
  double trackClearance = 14.0;   // no tree or building closer to a track, [units]
  int treeCount = 0;
  double treeClearance = 3.0;
  std::vector<PropPlacement> placedTrees;  // before the scattered ones, which keep clear of them
  int buildingCount = 0;
  double buildingClearance = 10.0;
  std::vector<PlatformSpec> platforms;
};

struct Content {
  std::string dir;  // where it was read: fault reports find their lines there
  TrackSpec track;
  progress::data::LevelTable levels;  // from layouts.json, as the game reads it
  std::vector<LayoutSpec> layouts;
  TrainsSpec trains;
  ScenerySpec scenery;
  StationsSpec stations;
  TracksideSpec trackside;
  PassengersSpec passengers;
};

// Reads track.json, layouts.json, trains.json, scenery.json, stations.json, trackside.json
// and passengers.json from `dir`. Throws one ContentError with a line for every fault found.
Content loadContent(const std::string& dir);

}  // namespace levelgen
