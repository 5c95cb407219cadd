/*
 * Selects one entry per list by the level's mode, copies it into the sibling Map and leaves only
 * that mode's objects active. Missing points or markers stop it before the Map is touched.
 */
#include "level/MapRoute.h"

#include "engine/ui/Image.h"
#include "level/Map.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace level {

void MapRoute::awake() {
  auto* map = getComponent<Map>();
  if (!map) {
    faults_.report(*this, "Map", "no Map on this object");
    return;
  }
  // A negative mode would become a huge unsigned value and fail the range test below.
  const std::size_t mode = static_cast<std::size_t>(progress::data::modeOfLevel(progress::get(progress::Level)));
  if (mode >= routePoints.size() || mode >= markerSets.size() || !routePoints[mode] || !markerSets[mode]) {
    faults_.report(*this, "routePoints", "nothing for mode " + std::to_string(mode));
    return;
  }
  const engine::GameObject& points = *routePoints[mode];
  map->endPoint = points.child(0);
  // Skips child 0, the end point: children E, A, B give A, B. The count test keeps begin() from
  // moving past the end of an empty list.
  map->otherPoints.assign(points.children().begin() + (points.childCount() > 0 ? 1 : 0), points.children().end());
  map->mapPoints.clear();
  for (engine::GameObject* m : markerSets[mode]->children()) map->mapPoints.push_back(m->getComponent<engine::Image>());
  for (std::size_t i = 0; i < markerSets.size(); ++i) {
    if (markerSets[i]) markerSets[i]->setActive(i == mode);
  }
  // Returning here leaves trackPointSets as the scene set them.
  if (checkPointSets.empty()) return;
  if (mode >= checkPointSets.size() || !checkPointSets[mode]) {
    faults_.report(*this, "checkPointSets", "nothing for mode " + std::to_string(mode) + "; the Map keeps its own chain");
  } else {
    map->checkPoints = checkPointSets[mode];
  }
  for (std::size_t i = 0; i < checkPointSets.size(); ++i) {
    if (checkPointSets[i]) checkPointSets[i]->setActive(i == mode);
  }
  for (std::size_t i = 0; i < trackPointSets.size(); ++i) {
    if (trackPointSets[i]) trackPointSets[i]->setActive(i == mode);
  }
}

}  // namespace level
