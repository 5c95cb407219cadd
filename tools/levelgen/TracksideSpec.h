#pragma once
// What trackside.json describes: speed limits, level crossings and standing trains along each
// level's route (see content/README.md).
#include <string>
#include <vector>

namespace levelgen {

struct LimitSpec {
  double ahead = 0;  // from the lead car's start, along the track [units]
  double limit = 0;  // displayed units
};

struct CrossingSpec {
  double ahead = -1;   // road centre from the lead car's start [units]; < 0: placed by `after`
  int after = -1;      // between stop `after` and the next (-1: between the start and stop 0)
  std::vector<std::string> vehicles;  // "car", "bus" or "truck"; several make a group crossing
  double limit = 0;    // limit taken at the closing marker; 0: none
};

struct LevelTracksideSpec {
  int level = 0;
  double lineLimit = 0;  // 0: the file's default
  std::vector<LimitSpec> limits;
  std::vector<CrossingSpec> crossings;
  bool obstacle = true;  // a standing train past the last station
};

struct TracksideSpec {
  double lineLimit = 60;       // displayed units, on the open line
  double stationLimit = 35;    // taken at the warning before a station
  double stopBefore = 110;     // warning marker before a platform's near end [units]
  double closeBefore = 85;     // closing marker before the road [units]
  double breakBefore = 16;     // judge marker before the road [units]
  double obstaclePast = 45;    // standing train past the last platform's far end [units]
  std::vector<LevelTracksideSpec> levels;  // in level order, all twenty
};

}  // namespace levelgen
