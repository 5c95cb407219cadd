#pragma once
// Fits a layout's route map to the level being played. Levels L and L + 10 share the layout
// (and so the map) but not their stations: each mode has a holder of route points (child 0
// the end point, then the stations in route order) and a group of markers (the images, end
// marker first). When the map is switched on, before its first frame, this hands the played
// mode's points and markers to the Map and hides the other mode's markers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace level {

class MapRoute : public engine::Component {
 public:
  std::vector<engine::GameObject*> routePoints;  // by mode: child 0 the end, then the stations
  std::vector<engine::GameObject*> markerSets;   // by mode: the marker images in order

  void awake() override;

  static void reflect(engine::TypeBuilder<MapRoute>& t) {
    t.field("routePoints", &MapRoute::routePoints, engine::rules::atLeast(2))
        .field("markerSets", &MapRoute::markerSets, engine::rules::atLeast(2));
  }

 private:
  engine::FaultOnce faults_;
};

}  // namespace level
