#pragma once
// What passengers.json describes (see content/README.md): the figures' looks, and who waits,
// walks, boards and alights at a station, in the platform's own frame.
#include <array>
#include <string>
#include <vector>

namespace levelgen {

struct FigureLook {
  std::string name;
  std::array<double, 4> skin{}, hair{}, top{}, legs{}, shoes{};
  std::string hair_style = "short";  // "short", "long", "bun" or "cap"
  bool coat = false;                 // a long top down to the knees
  double height = 1.0;               // scale of a 1.75 unit figure
};

struct WaypointEventSpec {
  int at = 0;           // waypoint index
  std::string action;   // "idle", "walk", "sit" or "pause"
  double seconds = 0;   // for "pause"
};

// Platform frame: x across the platform (the track's side at negative x, the safety line at
// x = -1.8), z along it, y = 0 on the deck.
struct CharacterSpec {
  std::string figure;
  std::vector<std::array<double, 2>> path;  // x, z waypoints; the figure waits at the first
  double speed = 1.2;                       // [units per s]
  std::string loop = "once";
  std::vector<WaypointEventSpec> events;
  bool lookAtTrain = false;  // turns its head to the train door
  bool phone = false;        // holds a phone up in its right hand
};

struct NavWalkerSpec {
  std::string figure;
  std::array<double, 2> at{};  // x, z
  std::array<double, 2> to{};  // alighting passengers only: where they go
};

struct PassengersSpec {
  std::vector<FigureLook> figures;
  std::vector<CharacterSpec> characters;  // five: the group level setup picks two from
  std::vector<NavWalkerSpec> boarding;
  std::vector<NavWalkerSpec> alighting;
  bool camera = false;  // the group's own camera; without one the station camera shows the stop
  std::array<double, 3> cameraAt{}, cameraLookAt{};  // platform frame
};

}  // namespace levelgen
