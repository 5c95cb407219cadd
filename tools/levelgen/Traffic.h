#pragma once
// Road traffic and standing trains: the road across the track at a level crossing with its
// lanes, vehicles and "SignalOpen" markers, and a train of wagons that stages a crash.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Content.h"
#include "SceneJson.h"

namespace levelgen {

inline constexpr int kWagons = 3;
inline constexpr double kWagonPitch = 11.0;  // centre to centre along the track [units]

bool isVehicleKind(const std::string& kind);  // "car", "bus" or "truck"

struct TrafficLinks {
  std::string trafficManager;  // object with the TrafficManager
  std::string crashClip;       // AudioClip played when the train hits a vehicle
  std::string engineClip;      // AudioClip of a road vehicle's running sound
};

struct RoadCrossing {
  glm::dvec3 centre{0};  // where the road crosses the track
  double trackYaw = 0;   // the track's heading there [deg]
  bool group = false;    // the traffic entry is a group of vehicles (shown on close)
  std::vector<std::string> vehicles;
  std::string idPrefix;  // the traffic entry gets idPrefix + "_traffic"
};

// The road, its lanes (paths), its vehicles and their "SignalOpen" markers.
std::vector<Obj> buildRoadCrossing(const RoadCrossing& road, const TrafficLinks& links);

struct StandingTrain {
  std::string id;
  std::string camera, cameraAbove, explosion, crashClip;  // ids
  struct Wagon {
    glm::dvec3 position;
    double yaw;
    std::string path, node;  // ids of the track path and of the node the wagon stands at
    int nodeIndex;
  };
  std::vector<Wagon> wagons;  // the one nearest the oncoming train first
};

Obj buildStandingTrain(const StandingTrain& t);

}  // namespace levelgen
