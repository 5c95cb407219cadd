#pragma once
// The twelve trains: an inactive root per train (with its Camera_Views record) whose direct
// children are the cars, lead car first, each with its path follower, collider and body.
#include <string>
#include <vector>

#include "Content.h"
#include "SceneJson.h"

namespace levelgen {

// What the cars' scene data points at before level setup moves them to their layout.
struct TrainLinks {
  std::string pathId;     // the path object the followers start on
  std::string startNodeId;
  int startNode = 0;
  std::string engineClipId;
  glm::dvec3 position{0.0};  // where the inactive roots stand
  double yaw = 0.0;          // [deg]
};

struct BuiltTrain {
  Obj root;
  std::string destinationId;  // boarding destination placeholder on the lead car
};

// Centre-to-centre distance from the lead car back to car k, [units].
double carOffset(const TrainSpec& train, double gap, std::size_t k);
// From the lead car's centre to the tail of the last car, [units].
double trainLength(const TrainSpec& train, double gap);

// Throws ContentError for an unknown car kind.
std::vector<BuiltTrain> buildTrains(const TrainsSpec& desc, const TrainLinks& links);

}  // namespace levelgen
