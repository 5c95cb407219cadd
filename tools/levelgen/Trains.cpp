#include "Trains.h"

#include "Wheels.h"

#include <functional>
#include <map>

namespace levelgen {
namespace {

constexpr double kWidth = 2.8;    // car body, [units]
constexpr double kFloor = 1.0;    // body underside above the rails, [units]
constexpr double kWheel = 0.9;    // wheel diameter, [units]
const Rgba kDark{0.12, 0.13, 0.15, 1.0};
const Rgba kGlass{0.18, 0.25, 0.32, 1.0};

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
  // A cylinder lying along the car.
  void barrel(const std::string& name, double y, double z, double diameter, double length, const Rgba& color) {
    add(name, "cylinder", {0, y, z}, {diameter, length, diameter}, color, {90, 0, 0});
  }
};

struct CarLook {
  const TrainSpec& train;
  double length;
};

using Shape = std::function<void(CarParts&, const CarLook&)>;

void coachBody(CarParts& p, const CarLook& c, double height, int windowRows) {
  p.box("Body", kFloor + height / 2, 0, {kWidth, height, c.length}, c.train.body);
  p.box("Roof", kFloor + height + 0.12, 0, {kWidth + 0.1, 0.25, c.length - 0.4}, c.train.accent);
  for (int r = 0; r < windowRows; ++r) {
    p.box("Windows", kFloor + 1.7 + r * 1.6, 0, {kWidth + 0.06, 0.7, c.length - 2.0}, kGlass);
  }
}

void windscreen(CarParts& p, const CarLook& c, double height, double end) {
  p.box("Windscreen", kFloor + height - 0.9, end * (c.length / 2 - 0.02), {kWidth - 0.4, 0.9, 0.1}, kGlass);
}

void bulletNose(CarParts& p, const CarLook& c, double end) {
  p.box("Body", kFloor + 1.3, -end * 2.0, {kWidth, 2.6, c.length - 4.0}, c.train.body);
  p.add("Nose", "sphere", {0, kFloor + 1.3, end * (c.length / 2 - 3.0)}, {kWidth, 2.6, 6.0}, c.train.body);
  p.box("Stripe", kFloor + 0.6, -end * 2.0, {kWidth + 0.06, 0.35, c.length - 4.0}, c.train.accent);
  p.box("Windows", kFloor + 1.8, -end * 2.5, {kWidth + 0.06, 0.6, c.length - 6.0}, kGlass);
}

const std::map<std::string, Shape>& shapes() {
  static const std::map<std::string, Shape> s = {
      {"coach", [](CarParts& p, const CarLook& c) { coachBody(p, c, 3.0, 1); }},
      {"double", [](CarParts& p, const CarLook& c) { coachBody(p, c, 4.4, 2); }},
      {"railcar", [](CarParts& p, const CarLook& c) { coachBody(p, c, 3.1, 1); windscreen(p, c, 3.1, 1); }},
      {"railcarTail", [](CarParts& p, const CarLook& c) { coachBody(p, c, 3.1, 1); windscreen(p, c, 3.1, -1); }},
      {"metro", [](CarParts& p, const CarLook& c) {
         p.box("Body", kFloor + 1.4, 0, {kWidth, 2.8, c.length}, c.train.body);
         p.box("Stripe", kFloor + 0.4, 0, {kWidth + 0.06, 0.3, c.length}, c.train.accent);
         p.box("Doors", kFloor + 1.3, 0, {kWidth + 0.04, 2.2, 1.4}, kDark);
       }},
      {"metroCab", [](CarParts& p, const CarLook& c) {
         shapes().at("metro")(p, c);
         windscreen(p, c, 2.8, 1);
       }},
      {"metroTail", [](CarParts& p, const CarLook& c) {
         shapes().at("metro")(p, c);
         windscreen(p, c, 2.8, -1);
       }},
      {"electric", [](CarParts& p, const CarLook& c) {
         p.box("Body", kFloor + 1.6, 0, {kWidth, 3.2, c.length}, c.train.body);
         p.box("Stripe", kFloor + 0.8, 0, {kWidth + 0.06, 0.4, c.length}, c.train.accent);
         p.box("Pantograph", kFloor + 3.6, -c.length / 4, {1.6, 0.8, 0.15}, kDark);
         windscreen(p, c, 3.2, 1);
       }},
      {"diesel", [](CarParts& p, const CarLook& c) {
         p.box("Hood", kFloor + 1.2, -2.0, {kWidth - 0.6, 2.4, c.length - 4.0}, c.train.body);
         p.box("Cab", kFloor + 1.65, c.length / 2 - 2.0, {kWidth, 3.3, 4.0}, c.train.body);
         p.box("Stripe", kFloor + 0.5, 0, {kWidth + 0.02, 0.4, c.length}, c.train.accent);
         windscreen(p, c, 3.3, 1);
       }},
      {"steam", [](CarParts& p, const CarLook& c) {
         p.box("Frame", kFloor + 0.3, 0, {kWidth, 0.6, c.length}, kDark);
         p.barrel("Boiler", kFloor + 1.7, 1.5, 2.2, c.length - 4.5, c.train.body);
         p.add("Chimney", "cylinder", {0, kFloor + 3.2, c.length / 2 - 1.8}, {0.7, 1.4, 0.7}, kDark);
         p.box("Cab", kFloor + 1.7, -c.length / 2 + 1.6, {kWidth, 3.4, 3.2}, c.train.body);
         p.box("CabRoof", kFloor + 3.5, -c.length / 2 + 1.6, {kWidth + 0.2, 0.2, 3.6}, c.train.accent);
       }},
      {"tender", [](CarParts& p, const CarLook& c) {
         p.box("Body", kFloor + 0.9, 0, {kWidth, 1.8, c.length}, c.train.body);
         p.box("Coal", kFloor + 2.0, 0, {kWidth - 0.6, 0.5, c.length - 1.0}, kDark);
       }},
      {"bullet", [](CarParts& p, const CarLook& c) { bulletNose(p, c, 1); }},
      {"bulletTail", [](CarParts& p, const CarLook& c) { bulletNose(p, c, -1); }},
      {"hopper", [](CarParts& p, const CarLook& c) {
         p.box("Chassis", kFloor + 0.5, 0, {kWidth - 0.8, 1.0, c.length}, kDark);
         p.box("Hopper", kFloor + 1.9, 0, {kWidth, 1.8, c.length - 0.6}, c.train.body);
         p.box("Load", kFloor + 2.85, 0, {kWidth - 0.4, 0.2, c.length - 1.2}, c.train.accent);
       }},
      {"tank", [](CarParts& p, const CarLook& c) {
         p.box("Chassis", kFloor + 0.25, 0, {kWidth, 0.5, c.length}, kDark);
         p.barrel("Tank", kFloor + 1.7, 0, 2.6, c.length - 1.0, c.train.body);
         p.add("Dome", "cylinder", {0, kFloor + 3.1, 0}, {0.9, 0.5, 0.9}, c.train.accent);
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
      {"ChaseView", "view", {0, 11, -(leadLength / 2 + 4)}, {18, 0, 0}},
      // Just ahead of the windscreen: the glass and the body stay out of the driver's eye.
      {"CabView", "int", {0, 3.0, leadLength / 2 + 0.2}, {5, 0, 0}},
      {"SideView", "view", {16, 4, -trainLen / 3}, {6, -105, 0}},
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
    Json engine = component("AudioSource");
    engine["clip"] = ref(links.engineClipId, "AudioClip");
    engine["loop"] = true;
    engine["volume"] = 0.6;
    engine["playOnAwake"] = false;  // VehicleSound starts it once the train rolls
    car.add(std::move(engine));
    car.add(vehicleSound());
  }
  CarParts parts{prefix, &car};
  shape->second(parts, CarLook{t, cs.length});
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

