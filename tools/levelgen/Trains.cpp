#include "Trains.h"

#include "Wheels.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>

namespace levelgen {
namespace {

constexpr double kWidth = 2.8;    // car body, [units]
constexpr double kFloor = 1.0;    // body underside above the rails, [units]
const Rgba kDark{0.12, 0.13, 0.15, 1.0};
const Rgba kGlass{0.08, 0.10, 0.12, 1.0};
const Rgba kRoof{0.56, 0.57, 0.60, 1.0};
const Rgba kRoofKit{0.40, 0.41, 0.44, 1.0};
const Rgba kBellows{0.16, 0.16, 0.17, 1.0};
const Rgba kHeadlight{1.0, 0.97, 0.82, 1.0};
const Rgba kTaillight{0.90, 0.10, 0.08, 1.0};
const Rgba kShadow{0.0, 0.0, 0.0, 0.45};

// Scales red, green and blue but keeps alpha. A factor above 1 brightens, and nothing clamps the
// result: kDark's red 0.12 at 1.4 becomes 0.168.
Rgba shade(const Rgba& c, double k) { return {c[0] * k, c[1] * k, c[2] * k, c[3]}; }

// The parts of one car. The still, opaque ones become one MeshGroup on the car (one object and
// one draw for the whole body); blended ones (the soft shadow) stay objects of their own.
struct CarParts {
  std::string prefix;  // id prefix
  Obj* car;
  int count = 0;
  Json meshes = Json::array(), placements = Json::array();

  void add(const std::string& name, const std::string& mesh, glm::dvec3 at, glm::dvec3 size, const Rgba& color,
           glm::dvec3 rotation = glm::dvec3(0.0)) {
    if (mesh != "blob" && color[3] >= 0.999) {
      meshes.push_back(mesh);
      for (const glm::dvec3& v : {at, rotation, size})
        for (int i = 0; i < 3; ++i) placements.push_back(tidy(v[i]));
      for (double c : color) placements.push_back(tidy(c));
      return;
    }
    Json mr = component("MeshRenderer");
    mr["mesh"] = mesh;
    mr["color"] = rgba(color);
    Obj o(prefix + "_m" + std::to_string(count++), name);
    o.pos(at).scale(size).add(std::move(mr));
    if (rotation != glm::dvec3(0.0)) o.rot(rotation);
    car->child(std::move(o));
  }
  // The group onto the car, once every part is in.
  void finish() {
    if (meshes.empty()) return;
    Json g = component("MeshGroup");
    g["meshes"] = std::move(meshes);
    g["placements"] = std::move(placements);
    car->add(std::move(g));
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

// What sets one train apart from the others that share its car kinds.
struct TrainStyle {
  int nose = 2;            // the cab end's mesh, "nose1" (blunt) .. "nose3" (pointed)
  double noseLength = 2.6;  // [units]
  int pantographs = 1;
  int form = 0;            // a variant of the lead's kind (diesel: hood, centre cab, cowl; steam: small, big)
};

// By train index: twelve silhouettes.
TrainStyle styleOf(std::size_t train) {
  static const TrainStyle styles[] = {
      {2, 2.8, 1, 0},  // a sloped-nose electric unit
      {1, 1.2, 0, 0},  // hood diesel, cab at the front
      {1, 1.0, 0, 0},  // small tank-engine steam
      {1, 1.6, 0, 0},  // blunt railcar with exhaust stacks
      {1, 0.8, 0, 0},  // flat-fronted metro
      {1, 1.2, 0, 1},  // centre-cab goods diesel
      {3, 5.0, 0, 0},  // short pointed express
      {1, 1.0, 2, 1},  // box-cab electric, two pantographs
      {1, 1.0, 0, 1},  // big express steam with smoke deflectors
      {3, 7.0, 0, 0},  // long pointed express
      {2, 2.4, 0, 2},  // cowl diesel
      {2, 2.2, 0, 1},  // double-deck cab car
  };
  return styles[train % std::size(styles)];
}

struct CarLook {
  const TrainSpec& train;
  double length;
  double gap;  // to the next car, [units]
  TrainStyle style;
  bool front, back;  // a car ahead / behind in the train
};

using Shape = std::function<void(CarParts&, const CarLook&)>;

// Which ends of a car carry a driver's cab.
enum Cab { kNoCab = 0, kFrontCab = 1, kBackCab = 2 };

// Heights on the body section (MeshBuilder's "carbody"): `f` from -0.5 at the floor to 0.5 at
// the roof's top; its sides stand upright from -0.36 to 0.24.
double onBody(double height, double f) { return kFloor + height * (f + 0.5); }

// Gangway bellows at the ends that meet another passenger car, closing the gap to 0.2 units;
// a coupler and buffers elsewhere.
void ends(CarParts& p, const CarLook& c, bool gangway) {
  for (double end : {-1.0, 1.0}) {
    if (!(end > 0 ? c.front : c.back)) continue;
    const double reach = c.gap / 2 - 0.1;
    const double z = end * (c.length / 2 + reach / 2);
    if (gangway) {
      p.box("Gangway", kFloor + 1.25, z, {2.0, 2.3, reach + 0.1}, kBellows);
      p.box("GangwayFold", kFloor + 1.25, z, {2.1, 2.4, 0.12}, shade(kBellows, 0.7));
    } else {
      p.box("Coupler", kFloor - 0.25, z, {0.3, 0.28, reach + 0.1}, kDark);
      for (double side : {-1.0, 1.0})
        p.add("Buffer", "cylinder", {side * 0.85, kFloor - 0.2, z}, {0.38, reach, 0.38}, kDark, {90, 0, 0});
    }
  }
}

// Underframe, two bogies, the couplings and the soft shadow: what every car stands on. The
// wheels themselves are the car's wheel pivots.
void running(CarParts& p, const CarLook& c, bool gangway) {
  const double bogie = c.length / 2 - 2.6;
  p.box("Underframe", kFloor - 0.15, 0, {kWidth - 0.7, 0.3, c.length - 1.0}, kDark);
  for (double z : {-c.length / 8, c.length / 8})
    p.box("Equipment", kFloor - 0.45, z, {1.6, 0.5, std::max(1.0, c.length / 6)}, shade(kDark, 1.3));
  for (double z : {bogie, -bogie}) {
    p.sides("BogieFrame", 0.55, z, {0.16, 0.42, 2.7}, shade(kDark, 1.5), -0.43);
    p.box("Bolster", 0.85, z, {2.0, 0.22, 0.6}, shade(kDark, 1.2));
  }
  ends(p, c, gangway);
  p.add("Shadow", "blob", {0, 0.06, 0}, {kWidth * 1.7, 1, c.length + 1.5}, kShadow);
}

// Vents and two conduits along the roof: what the chase view looks down on.
void roofKit(CarParts& p, double height, double from, double to) {
  const double top = kFloor + height;
  p.add("Roof", "carroof", {0, kFloor + height / 2, (from + to) / 2}, {kWidth, height, to - from}, kRoof);
  for (double x : {-0.45, 0.45})
    p.add("Conduit", "box", {x, top + 0.03, (from + to) / 2}, {0.07, 0.07, (to - from) - 1.0}, kRoofKit);
  for (double z : {from + (to - from) * 0.25, from + (to - from) * 0.75})
    p.box("Vent", top + 0.1, z, {0.8, 0.22, 1.0}, kRoofKit);
}

// A single-arm pantograph at `z`: base, lower arm rising forward, upper arm back to the head.
void pantograph(CarParts& p, double top, double z) {
  p.box("PantographBase", top + 0.12, z, {1.3, 0.16, 1.1}, kRoofKit);
  for (double x : {-0.45, 0.45}) p.add("Insulator", "cylinder", {x, top + 0.3, z}, {0.16, 0.3, 0.16}, kDark);
  // Lower arm from the back of the base up to the knee, 1.5 long at 32 degrees.
  p.add("PantographArm", "box", {0, top + 0.6, z - 0.05}, {0.09, 0.09, 1.5}, kDark, {-32, 0, 0});
  // Upper arm from the knee (z + 0.59, top + 1.0) back up to the head, 1.5 long at 24 degrees.
  p.add("PantographArm", "box", {0, top + 1.3, z - 0.1}, {0.07, 0.07, 1.5}, kDark, {24, 0, 0});
  p.box("PantographHead", top + 1.64, z - 0.78, {1.8, 0.07, 0.2}, kDark);
}

// The window band: dark glass along both sides with thin frames, broken by the doors.
void windowBand(CarParts& p, const CarLook& c, double from, double to, double y, double height,
                const std::vector<double>& doors, double doorWidth) {
  std::vector<double> cuts = {from + 0.5};
  for (double d : doors) cuts.insert(cuts.end(), {d - doorWidth / 2 - 0.25, d + doorWidth / 2 + 0.25});
  cuts.push_back(to - 0.5);
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i + 1 < cuts.size(); i += 2) {
    const double a = cuts[i], b = cuts[i + 1];
    if (b - a < 0.8) continue;
    p.sides("Windows", y, (a + b) / 2, {0.04, height, b - a}, kGlass, 0.012);
    const int panes = std::max(1, static_cast<int>(std::lround((b - a) / 2.0)));
    for (int k = 1; k < panes; ++k)
      p.sides("WindowFrame", y, a + (b - a) * k / panes, {0.05, height + 0.02, 0.09}, shade(c.train.body, 0.8), 0.02);
  }
}

// Door pairs outlined in a darker shade, with their windows.
void doors(CarParts& p, const CarLook& c, double height, const std::vector<double>& at, double width) {
  const double top = height * 0.76, y = kFloor + 0.05 + top / 2;
  for (double z : at) {
    p.sides("DoorOutline", y, z, {0.03, top + 0.12, width + 0.12}, shade(c.train.body, 0.45), 0.012);
    p.sides("Door", y, z, {0.03, top, width}, shade(c.train.accent, 0.9), 0.02);
    // One pane across both leaves; the outline shows between them as the split.
    p.sides("DoorGlass", kFloor + top * 0.62, z, {0.03, top * 0.32, width - 0.3}, kGlass, 0.025);
  }
}

// A cab end at +z (end 1) or -z (-1): the nose lofted from the body section, its windscreen,
// and the lamps set into its tip.
void cabNose(CarParts& p, const CarLook& c, double height, double end, bool lead) {
  const TrainStyle& st = c.style;
  const std::string mesh = "nose" + std::to_string(st.nose);
  const double z = end * (c.length / 2 - st.noseLength / 2);
  const glm::dvec3 turn = end > 0 ? glm::dvec3(0.0) : glm::dvec3(0, 180, 0);
  const glm::dvec3 size{kWidth, height, st.noseLength};
  p.add("Nose", mesh, {0, kFloor + height / 2, z}, size, c.train.body, turn);
  p.add("Windscreen", mesh + "~glass", {0, kFloor + height / 2, z}, size, kGlass, turn);
  // The tip keeps this much of the section: lamps low on its face, a hair proud of it.
  static const double tipWidth[] = {0.95, 0.88, 0.5}, tipHeight[] = {0.88, 0.58, 0.32};
  const double w = kWidth * tipWidth[st.nose - 1], h = height * tipHeight[st.nose - 1];
  for (double side : {-1.0, 1.0})
    p.add(lead ? "Headlight" : "Taillight", "box", {side * w * 0.3, kFloor + h * 0.25, end * (c.length / 2 + 0.01)},
          {w * 0.16, h * 0.08 + 0.08, 0.04}, lead ? kHeadlight : kTaillight);
  p.add("NoseStripe", "box", {0, kFloor + h * 0.12, end * (c.length / 2 + 0.005)}, {w * 0.8, 0.14, 0.03},
        c.train.accent);
}

// A passenger body: the swept section, its roof, window bands, doors and cab ends as `cab` says.
void passengerBody(CarParts& p, const CarLook& c, double height, int bands, int doorPairs, int cab, bool lead) {
  const double nl = c.style.noseLength;
  const double from = -c.length / 2 + ((cab & kBackCab) ? nl : 0.0);
  const double to = c.length / 2 - ((cab & kFrontCab) ? nl : 0.0);
  p.add("Body", "carbody", {0, kFloor + height / 2, (from + to) / 2}, {kWidth, height, to - from}, c.train.body);
  if (cab & kFrontCab) cabNose(p, c, height, 1, lead);
  if (cab & kBackCab) cabNose(p, c, height, -1, false);
  p.sides("Stripe", onBody(height, bands > 1 ? -0.36 : -0.12), (from + to) / 2, {0.04, 0.22, to - from - 0.2},
          c.train.accent, 0.012);
  const double doorWidth = 1.3;
  std::vector<double> doorAt;
  const double span = to - from - 2.0;
  for (int k = 0; k < doorPairs; ++k) doorAt.push_back(from + 1.0 + span * (k + 0.5) / doorPairs);
  doors(p, c, std::min(height, 3.0), doorAt, doorWidth);
  if (bands > 1) {
    windowBand(p, c, from, to, onBody(height, -0.18), height * 0.17, doorAt, doorWidth);
    windowBand(p, c, from, to, onBody(height, 0.1), height * 0.2, {}, 0.0);
  } else {
    windowBand(p, c, from, to, onBody(height, 0.1), height * 0.24, doorAt, doorWidth);
  }
  roofKit(p, height, from, to);
  running(p, c, true);
}

// Steam: frames, boiler, smokebox, chimney, dome(s), cab and drivers' coupling rods.
void steamEngine(CarParts& p, const CarLook& c) {
  const bool big = c.style.form == 1;
  const double boiler = big ? 2.3 : 2.0, axisY = kFloor + (big ? 1.75 : 1.6);
  const double front = c.length / 2, cabAt = -c.length / 2 + 1.7;
  p.box("Frame", kFloor + 0.15, 0, {kWidth - 0.6, 0.5, c.length}, kDark);
  p.sides("RunningBoard", kFloor + 0.45, 0.5, {0.4, 0.08, c.length - 2.0}, kDark, 0.05);
  p.barrel("Boiler", axisY, 0.9, boiler, c.length - 4.6, c.train.body);
  for (double z : {front - 3.2, 0.5, -1.6})
    p.add("BoilerBand", "cylinder", {0, axisY, z}, {boiler + 0.08, 0.12, boiler + 0.08}, c.train.accent, {90, 0, 0});
  p.add("Smokebox", "cylinder", {0, axisY, front - 1.0}, {boiler + 0.1, 1.6, boiler + 0.1}, kDark, {90, 0, 0});
  p.add("SmokeboxDoor", "cylinder", {0, axisY, front - 0.18}, {boiler * 0.8, 0.12, boiler * 0.8}, shade(kDark, 1.4),
        {90, 0, 0});
  const double chimney = big ? 0.7 : 1.3;
  p.add("Chimney", "cylinder", {0, axisY + boiler / 2 + chimney / 2 - 0.1, front - 1.0}, {0.6, chimney, 0.6}, kDark);
  p.add("ChimneyLip", "cylinder", {0, axisY + boiler / 2 + chimney - 0.1, front - 1.0}, {0.8, 0.14, 0.8}, kDark);
  p.add("Dome", "sphere", {0, axisY + boiler / 2, 0.0}, {0.9, 0.9, 1.1}, c.train.accent);
  if (big) {
    p.add("Dome", "sphere", {0, axisY + boiler / 2, -2.0}, {0.8, 0.7, 0.9}, c.train.accent);
    p.sides("SmokeDeflector", axisY + 0.1, front - 1.2, {0.06, 1.7, 2.0}, kDark, 0.0);
  }
  p.add("Headlight", "cylinder", {0, axisY + boiler / 2 - 0.15, front - 0.05}, {0.45, 0.25, 0.45}, kHeadlight, {90, 0, 0});
  p.add("Cab", "box", {0, kFloor + 1.75, cabAt}, {kWidth, 3.5, 3.2}, c.train.body);
  p.sides("CabWindow", kFloor + 2.6, cabAt + 0.3, {0.04, 0.9, 1.2}, kGlass, 0.012);
  p.add("CabRoof", big ? "carroof" : "box", {0, kFloor + (big ? 1.75 : 3.55), cabAt}, {kWidth + 0.3, big ? 3.9 : 0.2, 3.6},
        big ? c.train.accent : kDark);
  p.box("BufferBeam", kFloor + 0.3, front + 0.05, {kWidth - 0.2, 0.45, 0.1}, kTaillight);
  // The drivers' coupling rods, outside the wheels at their hubs.
  p.sides("CouplingRod", 0.8, -0.8, {0.08, 0.14, 3.9}, shade(kRoof, 1.2), -0.52);
  p.add("Shadow", "blob", {0, 0.06, 0}, {kWidth * 1.7, 1, c.length + 1.5}, kShadow);
  ends(p, c, false);
}

// Diesel: a hood with its cab at the front (0), in the middle (1), or a full-width cowl body (2).
void dieselEngine(CarParts& p, const CarLook& c) {
  const int form = c.style.form;
  if (form == 2) {
    CarLook cowl = c;
    passengerBody(p, cowl, 3.2, 0, 0, kFrontCab, true);
    p.sides("Grille", kFloor + 1.7, -c.length / 4, {0.04, 1.2, 3.0}, shade(c.train.body, 0.55), 0.015);
    for (double z : {-c.length / 2 + 2.0, -1.0}) p.add("Fan", "cylinder", {0, kFloor + 3.3, z}, {1.1, 0.2, 1.1}, kRoofKit);
    return;
  }
  const double cabZ = form == 0 ? c.length / 2 - 2.4 : 0.0;
  p.box("Body", kFloor + 1.2, cabZ - (form == 0 ? 4.0 : 0.0), {kWidth - 0.6, 2.4, c.length - (form == 0 ? 4.8 : 0.6)},
        c.train.body);
  p.box("HoodTop", kFloor + 2.43, cabZ - (form == 0 ? 4.0 : 0.0), {kWidth - 0.9, 0.1, c.length - (form == 0 ? 5.0 : 0.8)},
        kRoof);
  for (double z : {-c.length / 2 + 2.2, -c.length / 2 + 4.0, c.length / 2 - 1.5})
    if (std::abs(z - cabZ) > 2.4) p.add("Fan", "cylinder", {0, kFloor + 2.5, z}, {1.0, 0.16, 1.0}, kRoofKit);
  p.add("Cab", "carbody", {0, kFloor + 1.7, cabZ}, {kWidth, 3.4, 3.2}, c.train.body);
  p.add("CabRoof", "carroof", {0, kFloor + 1.7, cabZ}, {kWidth, 3.4, 3.2}, kRoof);
  p.sides("CabWindow", kFloor + 2.5, cabZ, {0.04, 0.8, 2.0}, kGlass, 0.012);
  for (double end : {-1.0, 1.0}) p.box("CabWindscreen", kFloor + 2.5, cabZ + end * 1.61, {2.2, 0.8, 0.04}, kGlass);
  p.sides("Stripe", kFloor + 0.45, 0, {0.04, 0.35, c.length}, c.train.accent, -0.28);
  p.box("Walkway", kFloor + 0.02, 0, {kWidth + 0.2, 0.1, c.length}, kDark);
  for (double side : {-1.0, 1.0})
    p.add("Headlight", "box", {side * 0.6, kFloor + 1.9, c.length / 2 - (form == 0 ? 0.81 : 0.31)}, {0.3, 0.22, 0.04},
          kHeadlight);
  running(p, c, false);
}

const std::map<std::string, Shape>& shapes() {
  static const std::map<std::string, Shape> s = {
      {"coach", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 3.0, 1, 2, kNoCab, false); }},
      {"double", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 4.4, 2, 2, kNoCab, false); }},
      {"railcar", [](CarParts& p, const CarLook& c) {
         const double h = c.style.form == 1 ? 4.4 : 3.1;
         passengerBody(p, c, h, c.style.form == 1 ? 2 : 1, 2, kFrontCab, true);
         if (c.style.form == 0)
           for (double x : {-0.5, 0.5}) p.add("Exhaust", "cylinder", {x, kFloor + h + 0.35, -1.0}, {0.22, 0.8, 0.22}, kDark);
       }},
      {"railcarTail", [](CarParts& p, const CarLook& c) {
         passengerBody(p, c, c.style.form == 1 ? 4.4 : 3.1, c.style.form == 1 ? 2 : 1, 2, kBackCab, false);
       }},
      {"metro", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 2.8, 1, 3, kNoCab, false); }},
      {"metroCab", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 2.8, 1, 2, kFrontCab, true); }},
      {"metroTail", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 2.8, 1, 2, kBackCab, false); }},
      {"electric", [](CarParts& p, const CarLook& c) {
         const bool boxCab = c.style.pantographs > 1;
         passengerBody(p, c, 3.2, 1, boxCab ? 0 : 2, boxCab ? (kFrontCab | kBackCab) : kFrontCab, true);
         const double top = kFloor + 3.2;
         if (boxCab) {
           pantograph(p, top, -c.length / 2 + 3.0);
           pantograph(p, top, c.length / 2 - 2.2);
           p.sides("Louvres", kFloor + 1.9, 0, {0.04, 0.9, c.length - 5.0}, shade(c.train.body, 0.6), 0.015);
         } else {
           pantograph(p, top, -c.length / 4);
         }
         p.box("Equipment", top + 0.18, c.length / 8, {1.5, 0.3, 2.2}, kRoofKit);
       }},
      {"diesel", dieselEngine},
      {"steam", steamEngine},
      {"tender", [](CarParts& p, const CarLook& c) {
         p.box("Body", kFloor + 0.95, 0, {kWidth, 1.9, c.length}, c.train.body);
         p.box("Coal", kFloor + 2.0, 0.4, {kWidth - 0.6, 0.45, c.length - 1.8}, kDark);
         p.add("CoalHeap", "roof", {0, kFloor + 2.45, 0.4}, {kWidth - 0.8, 0.5, c.length - 2.0}, shade(kDark, 0.8));
         p.box("WaterTank", kFloor + 2.15, -c.length / 2 + 0.7, {kWidth - 0.2, 0.5, 1.2}, c.train.body);
         p.sides("Stripe", kFloor + 1.3, 0, {0.04, 0.2, c.length - 0.6}, c.train.accent, 0.012);
         running(p, c, false);
       }},
      {"bullet", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 3.0, 1, 1, kFrontCab, true); }},
      {"bulletTail", [](CarParts& p, const CarLook& c) { passengerBody(p, c, 3.0, 1, 1, kBackCab, false); }},
      {"hopper", [](CarParts& p, const CarLook& c) {
         p.box("Chassis", kFloor + 0.5, 0, {kWidth - 0.8, 1.0, c.length}, kDark);
         p.box("Hopper", kFloor + 1.9, 0, {kWidth, 1.8, c.length - 0.6}, c.train.body);
         for (double z : {-c.length / 4, 0.0, c.length / 4}) p.sides("Rib", kFloor + 1.9, z, {0.08, 1.8, 0.2}, shade(c.train.body, 0.7), 0.05);
         p.add("Load", "roof", {0, kFloor + 3.0, 0}, {kWidth - 0.4, 0.5, c.length - 1.2}, c.train.accent);
         running(p, c, false);
       }},
      {"tank", [](CarParts& p, const CarLook& c) {
         p.box("Chassis", kFloor + 0.25, 0, {kWidth, 0.5, c.length}, kDark);
         p.barrel("Tank", kFloor + 1.7, 0, 2.6, c.length - 1.0, c.train.body);
         p.add("Dome", "cylinder", {0, kFloor + 3.1, 0}, {0.9, 0.5, 0.9}, c.train.accent);
         p.box("Walkway", kFloor + 3.05, 0, {0.6, 0.06, c.length - 3.0}, kDark);
         running(p, c, false);
       }},
  };
  return s;
}

// Steam or exhaust from the lead's chimney or stacks, and sparks at its front wheels.
void addBreath(Obj& car, const std::string& prefix, const CarSpec& cs, const TrainStyle& st) {
  struct Breath {
    glm::dvec3 at;
    int puffs;
    double size;
    Rgba color;
    double seconds;
  };
  const double front = cs.length / 2;
  Breath b{{0, 0, 0}, 0, 0.0, {0.9, 0.9, 0.9, 0.75}, 1.6};
  if (cs.kind == "steam") {
    b = {{0, st.form == 1 ? 4.5 : 4.8, front - 1.0}, 6, 0.9, {0.93, 0.93, 0.93, 0.8}, 1.8};
  } else if (cs.kind == "diesel") {
    b = {{0, kFloor + (st.form == 2 ? 3.4 : 2.6), -front + 2.2}, 4, 0.5, {0.30, 0.30, 0.32, 0.55}, 1.2};
  } else if (cs.kind == "railcar" && st.form == 0) {
    b = {{0, kFloor + 3.1 + 0.8, -1.0}, 3, 0.4, {0.35, 0.35, 0.37, 0.5}, 1.0};
  }
  Json breath = component("EngineBreath");
  breath["puffSeconds"] = b.seconds;
  breath["rise"] = b.puffs > 0 && cs.kind == "steam" ? 3.5 : 2.0;
  breath["puffColor"] = rgba(b.color);
  car.add(std::move(breath));
  for (int i = 0; i < b.puffs; ++i) {
    Json mr = component("MeshRenderer");
    mr["mesh"] = "crown";
    mr["color"] = rgba(b.color);
    car.child(Obj(prefix + "_puff" + std::to_string(i), "Puff").pos(b.at).scale({b.size, b.size, b.size}).add(std::move(mr)));
  }
  const double axle = cs.kind == "steam" ? std::min(0.5, front - 3.5) : front - 1.8;
  int n = 0;
  for (double z : {axle, axle - 1.6})
    for (double x : {-0.72, 0.72}) {
      Json mr = component("MeshRenderer");
      mr["mesh"] = "box";
      mr["color"] = rgba(1.0, 0.78, 0.30);
      car.child(Obj(prefix + "_spark" + std::to_string(n++), "Spark").pos({x, 0.08, z - 0.4}).scale({0.07, 0.07, 0.07})
                    .add(std::move(mr)));
    }
}

// Used for the collider alone and kept apart from the drawn heights: a "double" body is 4.4 tall
// but gets 4.6 here.
double carHeight(const std::string& kind) {
  if (kind == "double") return 4.6;
  if (kind == "tender" || kind == "hopper" || kind == "tank") return 3.0;
  return 3.4;
}

// The cars of a train all start with the same path and node and with speed 0. Their spacing comes
// from the positions set in buildCar, not from here.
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
  // Together with the size below, the box reaches from the rails to kFloor + height: for 3.4 the
  // centre is 2.2 and the box 4.4 tall.
  c["center"] = vec(glm::dvec3(0, kFloor / 2 + height / 2, 0));
  // Being 0.2 shorter than the car, the boxes of neighbours stay the car gap plus 0.2 apart on
  // straight track.
  c["size"] = vec(glm::dvec3(kWidth, height + kFloor, length - 0.2));
  return c;
}

Json kinematicBody() {
  Json r = component("Rigidbody");
  // Kinematic and without gravity, so that forces don't push the car off the course its path
  // follower sets.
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
    double lensShift;
  };
  const View views[] = {
      // Above the back of the lead car, high enough that the car behind stays out of the
      // picture and the lead car sits low in it with the track running on ahead.
      // Level, with a shift lens in place of a 14 degree tilt: the buildings stand upright.
      {"ChaseView", "view", {0, 9, -(leadLength / 2 + 5)}, {0, 0, 0}, 0.43},
      // Just ahead of the windscreen: the glass and the body stay out of the driver's eye.
      {"CabView", "int", {0, 3.0, leadLength / 2 + 0.2}, {0, 0, 0}, 0.15},
      // From beside the lead car, turned towards the front: the train's side and the way ahead.
      {"SideView", "view", {12, 4, -leadLength * 0.8}, {0, -55, 0}, 0.18},
      {"TopView", "view", {0, 55, -trainLen / 2}, {75, 0, 0}, 0.0},
  };
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < std::size(views); ++i) {
    Obj v(prefix + "_view" + std::to_string(i), views[i].name);
    Json cam = viewCamera();
    if (views[i].lensShift != 0.0) cam["lensShift"] = views[i].lensShift;
    v.tag(views[i].tag).active(i == 0).pos(views[i].at).rot(views[i].euler).add(std::move(cam));
    ids.push_back(v.id());
    lead.child(std::move(v));
  }
  return ids;
}

Obj buildCar(const TrainSpec& t, std::size_t index, std::size_t k, const std::string& prefix, const TrainsSpec& desc,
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
    addBreath(car, prefix, cs, styleOf(index));
  }
  CarParts parts{prefix, &car};
  const CarLook look{t, cs.length, desc.carGap, styleOf(index), k > 0, k + 1 < t.cars.size()};
  shape->second(parts, look);
  parts.finish();
  addWheels(car, prefix, cs.kind == "steam" ? steamWheels(cs.length) : railWheels(cs.length));
  return car;
}

}  // namespace

// Adds half of each neighbouring car and the gap between them. Lengths 20, 18, 18 with gap 1 give
// 0 for the lead, 10 + 1 + 9 = 20 for car 1 and 39 for car 2. A `k` past the end gives the last
// car's offset.
double carOffset(const TrainSpec& train, double gap, std::size_t k) {
  double d = 0.0;
  for (std::size_t i = 1; i <= k && i < train.cars.size(); ++i) {
    d += train.cars[i - 1].length / 2 + gap + train.cars[i].length / 2;
  }
  return d;
}

// Leaves out the lead car's front half: the same lengths give 39 + 9 = 48, not 58. The train must
// have at least one car.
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
    for (std::size_t k = 0; k < t.cars.size(); ++k) cars.push_back(buildCar(t, i, k, id + "_car" + std::to_string(k), desc, links));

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

