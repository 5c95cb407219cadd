/*
 * Turns a level crossing or a standing train into trees of scene objects whose parts refer to each
 * other by id. A crossing is laid out in one frame: `along` is the driving direction across the
 * track, `lane` the sideways offset, and `w` the distance along the lane, negative before the
 * track and positive past it. buildRoadCrossing makes the road, then lanes, vehicles and markers;
 * a vehicle names its lane's nodes by id, so both must use the same node spacing and numbering.
 * buildStandingTrain works apart from this and shares the component and wheel helpers.
 */
#include "Traffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "Wheels.h"
#include "TrackPlacement.h"

namespace levelgen {
namespace {

constexpr double kRoadHalf = 32;    // road length each side of the track [units]
constexpr double kRoadWidth = 7.5;  // [units]
constexpr double kLane = 1.8;       // lane centre from the road's centre line [units]
constexpr double kNodeStep = 2;     // between lane nodes [units]
constexpr double kClear = 2.4;      // vehicles wait and stop this far from the track's centre [units]
constexpr double kGroupGap = 6;     // between vehicles of a group in one lane [units]
constexpr double kWaitBack = 7;     // a single vehicle waits this much further off the track [units]
constexpr double kRunningVolume = 0.25;  // a road vehicle's engine, under the train's
// A lone vehicle creeps over at 1.5 units/s; a group of them goes by at 5, revving higher and
// louder. Pulling up at the end of its road, its engine dies away rather than cutting out.
const RunningVoice kRoadVoice{5.0, 0.85, 1.3, 0.8, 1.0, 0.8};

// Sizes are in the vehicle's own frame: length along z, the driving direction, width along x and
// height along y.
struct VehicleKind {
  const char* name;
  double length, width, height;
  std::array<double, 4> body;
};
// The first entry is also what kindOf falls back to. A kind added here without its own branch in
// vehicle() gets the truck's cab and sensor distance.
const VehicleKind kKinds[] = {
    {"car", 4.2, 1.9, 1.5, {0.85, 0.75, 0.15, 1}},
    {"bus", 10.0, 2.5, 3.0, {0.20, 0.45, 0.75, 1}},
    {"truck", 8.0, 2.5, 3.3, {0.80, 0.30, 0.15, 1}},
};

// An unknown name silently becomes a car, so names have to be checked with isVehicleKind
// beforehand.
const VehicleKind& kindOf(const std::string& name) {
  for (const VehicleKind& k : kKinds)
    if (name == k.name) return k;
  return kKinds[0];
}

Json mesh(const std::string& shape, const Rgba& color) {
  Json m = component("MeshRenderer");
  m["mesh"] = shape;
  m["color"] = rgba(color);
  return m;
}

// `center` is relative to the object's origin, which for a vehicle or wagon lies at its foot, not
// its middle.
Json box(const glm::dvec3& size, bool trigger, const glm::dvec3& center) {
  Json b = component("BoxCollider");
  b["isTrigger"] = trigger;
  b["center"] = vec(center);
  b["size"] = vec(size);
  return b;
}

// Gravity is off in both cases, so bodies need no ground collider under them to keep their height.
Json kinematic(bool kinematic) {
  Json r = component("Rigidbody");
  r["isKinematic"] = kinematic;
  r["useGravity"] = false;
  r["mass"] = 10.0;
  return r;
}

// Separate left and right wheels; the front left one turns and the others copy it.
WheelSet sideWheels(double length, double width) {
  WheelSet w;
  w.diameter = 0.8;
  w.width = 0.3;
  w.height = 0.4;
  // Two axles at a third of the length either side of the middle: a car of 4.2 has them at about
  // -1.39 and 1.39.
  w.axles = {-length * 0.33, length * 0.33};
  w.sides = {-width / 2, width / 2};
  return w;
}

// One road vehicle on a lane; `direction` +1 drives along the track's right, -1 against it.
Obj vehicle(const std::string& id, const VehicleKind& k, const RoadCrossing& road, int direction, double w,
            const std::string& laneId, const TrafficLinks& links) {
  const glm::dvec3 along = rightOf(road.trackYaw) * static_cast<double>(direction);
  // Traffic keeps to the right: the lane is shifted against the track's heading for direction +1
  // and with it for -1, which is the driver's right both times.
  const glm::dvec3 lane = forwardOf(road.trackYaw) * (-kLane * direction);
  const int nodes = static_cast<int>(2 * kRoadHalf / kNodeStep) + 1;
  // Picks the first node at least 0.5 ahead of the vehicle's centre. Node i lies at -32 + 2i, so a
  // lone car at w = -11.5 gets ceil(21 / 2) = 11, the node at -10.
  int next = static_cast<int>(std::ceil((w + kRoadHalf + 0.5) / kNodeStep));
  // A vehicle queued beyond the start of the road would get an index of 0 or less; the clamp sends
  // it to node 1 instead.
  next = std::clamp(next, 1, nodes - 1);

  Json f = component("WayPath");
  // The node reference and currentNodeIndex below must name the same node.
  f["objectToMoveTowards"] = levelgen::ref(laneId + "_n" + std::to_string(next));
  f["path"] = levelgen::ref(laneId, "WayPoints");
  f["speed"] = 0.0;
  f["turnSpeed"] = 6.0;
  f["currentNodeIndex"] = next;
  f["isCustomStart"] = true;
  Json anim = component("Animation");
  anim["clips"] = Json::array({{{"name", "Drive"}, {"length", 1.0}}});
  anim["clip"] = "Drive";
  anim["loop"] = true;
  Json pt = component("PointTrigger");
  pt["trafficManager"] = levelgen::ref(links.trafficManager, "TrafficManager");
  Json hit = component("TrafficCollision");
  hit["crashSound"] = levelgen::ref(links.crashClip, "AudioClip");

  Obj v(id, k.name == std::string("car") ? "Car" : k.name == std::string("bus") ? "Bus" : "Truck");
  // The extra 90 degrees turn local z from the track's heading to the driving direction, which is
  // why lengths below are z sizes.
  v.pos(road.centre + along * w + lane).rot({0, road.trackYaw + 90.0 * direction, 0});
  v.add(std::move(f)).add(box({k.width, k.height, k.length}, false, {0, k.height / 2 + 0.3, 0})).add(kinematic(true))
      .add(std::move(anim)).add(std::move(pt)).add(std::move(hit)).add(component("TrafficControllerAI"));
  // A car's body takes only 55 % of the height to leave room for the cabin. It spans 0.45 to
  // 1.275, and the cabin, 0.6 high and centred at 1.575, starts exactly at 1.275.
  const double bodyH = k.name == std::string("car") ? k.height * 0.55 : k.height * 0.85;
  v.child(Obj(id + "_body", "Body").pos({0, 0.45 + bodyH / 2, 0}).scale({k.width, bodyH, k.length}).add(mesh("box", k.body)));
  if (k.name == std::string("car")) {
    v.child(Obj(id + "_cabin", "Cabin").pos({0, 0.45 + bodyH + 0.3, -0.2}).scale({k.width * 0.85, 0.6, k.length * 0.5})
                .add(mesh("box", {0.25, 0.35, 0.45, 1})));
  } else if (k.name == std::string("bus")) {
    // The strip is 0.02 wider than the body, so it shows 0.01 on each side instead of lying in the
    // same plane.
    v.child(Obj(id + "_windows", "Windows").pos({0, 0.45 + bodyH * 0.7, 0}).scale({k.width + 0.02, 0.7, k.length * 0.9})
                .add(mesh("box", {0.15, 0.22, 0.30, 1})));
  } else {
    v.child(Obj(id + "_cab", "Cab").pos({0, 1.5, k.length / 2 + 0.9}).scale({k.width, 2.2, 1.8}).add(mesh("box", {0.9, 0.9, 0.92, 1})));
  }
  addWheels(v, id, sideWheels(k.length, k.width));
  addRunningSound(v, id, links.engineClip, kRunningVolume, kRoadVoice);
  Json ray = component("Traffic_RayCast");
  ray["tag"] = "car";
  // The sensor sits 0.4 ahead of the vehicle's front. A truck's cab reaches 1.8 past `length`,
  // hence 2.2.
  v.child(Obj(id + "_sensor", "Sensor").pos({0, 1.0, k.length / 2 + (k.name == std::string("truck") ? 2.2 : 0.4)}).add(std::move(ray)));
  return v;
}

// A lane across the track: an open path from one end of the road to the other.
Obj lanePath(const std::string& id, const RoadCrossing& road, int direction) {
  const glm::dvec3 along = rightOf(road.trackYaw) * static_cast<double>(direction);
  const glm::dvec3 lane = forwardOf(road.trackYaw) * (-kLane * direction);
  Obj p(id, direction > 0 ? "LaneRight" : "LaneLeft");
  std::vector<std::string> nodes;
  // 33 nodes, from -32 to 32. vehicle() computes the same count to clamp its index, so the two
  // must change together.
  const int n = static_cast<int>(2 * kRoadHalf / kNodeStep) + 1;
  for (int i = 0; i < n; ++i) {
    nodes.push_back(id + "_n" + std::to_string(i));
    // The lane object itself gets no position, so its nodes carry full scene coordinates. They are
    // numbered in driving direction, so a higher index is further ahead in both lanes.
    p.child(Obj(nodes.back(), p.json()["name"].get<std::string>() + "_" + std::to_string(i))
                .pos(road.centre + along * (-kRoadHalf + i * kNodeStep) + lane));
  }
  Json wp = component("WayPoints");
  wp["nodes"] = refs(nodes);
  wp["isCircular"] = false;
  p.add(std::move(wp));
  return p;
}

// The untagged vehicles open the signal when they reach this, clear of the track.
Obj openMarker(const std::string& id, const RoadCrossing& road, int direction, double w) {
  const glm::dvec3 along = rightOf(road.trackYaw) * static_cast<double>(direction);
  const glm::dvec3 lane = forwardOf(road.trackYaw) * (-kLane * direction);
  Obj m(id, "SignalOpen");
  m.tag("SignalOpen").pos(road.centre + along * w + lane + glm::dvec3(0, 1.5, 0)).rot({0, road.trackYaw + 90.0 * direction, 0});
  // Thin along the road and reaching from the ground to 3 units up, as the marker is centred 1.5
  // high.
  m.add(box({3.0, 3.0, 1.0}, true, {0, 0, 0}));
  return m;
}

Obj roadSurface(const RoadCrossing& road, const std::string& id) {
  Obj r(id, "Road");
  // Local z runs along the road and x along the track. The lift of 0.03 is half the deck's
  // thickness, so its underside is level with the crossing's centre.
  r.pos(road.centre + glm::dvec3(0, 0.03, 0)).rot({0, road.trackYaw + 90.0, 0});
  r.child(Obj(id + "_deck", "Asphalt").scale({kRoadWidth, 0.06, 2 * kRoadHalf + 4}).add(mesh("box", {0.20, 0.20, 0.22, 1})));
  int n = 0;
  // Dashes start at -32 in steps of 5; those at -2 and 3 are skipped, which leaves 11. `n` counts
  // only the ones made, so the ids have no gap.
  for (double z = -kRoadHalf; z <= kRoadHalf; z += 5) {
    if (std::abs(z) < 4) continue;  // no paint on the rails
    r.child(Obj(id + "_dash" + std::to_string(n++), "Line").pos({0, 0.035, z}).scale({0.18, 0.02, 2.2}).add(mesh("box", {0.95, 0.95, 0.9, 1})));
  }
  // Crossing warning crosses on both sides, facing the road traffic.
  for (int side : {-1, 1}) {
    const std::string sid = id + "_cross" + std::to_string(side > 0 ? 1 : 0);
    Obj s(sid, "CrossingSign");
    s.pos({kRoadWidth / 2 + 0.6, 0, side * 7.0}).rot({0, side > 0 ? 0.0 : 180.0, 0});
    s.child(Obj(sid + "_pole", "Pole").pos({0, 1.3, 0}).scale({0.14, 2.6, 0.14}).add(mesh("cylinder", {0.45, 0.46, 0.48, 1})));
    s.child(Obj(sid + "_a", "Board").pos({0, 2.6, 0.1}).rot({0, 0, 35}).scale({1.8, 0.28, 0.05}).add(mesh("box", {0.85, 0.1, 0.1, 1})));
    // The second board sits 0.02 further out than the first, so the crossed faces do not share a
    // plane.
    s.child(Obj(sid + "_b", "Board").pos({0, 2.6, 0.12}).rot({0, 0, -35}).scale({1.8, 0.28, 0.05}).add(mesh("box", {0.95, 0.95, 0.95, 1})));
    r.child(std::move(s));
  }
  return r;
}

}  // namespace

// The match is exact, including case, and uses the table kindOf searches.
bool isVehicleKind(const std::string& kind) {
  return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const VehicleKind& k) { return kind == k.name; });
}

// The id ending in "_traffic" is either the lone vehicle itself or the group object, so links to
// it work the same for both.
std::vector<Obj> buildRoadCrossing(const RoadCrossing& road, const TrafficLinks& links) {
  std::vector<Obj> out;
  out.push_back(roadSurface(road, road.idPrefix + "_road"));
  const std::string laneR = road.idPrefix + "_laneR", laneL = road.idPrefix + "_laneL";
  out.push_back(lanePath(laneR, road, 1));
  if (!road.group) {
    // `vehicles` must not be empty here; without `group`, entries after the first are ignored.
    const VehicleKind& k = kindOf(road.vehicles.front());
    // A car waits at w = -(2.4 + 2.1 + 7) = -11.5, its front 9.4 from the track's centre.
    out.push_back(vehicle(road.idPrefix + "_traffic", k, road, 1, -(kClear + k.length / 2 + kWaitBack), laneR, links));
    // For a car the marker is at 7.2 and its near face at 6.7. When the car's front touches it,
    // the rear is at 2.5, just past kClear.
    out.push_back(openMarker(road.idPrefix + "_open", road, 1, kClear + k.length + 0.6));
    return out;
  }
  out.push_back(lanePath(laneL, road, -1));
  // The group gets no position because its vehicles are placed in scene coordinates; moving it
  // would shift them off their lanes.
  Obj group(road.idPrefix + "_traffic", "TrafficGroup");
  group.active(false);
  // Distance from the track's centre to the front of the next vehicle in each lane.
  double back[2] = {kClear + 1.0, kClear + 5.0};  // the left lane starts a little further off
  double longest[2] = {0, 0};
  for (std::size_t i = 0; i < road.vehicles.size(); ++i) {
    // Vehicles alternate between lanes: 0, 2, 4 go right and 1, 3, 5 left.
    const int lane = static_cast<int>(i % 2);
    const int direction = lane == 0 ? 1 : -1;
    const VehicleKind& k = kindOf(road.vehicles[i]);
    const double w = -(back[lane] + k.length / 2);
    // With cars in the right lane, the first is centred at -5.5, `back` grows from 3.4 to 13.6,
    // and the next is centred at -15.7.
    back[lane] += k.length + kGroupGap;
    longest[lane] = std::max(longest[lane], k.length);
    group.child(vehicle(road.idPrefix + "_v" + std::to_string(i), k, road, direction, w, lane == 0 ? laneR : laneL, links));
  }
  out.push_back(std::move(group));
  // Measured for the longest vehicle of the lane, so shorter ones are further past the track when
  // they reach it.
  out.push_back(openMarker(road.idPrefix + "_openR", road, 1, kClear + longest[0] + 0.6));
  // A group of one leaves the left lane empty, and then it gets no marker.
  if (longest[1] > 0) out.push_back(openMarker(road.idPrefix + "_openL", road, -1, kClear + longest[1] + 0.6));
  return out;
}

// Wagons are placed in scene coordinates under a root without a position, each with its own path
// link, crash reaction and sound.
Obj buildStandingTrain(const StandingTrain& t) {
  Obj root(t.id, "StandingTrain");
  for (std::size_t i = 0; i < t.wagons.size(); ++i) {
    const std::string id = t.id + "_w" + std::to_string(i);
    Json f = component("WayPath");
    f["objectToMoveTowards"] = levelgen::ref(t.wagons[i].node);
    f["path"] = levelgen::ref(t.wagons[i].path, "WayPoints");
    f["speed"] = 0.0;
    f["currentNodeIndex"] = t.wagons[i].nodeIndex;
    f["isCustomStart"] = false;  // it stands until something moves it
    Json crash = component("TrainCrash");
    crash["Camera"] = levelgen::ref(t.camera);
    crash["CamVCarCrash"] = levelgen::ref(t.cameraAbove);
    crash["explosion"] = levelgen::ref(t.explosion);
    crash["isTrain"] = true;
    Json sound = component("AudioSource");
    sound["clip"] = levelgen::ref(t.crashClip, "AudioClip");
    sound["loop"] = false;
    sound["volume"] = 1.0;
    sound["playOnAwake"] = false;
    Obj w(id, "Wagon" + std::to_string(i));
    w.tag("Untagged").pos(t.wagons[i].position).rot({0, t.wagons[i].yaw, 0});
    // The collider is 9.8 long against a pitch of 11, which leaves 1.2 between neighbours so they
    // do not touch at rest. Unlike the road vehicles, the body is not kinematic, so forces can
    // move it.
    w.add(std::move(f)).add(box({3.0, 3.4, kWagonPitch - 1.2}, false, {0, 1.9, 0})).add(kinematic(false))
        .add(std::move(crash)).add(std::move(sound));
    const Rgba body = i % 2 ? Rgba{0.45, 0.22, 0.12, 1} : Rgba{0.30, 0.32, 0.20, 1};
    w.child(Obj(id + "_body", "Body").pos({0, 2.0, 0}).scale({2.9, 3.0, kWagonPitch - 1.4}).add(mesh("box", body)));
    w.child(Obj(id + "_frame", "Frame").pos({0, 0.55, 0}).scale({2.6, 0.3, kWagonPitch - 1.0}).add(mesh("box", {0.1, 0.1, 0.1, 1})));
    addWheels(w, id, sideWheels(kWagonPitch - 2, 2.2));
    root.child(std::move(w));
  }
  return root;
}

}  // namespace levelgen
