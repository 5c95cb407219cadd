/*
 * Measures a chain of checkpoints, places the route markers along it and runs a bar down as the
 * car moves. start() finds the car and the bar, then initializeMap() fixes firstIndex, lastIndex
 * and totalDistance, which adjustMapPoints() needs for its marker heights. Both use
 * findNearestCheckPoint(), whose result in index and nearestPoint is overwritten by the next
 * search. Afterwards update() drains the bar from the car's speed, independently of UpdatePoint(),
 * which tracks the checkpoint passed last.
 */
#include "level/Map.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "driving/WayPath.h"

namespace level {

int Map::count() const { return checkPoints ? checkPoints->childCount() : 0; }

engine::GameObject* Map::checkpoint(int j) const { return checkPoints ? checkPoints->child(j) : nullptr; }

// A missing end counts as length 0, so a gap in the chain shortens the sum instead of stopping it.
float Map::segment(int from, int to) const {
  engine::GameObject* a = checkpoint(from);
  engine::GameObject* b = checkpoint(to);
  return a && b ? glm::distance(a->position(), b->position()) : 0.0f;
}

void Map::check(const engine::FaultSink& fault) const {
  if (mapPoints.size() != otherPoints.size() + 1) fault("mapPoints", "needs one entry more than otherPoints");
  if (checkPoints && checkPoints->childCount() < 2) fault("checkPoints", "needs at least two checkpoints");
}

// Without a target the result is checkpoint 0, so a missing end point gives lastIndex 0.
void Map::findNearestCheckPoint(engine::GameObject* p) {
  index = 0;
  nearestPoint = checkpoint(0);
  if (!p || !nearestPoint) return;
  float best = glm::distance(nearestPoint->position(), p->position());
  for (int j = 1; j < count(); ++j) {
    const float d = glm::distance(checkpoint(j)->position(), p->position());
    if (best > d) {  // strictly: on a tie the lower index stays
      index = j;
      nearestPoint = checkpoint(j);
      best = d;
    }
  }
}

namespace {
// Moves `cp` to the x and z of `to`, keeping its own height.
void pullOnto(engine::GameObject* cp, const engine::GameObject* to) {
  if (!cp || !to) return;
  const engine::Vec3 at = to->position();
  cp->setPosition({at.x, cp->position().y, at.z});
}
}  // namespace

// The index is saved after each search because the next one replaces it. Lengths are summed only
// after both pulls, since moving a checkpoint changes the segments beside it.
void Map::initializeMap() {
  if (count() == 0) {
    faults_.report(*this, "checkPoints", "has no checkpoints");
    return;
  }
  findNearestCheckPoint(vehiclePoint);
  firstIndex = index;
  pullOnto(nearestPoint, vehiclePoint);
  if (!endPoint) faults_.report(*this, "endPoint", "is missing");
  findNearestCheckPoint(endPoint);
  lastIndex = index;
  pullOnto(nearestPoint, endPoint);
  totalDistance = 0.0f;
  for (int j = 0; j + 1 < count(); ++j) totalDistance += segment(j, j + 1);
  if (map) {
    map->maxValue = totalDistance;
    map->setValue(totalDistance);
  }
}

void Map::placeMarker(std::size_t i, float measure) {
  if (i >= mapPoints.size() || !mapPoints[i]) {
    faults_.report(*this, "mapPoints", "has no marker " + std::to_string(i));
    return;
  }
  // Scales the walked distance to the marker span: with a chain of 800, a measure of 200 gives 200
  // * (200 / 800) - 200 = -150. A chain of length 0 puts the marker at -200 and avoids the
  // division.
  const float y = totalDistance > 0.0f ? measure * (kMarkerSpan / totalDistance) - kMarkerSpan : -kMarkerSpan;
  engine::GameObject& o = mapPoints[i]->gameObject();
  if (auto* rt = o.getComponent<engine::RectTransform>()) {
    rt->anchoredPosition.y = y;
  } else {
    engine::Vec3 p = o.localPosition();
    p.y = y;
    o.setLocalPosition(p);
  }
}

void Map::adjustMapPoints() {
  float s = 0.0f;
  if (!reverse) {
    // Sums up to checkpoint lastIndex - 1: from 0 to 5 it adds the segments 0-1 to 3-4. The
    // reverse branch mirrors this and stops at lastIndex + 1.
    for (int j = firstIndex; j <= lastIndex - 2; ++j) s += segment(j, j + 1);
  } else {
    for (int j = firstIndex; j >= lastIndex + 2; --j) s += segment(j, j - 1);
  }
  placeMarker(0, s);
  for (std::size_t i = 0; i < otherPoints.size(); ++i) {
    findNearestCheckPoint(otherPoints[i]);
    float walk = 0.0f;
    // Walks forward until the name of the nearest checkpoint turns up, so with duplicate names the
    // first one counts. If it is not met, the walk ends at lastIndex - 1.
    for (int j = firstIndex; j < lastIndex - 1; ++j) {
      engine::GameObject* cp = checkpoint(j);
      if (cp && nearestPoint && cp->name() == nearestPoint->name()) break;
      walk += segment(j, j + 1);
    }
    placeMarker(i + 1, walk);
  }
}

void Map::start() {
  vehiclePoint = engine::SceneManager::instance().findWithTag("car");
  engine::GameObject* bar = gameObject().child(0);
  map = bar ? bar->getComponent<engine::Slider>() : nullptr;
  if (!map) faults_.report(*this, "map", "child 0 carries no Slider");
  if (!vehiclePoint) faults_.report(*this, "vehiclePoint", "no active object is tagged \"car\"");
  initializeMap();
  adjustMapPoints();
  currentIndex = firstIndex;
}

void Map::update() {
  if (!map || !vehiclePoint) return;
  auto* follower = vehiclePoint->getComponent<driving::WayPath>();
  if (!follower) {
    faults_.report(*this, "vehiclePoint", "carries no WayPath");
    return;
  }
  map->setValue(map->value() - follower->speed * engine::Time::deltaTime() * kBarRate);
}

// Accepts only a direct neighbour of currentIndex, with the two ends of the chain joined: among 6
// checkpoints, 5 can step to 0 and 0 to 5. A name further away changes nothing, and the next
// checkpoint is tried before the previous one.
void Map::UpdatePoint(engine::Collider* other) {
  if (!other || other->gameObject().tag() != "Point") return;
  const std::string& n = other->gameObject().name();
  const int c = count();
  const int i = currentIndex;
  auto named = [&](int j) {
    engine::GameObject* cp = checkpoint(j);
    return cp && cp->name() == n;
  };
  if (i < c - 1 && named(i + 1)) currentIndex = i + 1;
  else if (i >= 1 && named(i - 1)) currentIndex = i - 1;
  else if (i == c - 1 && named(0)) currentIndex = 0;
  else if (i == 0 && named(c - 1)) currentIndex = c - 1;
}

}  // namespace level
