#pragma once
// The route map of one layout: a bar that starts full and runs down with the train's speed,
// and markers for the route's end and its intermediate points (the stations).
//
// On the first frame the map measures the checkpoint chain (the children of `checkPoints`),
// pulls its nearest checkpoints onto the train and onto `endPoint` (keeping their heights),
// and places each marker's height in proportion to the distance along the chain: -200 at the
// route's start, 0 at the chain's full length. The trigger points of the cars report every
// checkpoint passed through UpdatePoint(); checkpoints are matched by name.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "progress/GameData.h"

namespace level {

class Map : public engine::Component {
 public:
  engine::Slider* map = nullptr;             // the bar, found on child 0 on the first frame
  engine::GameObject* checkPoints = nullptr;  // its direct children are the chain, in order
  engine::GameObject* vehiclePoint = nullptr; // the first active object tagged "car"
  engine::GameObject* endPoint = nullptr;
  std::vector<engine::GameObject*> otherPoints;
  std::vector<engine::Image*> mapPoints;  // 0: end point, i + 1: otherPoints[i]

 private:
  float totalDistance = 0.0f;  // [world units], the whole chain
  int firstIndex = 0;          // checkpoint at the train's start
  int lastIndex = 0;           // checkpoint at the end point
  int index = 0;               // result of the last nearest search

 public:
  int currentIndex = 0;  // checkpoint passed last

 private:
  engine::GameObject* nearestPoint = nullptr;  // result of the last nearest search

 public:
  bool reverse = false;  // the route runs towards lower indices (end marker only)

  static constexpr float kBarRate = progress::data::kRouteBarRate;  // bar units per world unit travelled
  static constexpr float kMarkerSpan = 200.0f; // [px] from the start marker height to 0

  void initializeMap();
  void adjustMapPoints();
  void findNearestCheckPoint(engine::GameObject* mapPoint);
  void UpdatePoint(engine::Collider* other);

  // Run-time state, read by tests and the HUD.
  float total() const { return totalDistance; }
  int first() const { return firstIndex; }
  int last() const { return lastIndex; }
  int nearestIndex() const { return index; }
  engine::GameObject* nearest() const { return nearestPoint; }

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<Map>& t) {
    t.field("map", &Map::map)
        .field("checkPoints", &Map::checkPoints, engine::rules::required())
        .field("vehiclePoint", &Map::vehiclePoint)
        .field("endPoint", &Map::endPoint, engine::rules::required())
        .field("otherPoints", &Map::otherPoints, engine::rules::required())
        .field("mapPoints", &Map::mapPoints, engine::rules::atLeast(1))
        .field("currentIndex", &Map::currentIndex)
        .field("reverse", &Map::reverse)
        .method("initializeMap", &Map::initializeMap)
        .method("adjustMapPoints", &Map::adjustMapPoints)
        .method("findNearestCheckPoint", &Map::findNearestCheckPoint)
        .method("UpdatePoint", &Map::UpdatePoint);
  }
  void check(const engine::FaultSink& fault) const;

 private:
  engine::FaultOnce faults_;
  int count() const;                        // checkpoints in the chain
  engine::GameObject* checkpoint(int j) const;
  float segment(int from, int to) const;    // straight-line distance between two checkpoints
  void placeMarker(std::size_t i, float measure);
};

}  // namespace level
