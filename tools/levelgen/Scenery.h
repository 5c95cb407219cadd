#pragma once
// The world around the tracks: sun, ground, water, the rails drawn along both paths, station
// platforms, and trees and buildings scattered by a fixed rng start value.
#include <map>
#include <string>
#include <vector>

#include "Content.h"
#include "SceneJson.h"
#include "Track.h"

namespace levelgen {

// Where the designer's trees stand (scenery.json trees.placed): the points, and each row's
// trees every `every` units beside its level's route. Throws ContentError for a row of no
// level, or a tree on the rails.
struct PlacedSpot {
  double x, z;
  std::string where;  // its entry in scenery.json
};
std::vector<PlacedSpot> placedTreeSpots(const Content& content, const std::vector<Track>& tracks);

// `pathIds` maps a path name to the id of its path object. Throws ContentError for a
// platform on an unknown path or node.
std::vector<Obj> buildScenery(const ScenerySpec& desc, const std::vector<Track>& tracks,
                              const std::map<std::string, std::string>& pathIds,
                              const std::vector<PlacedSpot>& placed = {});

// Where platform `i` of the scenery stands (for placing passengers next to it).
glm::dvec3 platformPosition(const PlatformSpec& p, const Track& track);

}  // namespace levelgen
