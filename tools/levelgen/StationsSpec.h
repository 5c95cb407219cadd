#pragma once
// What stations.json describes: each level's route of stops (see content/README.md).
#include <array>
#include <string>
#include <vector>

namespace levelgen {

struct StopSpec {
  std::string name;
  std::string kind;   // "pickup", "drop" or "none"
  double ahead = 0;   // from the lead car's start to the zone's middle, along the track [units]
  int side = 1;       // platform on the +X side of the heading (1) or the other (-1)
};

struct LevelStationsSpec {
  int level = 0;  // 1..20
  std::array<double, 4> accent{};
  std::vector<StopSpec> stops;
};

struct StationsSpec {
  std::array<double, 2> zoneLength{60, 45};  // by mode, [units]
  double platformExtra = 14;                 // platform longer than its zone, [units]
  std::vector<LevelStationsSpec> levels;     // in level order, all twenty
};

}  // namespace levelgen
