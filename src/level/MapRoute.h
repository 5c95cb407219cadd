#pragma once
// Fits a layout's route map to the level being played. Levels L and L + 10 share the layout
// (and so the map) but not their stations: each mode has a holder of route points (child 0
// the end point, then the stations in route order), a group of markers (the images, end
// marker first), a checkpoint chain as long as the bar must run for that route, and the
// markers on the track the cars report ("Point", named as the chain's checkpoints). When the
// map is switched on, before its first frame, this hands the played mode's points, markers
// and chain to the Map, and hides the other mode's markers, chain and track markers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace level {

class MapRoute : public engine::Component {
 public:
  std::vector<engine::GameObject*> routePoints;  // by mode: child 0 the end, then the stations
  std::vector<engine::GameObject*> markerSets;   // by mode: the marker images in order
  std::vector<engine::GameObject*> checkPointSets;  // by mode: the chain; empty keeps the Map's own
  std::vector<engine::GameObject*> trackPointSets;  // by mode: the "Point" markers on the track

  void awake() override;

  static void reflect(engine::TypeBuilder<MapRoute>& t) {
    t.field("routePoints", &MapRoute::routePoints, engine::rules::atLeast(2))
        .field("markerSets", &MapRoute::markerSets, engine::rules::atLeast(2))
        .field("checkPointSets", &MapRoute::checkPointSets)
        .field("trackPointSets", &MapRoute::trackPointSets);
  }

 private:
  engine::FaultOnce faults_;
};

}  // namespace level
