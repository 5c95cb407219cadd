#include "stations/StationHud.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "driving/Camera_Views.h"
#include "driving/WayPath.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOptions.h"
#include "level/LevelObjectivesManager.h"
#include "progress/GameData.h"
#include "stations/LevelObjectives.h"

namespace stations {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kZoneHalfWidth = 3.0f;   // [units] across the track, as the stop's zone
constexpr float kOnTheTrack = 20.0f;     // [units] a station this near the track lies on it
constexpr float kStripMargin = 1.15f;    // the strip reaches this far past the zone's far end
constexpr float kStripZones = 3.0f;      // ... and is never shorter than this many zones
constexpr float kTickWidth = 4.0f;       // [reference px]

std::string instruction(const LevelObjectives& z) {
  using K = LevelObjectives::SelectAnimationsss;
  if (z.isLatTraget) return "LAST STOP";
  if (z.Enum_Vlaue == static_cast<int>(K::Drop)) return "STOP, THROTTLE 0";
  if (z.Enum_Vlaue == static_cast<int>(K::None)) return "PASS";
  return "STOP";
}

constexpr int kNodesUnderTheCar = 8;  // the most nodes the nose can be past the car's target

// The node after `i` in driving order, or -1 past the end of an open path.
int nextNode(int i, int n, bool circular) {
  i = i + 1;
  if (i >= n - 1 && circular) return 0;  // the followers skip the last node of a loop
  return i >= n ? -1 : i;
}

// The first node of the lead car's track ahead of `from`, or -1.
int firstNode(const driving::WayPath& f, Vec3 from) {
  if (!f.path || f.path->nodes.empty()) return -1;
  const auto& nodes = f.path->nodes;
  const int n = static_cast<int>(nodes.size());
  int i = std::clamp(f.currentNodeIndex, 0, n - 1);
  // The car drives to node i, but `from` (its nose) may already be past it and the next: those
  // would be walked back and forth, and the count would jump as the car reaches each node.
  const Vec3 heading = f.gameObject().forward();
  for (int skipped = 0; skipped < kNodesUnderTheCar && nodes[static_cast<std::size_t>(i)] &&
                        glm::dot(nodes[static_cast<std::size_t>(i)]->position() - from, heading) <= 0.0f;
       ++skipped) {
    i = nextNode(i, n, f.path->isCircular);
    if (i < 0) return -1;
  }
  return i;
}

// Steps along the lead car's track from `from`, through the nodes it drives to: `visit` gets
// each segment's ends and the distance walked to its start, and returns false to stop.
template <class Visit>
void walkTrack(const driving::WayPath& f, Vec3 from, float reach, Visit&& visit) {
  int i = firstNode(f, from);
  if (i < 0) return;
  const auto& nodes = f.path->nodes;
  const int n = static_cast<int>(nodes.size());
  float walked = 0.0f;
  for (int steps = 0; steps < n && walked <= reach; ++steps) {
    if (!nodes[static_cast<std::size_t>(i)]) return;
    const Vec3 next = nodes[static_cast<std::size_t>(i)]->position();
    if (!visit(from, next, walked)) return;
    walked += glm::distance(from, next);
    from = next;
    i = nextNode(i, n, f.path->isCircular);
    if (i < 0) return;
  }
}

// The point `d` along the track from `from`, and the track's direction there.
bool alongTrack(const driving::WayPath& f, Vec3 from, float d, Vec3& at, Vec3& dir) {
  bool found = false;
  dir = f.gameObject().forward();
  walkTrack(f, from, d + 1.0f, [&](Vec3 a, Vec3 b, float walked) {
    const float seg = glm::distance(a, b);
    if (seg > 1e-4f) dir = (b - a) / seg;
    if (walked + seg < d) return true;
    at = a + dir * (d - walked);
    found = true;
    return false;
  });
  return found;
}

bool sameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

void setSpan(GameObject* o, float from, float to, float width) {
  auto* rt = o ? o->getComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchorMin.x = std::clamp(from, 0.0f, 1.0f);
  rt->anchorMax.x = std::clamp(to, 0.0f, 1.0f);
  rt->anchoredPosition.x = 0.0f;
  rt->sizeDelta.x = width;
}

bool colourBlind() { return engine::Engine::exists() && engine::Engine::current().ui().colourBlindSafe; }

}  // namespace

StationHud::TrackMemo::Segment StationHud::TrackMemo::measureSegment(Vec3 a, Vec3 b, Vec3 target) {
  Segment s;
  s.length = glm::distance(a, b);
  const Vec3 seg = b - a;
  const float len2 = glm::dot(seg, seg);
  s.measurable = len2 > 1e-8f;
  if (s.measurable) {
    const float t = std::clamp(glm::dot(target - a, seg) / len2, 0.0f, 1.0f);
    s.gap = glm::distance(a + seg * t, target);
    s.along = t * std::sqrt(len2);
  }
  return s;
}

float StationHud::metresPerUnit() { return progress::data::kDisplayFactor / 3.6f; }

void StationHud::showName(GameObject* station) {
  named_ = station;
  if (!stationText) return;
  auto* z = station ? station->getComponent<LevelObjectives>() : nullptr;
  stationText->text = z ? "NEXT  " + station->name() + "   " + instruction(*z) : "";
}

void StationHud::lateUpdate() {
  if (!levels_manager || !levels_manager->ActiveBusss) return;
  GameObject* station = levels_manager->Current_Map_object;
  if (station != named_) showName(station);

  GameObject* lead = levels_manager->ActiveBusss->child(0);
  auto* f = lead ? lead->getComponent<driving::WayPath>() : nullptr;
  if (f) measure(lead, station);
  showReadout(station);
  const float dt = engine::Time::deltaTime();
  if (!f || dt <= 0.0f) return;
  if (lastSpeed_ >= 0.0f) {
    const float a = (lastSpeed_ - f->speed) / dt;
    deceleration_ += (a - deceleration_) * std::clamp(kSmoothing * dt, 0.0f, 1.0f);
  }
  lastSpeed_ = f->speed;
  placeMarker(lead, station, f->speed);
}

// The segments between nodes stay as they were while neither end has been moved and the
// target is the same, so they are kept; only the nose's own segment is new every frame.
const StationHud::TrackMemo::Segment& StationHud::TrackMemo::between(const driving::WayPath& f, int from, int to,
                                                                     Vec3 target) {
  const auto& nodes = f.path->nodes;
  if (path != f.path || segments.size() != nodes.size() || !sameBits(target, this->target)) {
    path = f.path;
    this->target = target;
    segments.assign(nodes.size(), Segment{});
  }
  Segment& s = segments[static_cast<std::size_t>(to)];
  const GameObject* a = nodes[static_cast<std::size_t>(from)];
  const GameObject* b = nodes[static_cast<std::size_t>(to)];
  if (s.from == from && s.a == a && s.b == b && s.aId == a->instanceId() && s.bId == b->instanceId() &&
      s.aStamp != 0 && s.aStamp == a->worldStamp() && s.bStamp != 0 && s.bStamp == b->worldStamp())
    return s;
  s = measureSegment(a->position(), b->position(), target);
  a->localToWorld();  // kept, so that their stamps say when they move
  b->localToWorld();
  s.from = from;
  s.a = a;
  s.b = b;
  s.aId = a->instanceId();
  s.bId = b->instanceId();
  s.aStamp = a->worldStamp();
  s.bStamp = b->worldStamp();
  return s;
}

// How far along the track from `from` the point nearest `target` lies, and how near it comes.
void StationHud::nearestAlongTrack(const driving::WayPath& f, Vec3 from, Vec3 target, float& along, float& gap) {
  along = 0.0f;
  gap = glm::distance(from, target);
  int i = firstNode(f, from);
  if (i < 0) return;
  const auto& nodes = f.path->nodes;
  const int n = static_cast<int>(nodes.size());
  int prev = -1;
  float walked = 0.0f;
  for (int steps = 0; steps < n && walked <= kMaxTrackWalk; ++steps) {
    if (!nodes[static_cast<std::size_t>(i)]) return;
    // The nose's own segment is new every frame; those between nodes are kept.
    TrackMemo::Segment fresh;
    if (prev < 0) fresh = TrackMemo::measureSegment(from, nodes[static_cast<std::size_t>(i)]->position(), target);
    const TrackMemo::Segment& s = prev < 0 ? fresh : track_.between(f, prev, i, target);
    if (s.measurable && s.gap < gap) {
      gap = s.gap;
      along = walked + s.along;
    }
    // Well past the nearest point of a station on the track: it will not come nearer.
    if (gap < kOnTheTrack && walked > along + 20.0f * kOnTheTrack) return;
    walked += s.length;
    prev = i;
    i = nextNode(i, n, f.path->isCircular);
    if (i < 0) return;
  }
}

void StationHud::measure(GameObject* lead, GameObject* station) {
  // Once at or past this station, behind the nose it has been passed (the way on round the
  // loop to meet it again is no distance to show).
  const bool beenThere = station == measured_ && (where_ == Where::AtStation || where_ == Where::Passed);
  measured_ = station;
  where_ = Where::None;
  if (!station || !station->activeInHierarchy()) return;
  const auto& f = *lead->getComponent<driving::WayPath>();
  const glm::quat toStation = glm::inverse(station->rotation());
  const Vec3 local = toStation * (lead->position() - station->position());
  const float half = station->localScale().z * 0.5f;
  float body = 0.0f;
  if (auto* box = lead->getComponent<engine::BoxCollider>()) body = box->size.z * 0.5f;
  const Vec3 nose = lead->position() + lead->forward() * body;

  float along = 0.0f, gap = 0.0f;
  nearestAlongTrack(f, nose, station->position(), along, gap);
  const bool behind = glm::dot(station->position() - nose, lead->forward()) < 0.0f;
  if (gap > kOnTheTrack) along = glm::distance(nose, station->position());  // off the track: as the crow flies
  toMiddle_ = behind && (along < 0.5f || beenThere) ? -glm::distance(nose, station->position()) : along;

  if (std::abs(local.z) <= half && std::abs(local.x) < kZoneHalfWidth) where_ = Where::AtStation;
  else where_ = toMiddle_ < 0.0f ? Where::Passed : Where::Ahead;
  metres_ = std::round(std::abs(toMiddle_) * metresPerUnit());
}

void StationHud::showReadout(GameObject* station) {
  const auto show = [&](const std::string& s, const engine::Color& c, bool unit) {
    if (distanceText) {
      distanceText->text = s;
      distanceText->color = c;
    }
    if (unitText) unitText->text = unit ? "m" : "";
  };
  const std::string m = std::to_string(static_cast<long>(metres_));
  switch (where_) {
    case Where::None: show("", ahead, false); break;
    case Where::Ahead: show(m, ahead, true); break;
    case Where::AtStation: show("AT STATION", inside, false); break;
    case Where::Passed: show("PASSED " + m, passed, true); break;
  }
  if (!strip) return;
  const bool drawn = where_ == Where::Ahead || where_ == Where::AtStation;
  strip->setActive(drawn);
  if (!drawn) return;
  const float half = station->localScale().z * 0.5f;
  const float span = std::max((toMiddle_ + half) * kStripMargin, kStripZones * 2.0f * half);
  setSpan(stripZone, (toMiddle_ - half) / span, (toMiddle_ + half) / span, 0.0f);
  if (stripStop) {
    stripStop->setActive(predicted_ >= 0.0f);
    const float at = std::clamp(predicted_ / span, 0.0f, 1.0f);
    // Colour-blind safe: outside the zone the tick is a wide block, inside a thin line.
    const bool safe = colourBlind();
    setSpan(stripStop, at, at, safe && !inside_ ? 3.0f * kTickWidth : kTickWidth);
    if (auto* img = stripStop->getComponent<engine::Image>()) {
      const engine::Palette& pal = engine::currentPalette();
      img->color = safe ? (inside_ ? pal.go : pal.stop) : (inside_ ? inside : outside);
    }
  }
}

void StationHud::placeMarker(GameObject* lead, GameObject* station, float v) {
  predicted_ = -1.0f;
  inside_ = false;
  const bool braking = deceleration_ > kMinDeceleration && v > 0.0f;
  const bool shown = station && station->activeInHierarchy() && braking;
  if (shown) {
    // At the present rate of slowing, relative to the speed (the throttle eases off in
    // proportion), the speed falls to the stopping speed after v (v - stop) / a.
    const float hold = LevelObjectives::kStopSpeed;
    predicted_ = v > hold ? v * (v - hold) / deceleration_ : 0.0f;
  }
  if (!stopMarker) return;
  if (markerScale_ == Vec3(0.0f)) markerScale_ = stopMarker->localScale();
  Vec3 at(0.0f), dir(0.0f, 0.0f, 1.0f);
  auto* f = lead->getComponent<driving::WayPath>();
  float half = 0.0f;
  if (auto* body = lead->getComponent<engine::BoxCollider>()) half = body->size.z * 0.5f;
  const Vec3 nose = lead->position() + lead->forward() * half;
  const bool placed = shown && predicted_ <= kMaxShown && alongTrack(*f, nose, predicted_, at, dir);
  stopMarker->setActive(placed);
  if (!placed) return;
  const Vec3 local = glm::inverse(station->rotation()) * (at - station->position());
  inside_ = std::abs(local.z) <= station->localScale().z * 0.5f && std::abs(local.x) < kZoneHalfWidth;
  stopMarker->setPosition(at + Vec3(0.0f, 0.2f, 0.0f));
  stopMarker->setRotation(engine::lookRotation(Vec3(dir.x, 0.0f, dir.z)));
  const bool safe = colourBlind();
  // Colour-blind safe: outside the zone a narrow tall post, so the shape says it too.
  stopMarker->setLocalScale(safe && !inside_ ? Vec3(markerScale_.x * 0.25f, markerScale_.y * 12.0f, markerScale_.z)
                                             : markerScale_);
  if (auto* r = stopMarker->getComponent<engine::MeshRenderer>()) {
    const engine::Palette& pal = engine::currentPalette();
    r->color = safe ? (inside_ ? pal.go : pal.stop) : (inside_ ? inside : outside);
  }
}

}  // namespace stations
