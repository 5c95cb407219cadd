/*
 * Generates the still scenery of the menus as scene objects: a sun, a ground and rows of tracks
 * with platforms, houses and trees, plus trains reduced to models. Small builders nest coloured
 * primitives under a parent, and stationBackdrop sets those parents out from a track count and a
 * spacing. trainModel goes the other way: it has buildTrains make a full train, then cuts the JSON
 * down and renames its ids. Positions come from fixed formulas, without random numbers, and ids
 * from the caller's prefix, which must differ between two sets placed in one scene.
 */
#include "Showroom.h"

#include <cmath>
#include <set>

#include "Trains.h"

namespace levelgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTrackLength = 320.0;  // each backdrop track, [units]
constexpr double kPlatformWidth = 5.0;  // [units]
constexpr double kPlatformLength = 110.0;
// Sizes for this mesh are divided by it: a 700-unit ground becomes a scale of 70.
constexpr double kPlaneSize = 10.0;  // the renderer's "plane" mesh is 10 x 10

Json mesh(const std::string& name, const Rgba& color) {
  Json m = component("MeshRenderer");
  m["mesh"] = name;
  m["color"] = rgba(color);
  return m;
}

Obj part(const std::string& id, const std::string& name, const std::string& shape, glm::dvec3 at, glm::dvec3 size,
         const Rgba& color) {
  return Obj(id, name).pos(at).scale(size).add(mesh(shape, color));
}

// Nine nodes split the 320 units into steps of 40, from z = -160 to 160. TrackMesh names the
// object it sits on as its path, so the nodes have to stay children of that object.
Obj track(const std::string& id, double x) {
  Obj path(id, "Track");
  const int nodes = 9;
  for (int i = 0; i < nodes; ++i) {
    const double z = -kTrackLength / 2 + kTrackLength * i / (nodes - 1);
    path.child(Obj(id + "_n" + std::to_string(i), "Node" + std::to_string(i)).pos({x, 0, z}));
  }
  Json tm = component("TrackMesh");
  tm["path"] = ref(id);
  tm["loop"] = false;
  path.add(std::move(tm));
  path.child(part(id + "_ballast", "Ballast", "box", {x, -0.05, 0}, {3.6, 0.1, kTrackLength}, {0.52, 0.47, 0.40, 1}));
  return path;
}

Obj platform(const std::string& id, double x, bool furnished) {
  Obj p(id, "Platform");
  p.pos({x, 0, 0});
  p.child(part(id + "_deck", "Deck", "box", {0, 0.5, 0}, {kPlatformWidth, 1.0, kPlatformLength}, {0.72, 0.71, 0.68, 1}));
  p.child(part(id + "_line", "SafetyLine", "box", {-kPlatformWidth / 2 + 0.35, 1.02, 0}, {0.3, 0.04, kPlatformLength},
               {0.95, 0.80, 0.15, 1}));
  if (!furnished) return p;
  // A canopy on posts over the middle third, with lamps and benches under it.
  const double canopy = kPlatformLength * 0.45;
  // With canopy at 49.5 the five posts stand 12.375 apart. A bench goes canopy / 8, half a gap,
  // past each of the first four, which centres it between two posts.
  for (int i = 0; i <= 4; ++i) {
    const double z = -canopy / 2 + canopy * i / 4;
    p.child(part(id + "_post" + std::to_string(i), "Post", "cylinder", {0.8, 2.9, z}, {0.25, 3.8, 0.25}, {0.30, 0.32, 0.36, 1}));
    if (i < 4) {
      p.child(part(id + "_bench" + std::to_string(i), "Bench", "box", {1.4, 1.45, z + canopy / 8}, {0.6, 0.2, 2.2},
                   {0.55, 0.32, 0.18, 1}));
    }
  }
  p.child(part(id + "_roof", "Canopy", "box", {0.3, 4.9, 0}, {kPlatformWidth + 1.2, 0.25, canopy + 3}, {0.16, 0.42, 0.78, 1}));
  p.child(part(id + "_fascia", "Fascia", "box", {-kPlatformWidth / 2 - 0.25, 4.6, 0}, {0.15, 0.7, canopy + 3},
               {0.95, 0.95, 0.95, 1}));
  for (int i = 0; i < 6; ++i) {
    const double z = -kPlatformLength / 2 + 6 + (kPlatformLength - 12) * i / 5;
    // Of the positions -49, -29.4, -9.8, 9.8, 29.4 and 49, the middle two lie under the canopy
    // (half length 24.75) and are left out, so the lamp ids run 0, 1, 4, 5.
    if (std::abs(z) < canopy / 2) continue;
    p.child(part(id + "_lamp" + std::to_string(i), "LampPost", "cylinder", {1.6, 2.6, z}, {0.15, 3.2, 0.15}, {0.2, 0.2, 0.22, 1}));
    p.child(part(id + "_light" + std::to_string(i), "Lamp", "sphere", {1.6, 4.3, z}, {0.5, 0.5, 0.5}, {1.0, 0.95, 0.75, 1}));
  }
  p.child(part(id + "_kiosk", "Kiosk", "box", {1.2, 2.2, -canopy / 2 - 6}, {2.2, 2.4, 3.0}, {0.85, 0.62, 0.25, 1}));
  return p;
}

Obj tree(const std::string& id, glm::dvec3 at, double h) {
  Obj t(id, "Tree");
  t.pos(at);
  t.child(part(id + "_trunk", "Trunk", "cylinder", {0, h * 0.25, 0}, {0.5, h * 0.5, 0.5}, {0.42, 0.30, 0.18, 1}));
  t.child(part(id + "_crown", "Crown", "sphere", {0, h * 0.65, 0}, {h * 0.55, h * 0.6, h * 0.55}, {0.26, 0.52, 0.22, 1}));
  return t;
}

Obj house(const std::string& id, glm::dvec3 at, glm::dvec3 size, const Rgba& wall) {
  Obj h(id, "House");
  h.pos(at);
  h.child(part(id + "_walls", "Walls", "box", {0, size.y / 2, 0}, size, wall));
  h.child(part(id + "_roof", "Roof", "box", {0, size.y + 0.4, 0}, {size.x + 0.6, 0.8, size.z + 0.6}, {0.55, 0.22, 0.16, 1}));
  // One box makes the windows of both X sides: it is 0.05 wider than the walls, so it shows 0.025
  // beyond either face, while in z it is shorter and stays inside.
  h.child(part(id + "_windows", "Windows", "box", {0, size.y * 0.6, 0}, {size.x + 0.05, size.y * 0.22, size.z * 0.8},
               {0.20, 0.27, 0.35, 1}));
  return h;
}

// Drop what only "GamePlay" needs: followers, colliders, bodies, sounds, the camera views'
// cameras, the train's camera record and the wheels' turning (a showroom train stands).
void stripToModel(Json& object) {
  static const std::set<std::string> gameplayOnly = {"WayPath", "BoxCollider", "Rigidbody", "AudioSource",
                                                     "Camera", "Camera_Views", "RotationForWheel",
                                                     "VehicleSound", "WheelSpin"};
  if (object.contains("components")) {
    Json kept = Json::array();
    for (Json& c : object["components"])
      if (!gameplayOnly.count(c.value("type", ""))) kept.push_back(std::move(c));
    object["components"] = std::move(kept);
  }
  if (!object.contains("children")) return;
  Json kept = Json::array();
  for (Json& child : object["children"]) {
    // A child dropped by name goes with its whole subtree; the others are stripped first, then
    // moved over. The name of the root itself is not tested.
    const std::string name = child.value("name", "");
    if (name == "EngineSound" || name == "WheelCopy") continue;  // hold only what is dropped here
    stripToModel(child);
    kept.push_back(std::move(child));
  }
  object["children"] = std::move(kept);
}

// Rewrites the id fields down the tree. References held inside components are left as they are.
void prefixIds(Json& object, const std::string& prefix) {
  if (object.contains("id")) object["id"] = prefix + object["id"].get<std::string>();
  if (object.contains("children"))
    for (Json& child : object["children"]) prefixIds(child, prefix);
}

}  // namespace

// Three tracks 16 apart stand at x = 0, 16 and 32, with platforms at 4.9, 20.9 and 36.9. Houses
// and right-hand trees are measured from the last track, so at least one track is expected.
std::vector<Obj> stationBackdrop(const std::string& prefix, int tracks, double spacing, bool furnished) {
  std::vector<Obj> out;
  Json light = component("Light");
  light["color"] = rgba(1.0, 0.96, 0.9);
  light["intensity"] = 1.0;
  light["ambient"] = rgba(0.40, 0.42, 0.47);
  out.push_back(Obj(prefix + "sun", "Sun").pos({0, 100, 0}).rot({50, 35, 0}).add(std::move(light)));
  out.push_back(part(prefix + "ground", "Ground", "plane", {0, -0.1, 0}, {700 / kPlaneSize, 1, 700 / kPlaneSize},
                     {0.36, 0.55, 0.25, 1}));
  for (int i = 0; i < tracks; ++i) {
    const std::string n = std::to_string(i);
    out.push_back(track(prefix + "track" + n, i * spacing));
    out.push_back(platform(prefix + "platform" + n, i * spacing + 4.9, furnished));
  }
  const double far = (tracks - 1) * spacing;
  // A row of houses behind the last platform, trees on both sides.
  const Rgba walls[] = {{0.90, 0.86, 0.76, 1}, {0.78, 0.84, 0.90, 1}, {0.92, 0.78, 0.62, 1}, {0.82, 0.88, 0.78, 1}};
  for (int i = 0; i < 8; ++i) {
    const double z = -120 + i * 32;
    out.push_back(house(prefix + "house" + std::to_string(i), {far + 24 + (i % 2) * 6, 0, z},
                        {9 + (i % 3) * 2, 6 + (i % 4) * 2.5, 11}, walls[i % 4]));
  }
  for (int i = 0; i < 16; ++i) {
    const double z = -150 + i * 20 + (i % 3) * 4;
    const double h = 6 + (i % 4) * 1.5;
    out.push_back(tree(prefix + "treeL" + std::to_string(i), {-14 - (i % 3) * 5, 0, z}, h));
    if (i % 2 == 0) out.push_back(tree(prefix + "treeR" + std::to_string(i), {far + 40 + (i % 5) * 4, 0, z + 7}, h + 1));
  }
  return out;
}

// Copying the spec with a single train keeps the others from being built and makes this one the
// front() of the result. An index out of range, negative included, throws std::out_of_range from
// at().
Json trainModel(const TrainsSpec& trains, int index, const std::string& idPrefix, const glm::dvec3& at, bool active) {
  TrainLinks links{"", "", 0, "", at, 0.0};
  TrainsSpec one = trains;
  one.trains = {trains.trains.at(static_cast<std::size_t>(index))};
  Json model = buildTrains(one, links).front().root.json();
  stripToModel(model);
  prefixIds(model, idPrefix);
  model["active"] = active;
  model["name"] = trains.trains.at(static_cast<std::size_t>(index)).name;
  return model;
}

// Yaw runs from +Z towards +X and is shifted into 0 to 360; y is negated so that looking down
// gives a positive pitch. From (-9.5, 3.2, 18) to (2, 2.2, -4) the difference is (11.5, -1, -22),
// a pitch of about 2.3 and a yaw of about 152.4.
glm::dvec3 lookAt(const V3& from, const V3& look) {
  const glm::dvec3 d(look[0] - from[0], look[1] - from[1], look[2] - from[2]);
  const double yaw = std::atan2(d.x, d.z) * 180.0 / kPi;
  const double pitch = std::atan2(-d.y, std::hypot(d.x, d.z)) * 180.0 / kPi;
  return {pitch, yaw < 0 ? yaw + 360.0 : yaw, 0.0};
}

Json cameraComponent(double fieldOfView) {
  Json cam = component("Camera");
  cam["depth"] = 0.0;
  cam["fieldOfView"] = fieldOfView;
  cam["farClip"] = 1500.0;
  return cam;
}

}  // namespace levelgen
