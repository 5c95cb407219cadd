#include "Trains.h"

#include "Wheels.h"

#include <functional>
#include <algorithm>
#include <cmath>
#include <map>

namespace levelgen {
namespace {

constexpr double kWidth = 2.8;    // car body, [units]
constexpr double kFloor = 1.0;    // body underside above the rails, [units]
constexpr double kWheel = 0.9;    // wheel diameter, [units]
const Rgba kDark{0.12, 0.13, 0.15, 1.0};
const Rgba kGlass{0.10, 0.14, 0.20, 1.0};
const Rgba kRoof{0.56, 0.57, 0.60, 1.0};
const Rgba kRoofKit{0.40, 0.41, 0.44, 1.0};
const Rgba kHeadlight{1.0, 0.97, 0.82, 1.0};
const Rgba kTaillight{0.90, 0.10, 0.08, 1.0};
const Rgba kShadow{0.0, 0.0, 0.0, 0.45};

Rgba shade(const Rgba& c, double k) { return {c[0] * k, c[1] * k, c[2] * k, c[3]}; }

// The parts of one car, added as mesh children of the car object.
struct CarParts {
  std::string prefix;  // id prefix
  Obj* car;
  int count = 0;

  void add(const std::string& name, const std::string& mesh, glm::dvec3 at, glm::dvec3 size, const Rgba& color,
           glm::dvec3 rotation = glm::dvec3(0.0)) {
    Json mr = component("MeshRenderer");
    mr["mesh"] = mesh;
    mr["color"] = rgba(color);
    Obj o(prefix + "_m" + std::to_string(count++), name);
    o.pos(at).scale(size).add(std::move(mr));
    if (rotation != glm::dvec3(0.0)) o.rot(rotation);
    car->child(std::move(o));
  }
  void box(const std::string& name, double y, double z, glm::dvec3 size, const Rgba& color) {
    add(name, "box", {0, y, z}, size, color);
  }
  // The same box on both sides of the car, its outer face `proud` beyond the body side.
  void sides(const std::string& name, double y, double z, glm::dvec3 size, const Rgba& color, double proud = 0.03) {
    for (double side : {-1.0, 1.0}) add(name, "box", {side * (kWidth / 2 + proud - size.x / 2), y, z}, size, color);
  }
  // A cylinder lying along the car.
  void barrel(const std::string& name, double y, double z, double diameter, double length, const Rgba& color) {
    add(name, "cylinder", {0, y, z}, {diameter, length, diameter}, color, {90, 0, 0});
  }
};

struct CarLook {
  const TrainSpec& train;
  double length;
  double gap;  // to the next car, [units]
};

using Shape = std::function<void(CarParts&, const CarLook&)>;

// Which ends of a car carry a driver's cab.
enum Cab { kNoCab = 0, kFrontCab = 1, kBackCab = 2 };

// A row of windows along both sides between the doors, `y` their centre.
void windowRow(CarParts& p, double length, double y, double height, const std::vector<double>& doors) {
  const double pitch = 2.1, margin = 1.2;
  const int n = std::max(1, static_cast<int>((length - 2 * margin) / pitch));
  const double first = -(n - 1) * pitch / 2;
  for (int i = 0; i < n; ++i) {
    const double z = first + i * pitch;
    bool clear = true;
    for (double d : doors) clear = clear && std::abs(z - d) > 1.3;
    if (clear) p.sides("Window", y, z, {0.06, height, 1.5}, kGlass);
  }
}

// Doors outlined in the accent colour, each with its window.
void doors(CarParts& p, const CarLook& c, double height, const std::vector<double>& at) {
  for (double z : at) {
    p.sides("Door", kFloor + height * 0.4 + 0.05, z, {0.06, height * 0.8, 1.3}, shade(c.train.accent, 0.85), 0.04);
    p.sides("DoorGlass", kFloor + height * 0.55, z, {0.08, height * 0.3, 0.7}, kGlass, 0.06);
  }
}

// The front (end +1) or back (-1) face of a cab: windscreen and lamps.
void cabEnd(CarParts& p, const CarLook& c, double height, double end, bool lead) {
  const double z = end * (c.length / 2 + 0.02);
  p.box("Windscreen", kFloor + height - 0.85, z, {kWidth - 0.5, 0.95, 0.08}, kGlass);
  p.box("Nose", kFloor + 0.6, z, {kWidth - 0.2, 0.5, 0.1}, shade(c.train.accent, 0.9));
  for (double side : {-1.0, 1.0})
    p.add(lead ? "Headlight" : "Taillight", "box", {side * 0.85, kFloor + 0.6, z + end * 0.04}, {0.4, 0.28, 0.06},
          lead ? kHeadlight : kTaillight);
}

// Underframe, bogie frames, couplers and the soft shadow: what every car stands on.
void running(CarParts& p, const CarLook& c) {
  p.box("Underframe", kFloor - 0.18, 0, {kWidth - 0.5, 0.36, c.length - 0.8}, kDark);
  const double bogie = c.length / 2 - 2.6;
  for (double z : {bogie, -bogie}) p.box("Bogie", kWheel / 2 + 0.05, z, {kWidth - 0.6, 0.55, 2.9}, shade(kDark, 1.4));
  for (double end : {-1.0, 1.0})
    p.box("Coupler", kFloor - 0.25, end * (c.length / 2 + c.gap / 4), {0.35, 0.3, c.gap / 2 + 0.1}, kDark);
  p.add("Shadow", "blob", {0, 0.06, 0}, {kWidth * 1.7, 1, c.length + 1.5}, kShadow);
}

void roofKit(CarParts& p, const CarLook& c, double top) {
  for (double z : {-c.length / 4, c.length / 4}) p.box("Vent", top + 0.3, z, {1.1, 0.25, 1.4}, kRoofKit);
}

void pantograph(CarParts& p, double top, double z) {
  p.box("PantographBase", top + 0.3, z, {1.4, 0.2, 1.0}, kRoofKit);
  p.add("PantographArm", "box", {0, top + 0.85, z - 0.25}, {0.1, 0.1, 1.4}, kDark, {-40, 0, 0});
  p.add("PantographArm", "box", {0, top + 0.85, z + 0.25}, {0.1, 0.1, 1.4}, kDark, {40, 0, 0});
  p.box("PantographHead", top + 1.35, z, {1.8, 0.08, 0.25}, kDark);
}

// A passenger body: livery, roof, windows, doors, cabs as `cab` says.
void passengerBody(CarParts& p, const CarLook& c, double height, int windowRows, int cab, bool lead) {
  const double top = kFloor + height;
  p.box("Body", kFloor + height / 2, 0, {kWidth, height, c.length}, c.train.body);
  p.box("Roof", top + 0.08, 0, {kWidth - 0.5, 0.3, c.length - 0.2}, kRoof);
  p.sides("Stripe", kFloor + 0.55, 0, {0.06, 0.3, c.length - 0.04}, c.train.accent, 0.02);
  p.sides("Band", kFloor + 1.05, 0, {0.06, 0.1, c.length - 0.04}, shade(c.train.accent, 0.8), 0.02);
  std::vector<double> doorAt = {-c.length / 4, c.length / 4};
  if (cab & kFrontCab) doorAt[1] = c.length / 2 - 2.4;
  if (cab & kBackCab) doorAt[0] = -c.length / 2 + 2.4;
  doors(p, c, std::min(height, 2.9), doorAt);
  for (int r = 0; r < windowRows; ++r) windowRow(p, c.length, kFloor + 1.9 + r * 1.6, 0.9, doorAt);
  if (cab & kFrontCab) cabEnd(p, c, height, 1, lead);
  if (cab & kBackCab) cabEnd(p, c, height, -1, false);
  running(p, c);
}

void bulletNose(CarParts& p, const CarLook& c, double end) {
  const double body = c.length - 4.0;
  p.box("Body", kFloor + 1.3, -end * 2.0, {kWidth, 2.6, body}, c.train.body);
  p.add("Nose", "sphere", {0, kFloor + 1.3, end * (c.length / 2 - 3.0)}, {kWidth, 2.6, 6.0}, c.train.body);
  p.box("Roof", kFloor + 2.65, -end * 2.0, {kWidth - 0.3, 0.2, body - 0.2}, kRoof);
  p.sides("Stripe", kFloor + 0.6, -end * 2.0, {0.06, 0.35, body}, c.train.accent, 0.02);
  p.sides("Windows", kFloor + 1.8, -end * 2.5, {0.06, 0.6, body - 2.0}, kGlass, 0.02);
  p.add("Windscreen", "sphere", {0, kFloor + 2.0, end * (c.length / 2 - 2.6)}, {kWidth - 0.6, 1.0, 3.2}, kGlass);
  for (double side : {-1.0, 1.0})
    p.add(end > 0 ? "Headlight" : "Taillight", "sphere", {side * 0.8, kFloor + 0.9, end * (c.length / 2 - 0.5)},
          {0.5, 0.3, 0.5}, end > 0 ? kHeadlight : kTaillight);
  running(p, c);
}

const std::map<std::string, Shape>& shapes() {
  static const std::map<std::string, Shape> s = {
      {"coach", [](CarParts& p, const CarLook& c) {
         passengerBody(p, c, 3.0, 1, kNoCab, false);
         roofKit(p, c, kFloor + 3.0);
       }},
      {"double", [](CarParts& p, const CarLook& c) {
         passengerBody(p, c, 4.4, 2, kNoCab, false);
         roofKit(p, c, kFloor + 4.4);
       }},
      {"railcar", [](CarParts& p, const CarLook& c) {
         passengerBody(p, c, 3.1, 1, kFrontCab, true);
         roofKit(p, c, kFloor + 3.1);
       }},
      {"railcarTail", [](CarParts& p, const CarLook& c) {
         passengerBody(p, c, 3.1, 1, kBackCab, false);
         roofKit(p, c, kFloor + 3.1);
       }},
      {"metro", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 2.8, 1, kNoCab, false); }},
      {"metroCab", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 2.8, 1, kFrontCab, true); }},
      {"metroTail", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 2.8, 1, kBackCab, false); }},
      {"electric", [](CarParts& p, const CarLook& c) {
         passengerBody(p, c, 3.2, 1, kFrontCab, true);
         pantograph(p, kFloor + 3.2, -c.length / 4);
         p.box("Equipment", kFloor + 3.45, c.length / 6, {1.6, 0.3, 2.4}, kRoofKit);
       }},
      {"diesel", [](CarParts& p, const CarLook& c) {
         p.box("Hood", kFloor + 1.2, -2.0, {kWidth - 0.6, 2.4, c.length - 4.0}, c.train.body);
         p.box("HoodTop", kFloor + 2.45, -2.0, {kWidth - 0.8, 0.12, c.length - 4.2}, kRoof);
         for (double z : {-c.length / 2 + 2.5, -1.5})
           p.add("Fan", "cylinder", {0, kFloor + 2.6, z}, {1.1, 0.2, 1.1}, kRoofKit);
         p.box("Cab", kFloor + 1.65, c.length / 2 - 2.0, {kWidth, 3.3, 4.0}, c.train.body);
         p.box("CabRoof", kFloor + 3.4, c.length / 2 - 2.0, {kWidth + 0.1, 0.2, 4.2}, kRoof);
         p.sides("Stripe", kFloor + 0.5, 0, {0.06, 0.4, c.length}, c.train.accent, 0.02);
         p.sides("CabWindow", kFloor + 2.5, c.length / 2 - 2.0, {0.06, 0.9, 1.8}, kGlass);
         p.box("Walkway", kFloor + 0.02, 0, {kWidth + 0.2, 0.1, c.length}, kDark);
         cabEnd(p, c, 3.3, 1, true);
         running(p, c);
       }},
      {"steam", [](CarParts& p, const CarLook& c) {
         p.box("Frame", kFloor + 0.3, 0, {kWidth, 0.6, c.length}, kDark);
         p.barrel("Boiler", kFloor + 1.7, 1.5, 2.2, c.length - 4.5, c.train.body);
         for (double z : {c.length / 2 - 3.5, 0.5, -1.5})
           p.add("BoilerBand", "cylinder", {0, kFloor + 1.7, z}, {2.3, 0.15, 2.3}, c.train.accent, {90, 0, 0});
         p.add("Chimney", "cylinder", {0, kFloor + 3.2, c.length / 2 - 1.8}, {0.7, 1.4, 0.7}, kDark);
         p.add("Dome", "sphere", {0, kFloor + 2.85, 0.5}, {0.9, 0.8, 1.1}, c.train.accent);
         p.add("Smokebox", "cylinder", {0, kFloor + 1.7, c.length / 2 - 0.7}, {2.2, 0.4, 2.2}, kDark, {90, 0, 0});
         p.add("Headlight", "cylinder", {0, kFloor + 3.0, c.length / 2 - 0.4}, {0.5, 0.3, 0.5}, kHeadlight, {90, 0, 0});
         p.box("Cab", kFloor + 1.7, -c.length / 2 + 1.6, {kWidth, 3.4, 3.2}, c.train.body);
         p.sides("CabWindow", kFloor + 2.6, -c.length / 2 + 1.6, {0.06, 0.9, 1.2}, kGlass);
         p.box("CabRoof", kFloor + 3.5, -c.length / 2 + 1.6, {kWidth + 0.2, 0.2, 3.6}, c.train.accent);
         p.box("Buffer", kFloor + 0.4, c.length / 2 + 0.05, {kWidth - 0.4, 0.3, 0.1}, kTaillight);
         running(p, c);
       }},
      {"tender", [](CarParts& p, const CarLook& c) {
         p.box("Body", kFloor + 0.9, 0, {kWidth, 1.8, c.length}, c.train.body);
         p.box("Coal", kFloor + 2.0, 0, {kWidth - 0.6, 0.5, c.length - 1.0}, kDark);
         p.sides("Stripe", kFloor + 1.3, 0, {0.06, 0.2, c.length - 0.6}, c.train.accent, 0.02);
         running(p, c);
       }},
      {"bullet", [](CarParts& p, const CarLook& c) { bulletNose(p, c, 1); }},
      {"bulletTail", [](CarParts& p, const CarLook& c) { bulletNose(p, c, -1); }},
      {"hopper", [](CarParts& p, const CarLook& c) {
         p.box("Chassis", kFloor + 0.5, 0, {kWidth - 0.8, 1.0, c.length}, kDark);
         p.box("Hopper", kFloor + 1.9, 0, {kWidth, 1.8, c.length - 0.6}, c.train.body);
         for (double z : {-c.length / 4, 0.0, c.length / 4}) p.sides("Rib", kFloor + 1.9, z, {0.08, 1.8, 0.2}, shade(c.train.body, 0.7), 0.05);
         p.box("Load", kFloor + 2.85, 0, {kWidth - 0.4, 0.2, c.length - 1.2}, c.train.accent);
         running(p, c);
       }},
      {"tank", [](CarParts& p, const CarLook& c) {
         p.box("Chassis", kFloor + 0.25, 0, {kWidth, 0.5, c.length}, kDark);
         p.barrel("Tank", kFloor + 1.7, 0, 2.6, c.length - 1.0, c.train.body);
         p.add("Dome", "cylinder", {0, kFloor + 3.1, 0}, {0.9, 0.5, 0.9}, c.train.accent);
         p.box("Walkway", kFloor + 3.05, 0, {0.6, 0.06, c.length - 3.0}, kDark);
         running(p, c);
       }},
  };
  return s;
}

double carHeight(const std::string& kind) {
  if (kind == "double") return 4.6;
  if (kind == "tender" || kind == "hopper" || kind == "tank") return 3.0;
  return 3.4;
}

Json follower(const TrainLinks& links, double turnSpeed) {
  Json w = component("WayPath");
  w["objectToMoveTowards"] = ref(links.startNodeId);
  w["path"] = ref(links.pathId, "WayPoints");
  w["speed"] = 0.0;
  w["turnSpeed"] = tidy(turnSpeed);
  w["currentNodeIndex"] = links.startNode;
  w["isCustomStart"] = true;
  return w;
}

Json carCollider(double length, double height) {
  Json c = component("BoxCollider");
  c["isTrigger"] = false;
  c["center"] = vec(glm::dvec3(0, kFloor / 2 + height / 2, 0));
  c["size"] = vec(glm::dvec3(kWidth, height + kFloor, length - 0.2));
  return c;
}

Json kinematicBody() {
  Json r = component("Rigidbody");
  r["isKinematic"] = true;
  r["useGravity"] = false;
  r["mass"] = 20.0;
  return r;
}

Json viewCamera() {
  Json c = component("Camera");
  c["depth"] = 1.0;
  c["fieldOfView"] = 60.0;
  c["farClip"] = 2500.0;
  return c;
}

// The four views the camera button cycles: chase (active at the start), cab, side, overhead.
std::vector<std::string> addViews(Obj& lead, const std::string& prefix, double leadLength, double trainLen) {
  struct View {
    const char* name;
    const char* tag;
    glm::dvec3 at, euler;
  };
  const View views[] = {
      // Above the back of the lead car, high enough that the car behind stays out of the
      // picture and the lead car sits low in it with the track running on ahead.
      {"ChaseView", "view", {0, 9, -(leadLength / 2 + 5)}, {14, 0, 0}},
      // Just ahead of the windscreen: the glass and the body stay out of the driver's eye.
      {"CabView", "int", {0, 3.0, leadLength / 2 + 0.2}, {5, 0, 0}},
      // From beside the lead car, turned towards the front: the train's side and the way ahead.
      {"SideView", "view", {12, 4, -leadLength * 0.8}, {6, -55, 0}},
      {"TopView", "view", {0, 55, -trainLen / 2}, {75, 0, 0}},
  };
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < std::size(views); ++i) {
    Obj v(prefix + "_view" + std::to_string(i), views[i].name);
    v.tag(views[i].tag).active(i == 0).pos(views[i].at).rot(views[i].euler).add(viewCamera());
    ids.push_back(v.id());
    lead.child(std::move(v));
  }
  return ids;
}

Obj buildCar(const TrainSpec& t, std::size_t k, const std::string& prefix, const TrainsSpec& desc,
             const TrainLinks& links) {
  const CarSpec& cs = t.cars[k];
  const auto shape = shapes().find(cs.kind);
  if (shape == shapes().end()) throw ContentError("trains.json: " + t.name + ": unknown car kind \"" + cs.kind + "\"");
  Obj car(prefix, k == 0 ? "Buss" : "Car" + std::to_string(k));
  car.tag("car").pos({0, 0, -carOffset(t, desc.carGap, k)});
  car.add(follower(links, desc.turnSpeed));
  car.add(carCollider(cs.length, carHeight(cs.kind)));
  car.add(kinematicBody());
  if (k == 0) {
    // The lead car's own source takes the brake and crash one-shots.
    Json oneShots = component("AudioSource");
    oneShots["clip"] = nullptr;
    oneShots["loop"] = false;
    oneShots["volume"] = 0.6;
    oneShots["playOnAwake"] = false;
    car.add(std::move(oneShots));
    addTrainSound(car, prefix, cs.kind, t.topSpeed / 15.0);
  }
  CarParts parts{prefix, &car};
  shape->second(parts, CarLook{t, cs.length, desc.carGap});
  addWheels(car, prefix, railWheels(cs.length));
  return car;
}

}  // namespace

double carOffset(const TrainSpec& train, double gap, std::size_t k) {
  double d = 0.0;
  for (std::size_t i = 1; i <= k && i < train.cars.size(); ++i) {
    d += train.cars[i - 1].length / 2 + gap + train.cars[i].length / 2;
  }
  return d;
}

double trainLength(const TrainSpec& train, double gap) {
  return carOffset(train, gap, train.cars.size() - 1) + train.cars.back().length / 2;
}

std::vector<BuiltTrain> buildTrains(const TrainsSpec& desc, const TrainLinks& links) {
  std::vector<BuiltTrain> out;
  for (std::size_t i = 0; i < desc.trains.size(); ++i) {
    const TrainSpec& t = desc.trains[i];
    const std::string id = "train" + std::to_string(i);
    Obj root(id, t.name);
    root.active(false).pos(links.position).rot({0, links.yaw, 0});
    std::vector<Obj> cars;
    for (std::size_t k = 0; k < t.cars.size(); ++k) cars.push_back(buildCar(t, k, id + "_car" + std::to_string(k), desc, links));

    Obj& lead = cars.front();
    const std::vector<std::string> views = addViews(lead, id, t.cars[0].length, trainLength(t, desc.carGap));
    const std::string positioner = id + "_positioner";
    lead.child(Obj(positioner, "Positioner").pos({0, 1, t.cars[0].length / 2}));
    const std::string destination = id + "_destination";
    // The door on the car's centre line: boarding passengers walk to the platform's edge
    // beside it, whichever side the platform is on.
    lead.child(Obj(destination, "Destination").pos({0, 0, 0}));

    Json record = component("Camera_Views");
    record["views"] = refs(views);
    record["TrainSpeed"] = t.topSpeed / 15.0;  // exact enough: the speedometer shows topSpeed
    record["positioner"] = ref(positioner);
    root.add(std::move(record));
    for (Obj& c : cars) root.child(std::move(c));
    out.push_back({std::move(root), destination});
  }
  return out;
}

}  // namespace levelgen

