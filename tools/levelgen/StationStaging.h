#pragma once
// What a player sees around a station stop besides the stop itself: the animated copy of every
// train (doors that open), the station camera, the open-door button, the mission-completed
// strip, the station readout on the driving screen, the drop-off passengers and the
// cut-scenes, and the staging component on every stop group that brings them on.
#include <string>
#include <vector>

#include "Content.h"
#include "SceneJson.h"
#include "Stations.h"

namespace levelgen {

struct StagingIds {
  std::string levelManager = "levelmanager";
  std::string mainCanvas = "ui_main";      // the speed and experience panel
  std::string mainCamera = "maincamera";
  std::string throttle = "ui_throttle";
  std::string stationCamera = "station_camera";
  std::string stationRig = "station_camera_rig";
  std::string openDoorButton = "ui_open_doors";
  std::string stationText = "ui_station_name";
  std::string stationDistance = "ui_station_metres";
  std::string stopMarker = "predicted_stop";
  std::vector<std::string> animTrains;     // by train index
};

// The animated copies of the trains, from the built train roots (same names, no followers,
// colliders, cameras or sounds; doors on the passenger cars).
std::vector<Json> animTrainCopies(const std::vector<Json>& trainRoots, const TrainsSpec& trains, StagingIds& ids);

// The station camera rig, the station canvas (open-door button, mission-completed strip,
// station readout) and the station readout's own component.
std::vector<Obj> stationStagingObjects(const StagingIds& ids);

// The level setup's door-operation fields and its distance readout.
void wireDoorOperations(Json& levelManager, const StagingIds& ids);

// The shared passenger group (mode 0) stands at the current station.
void followCurrentStation(Obj& passengerRoot, const std::string& groupId, const StagingIds& ids);

// What one stop brings on besides its zone, all standing in the station building: the
// drop-off passengers, cut-scenes, mode 1's own waiting passengers.
struct StopExtras {
  std::vector<Obj> objects;         // children of the station building
  std::vector<std::string> onStop;  // activated when the zone holds the train
  std::string pickUpAnim;           // the zone's passenger group (mode 1), or empty
};
StopExtras stopExtras(const StationPlacement& p, const std::string& nextStopGroup, const StagingIds& ids);

// The StationStage of a stop group.
Json stationStage(const StationPlacement& p, const std::vector<std::string>& onStop, const StagingIds& ids);

}  // namespace levelgen
