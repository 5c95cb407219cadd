#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "TrackPlacement.h"

namespace levelgen {
namespace {

constexpr double kPlatformOffset = 4.2;  // platform centre from the track's centre, [units]
constexpr double kPlatformWidth = 4.0;   // [units]
constexpr double kPlaneSize = 10.0;      // the renderer's "plane" mesh is 10 x 10
constexpr double kTreeClear = 4.0;       // a placed tree's trunk from a track's centre line, at least [units]
const Rgba kEarth{0.52, 0.47, 0.40, 1.0};
const Rgba kShadow{0.0, 0.0, 0.0, 0.4};

// Uniform numbers from a fixed start value; the conversion is ours so every standard library
// gives the same scene.
class Rng {
 public:
  explicit Rng(unsigned start) : gen_(start) {}
  // The generator gives 0 to 2^32 - 1, so the fraction stays below 1: a draw of 2^31 is one half,
  // and uniform(8, 18) then returns 13.
  double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(gen_()) / 4294967296.0); }

 private:
  std::mt19937 gen_;
};

Json mesh(const std::string& name, const Rgba& color) {
  Json m = component("MeshRenderer");
  m["mesh"] = name;
  m["color"] = rgba(color);
  return m;
}

// Returns a pointer into the caller's vector, or null for an unknown name; buildScenery turns the
// null into a ContentError.
const Track* findTrack(const std::vector<Track>& tracks, const std::string& name) {
  for (const Track& t : tracks) {
    if (t.name() == name) return &t;
  }
  return nullptr;
}

Obj sun() {
  Json light = component("Light");
  light["color"] = rgba(1.0, 0.96, 0.9);
  light["intensity"] = 1.0;
  light["ambient"] = rgba(0.38, 0.40, 0.45);
  return Obj("sun", "Sun").pos({0, 100, 0}).rot({50, 35, 0}).add(std::move(light));
}

Obj ground(const SceneryArea& a) {
  const glm::dvec3 c(a.center[0], a.center[1], a.center[2]);
  // The mesh is already 10 units wide, so an area 400 wide needs a scale of 40.
  return Obj("ground", "Ground").pos(c).scale({a.size[0] / kPlaneSize, 1, a.size[1] / kPlaneSize}).add(mesh("plane", a.color));
}

// The train reacts to colliding with the object named "waterPlane"; the slab lies well clear
// of the rails, so only a derailed train reaches it.
Obj water(const SceneryArea& a, double groundY) {
  const glm::dvec3 c(a.center[0], a.center[1], a.center[2]);
  Json box = component("BoxCollider");
  box["isTrigger"] = false;
  // One unit deep and centred half a unit down, so the top of the box is level with the object's
  // origin.
  box["center"] = vec(glm::dvec3(0, -0.5, 0));
  box["size"] = vec(glm::dvec3(kPlaneSize, 1.0, kPlaneSize));
  Obj w("water", "waterPlane");
  w.pos(c).scale({a.size[0] / kPlaneSize, 1, a.size[1] / kPlaneSize}).add(std::move(box));
  // The lake seen from above: a shore of earth round an oval of water, just over the ground.
  const Rgba water{a.color[0], a.color[1], a.color[2], 1.0};
  // groundY - c.y turns the ground's height into this object's frame, whose y scale is 1: with the
  // ground at 0 and the water at -3, the shore sits at 3.04. The surface goes 0.04 higher than the
  // shore so that it covers it, and the wider shore shows as a rim.
  w.child(Obj("water_shore", "Shore").pos({0, groundY - c.y + 0.04, 0}).scale({kPlaneSize * 1.12, 1, kPlaneSize * 1.06})
              .add(mesh("disc", kEarth)));
  w.child(Obj("water_surface", "Surface").pos({0, groundY - c.y + 0.08, 0}).scale({kPlaneSize, 1, kPlaneSize})
              .add(mesh("disc", water)));
  return w;
}

Obj trackDrawing(const Track& t, const std::string& pathId) {
  Json tm = component("TrackMesh");
  tm["path"] = ref(pathId);
  tm["loop"] = true;
  Obj o(pathId + "_rails", t.name() + "Rails");
  o.add(std::move(tm));
  return o;
}

// The parts are placed in the platform's own frame, x across and z along the track, so they follow
// its heading and slope. The index goes into the ids, which keeps them unique among platforms.
Obj platform(const PlatformSpec& p, const Track& t, int index) {
  const TrackPoint at = t.at(t.nodeDistance(p.node));
  const std::string id = "platform" + std::to_string(index);
  Obj o(id, "Platform" + std::to_string(index));
  o.pos(platformPosition(p, t)).rot({-at.pitch, at.yaw, 0});
  o.child(Obj(id + "_deck", "Deck").pos({0, 0.5, 0}).scale({kPlatformWidth, 1.0, p.length})
              .add(mesh("box", {0.62, 0.60, 0.56, 1})));
  // On the side facing the track. With side = 1 the strip is centred at x = -1.8 and 0.4 wide, so
  // it ends flush with the deck at -2.0; its height runs from 1.00 to 1.04, just on top of the
  // deck.
  o.child(Obj(id + "_edge", "Edge").pos({-p.side * (kPlatformWidth / 2 - 0.2), 1.02, 0}).scale({0.4, 0.04, p.length})
              .add(mesh("box", {0.95, 0.85, 0.1, 1})));
  // Shifted away from the track and covering 0.4 of the length: a 60 unit platform gets a 24 unit
  // roof.
  o.child(Obj(id + "_roof", "Shelter").pos({p.side * 0.8, 4.2, 0}).scale({3.0, 0.2, p.length * 0.4})
              .add(mesh("box", {0.30, 0.32, 0.36, 1})));
  return o;
}

bool clearOfTracks(const std::vector<Track>& tracks, double x, double z, double clearance) {
  for (const Track& t : tracks) {
    if (t.groundDistance(x, z) < clearance) return false;
  }
  return true;
}

bool inArea(const SceneryArea& a, double x, double z, double margin) {
  // The margin widens the rectangle on each side. The centre is x, y, z but the size is x, z,
  // hence center[2] beside size[1].
  return std::abs(x - a.center[0]) < a.size[0] / 2 + margin && std::abs(z - a.center[2]) < a.size[1] / 2 + margin;
}

// A circle on the ground that later picks must stay out of.
struct Spot {
  double x, z, radius;
};

// Rejection sampling: a spot clear of the tracks, the water and what was placed before.
bool pickSpot(Rng& rng, const ScenerySpec& s, const std::vector<Track>& tracks, const std::vector<Spot>& taken,
              double radius, Spot& out) {
  // The limit keeps a crowded area from looping for ever. On failure `out` is untouched and the
  // caller skips the item. Each attempt uses two draws, so rejected ones also shift the numbers
  // that follow.
  for (int attempt = 0; attempt < 200; ++attempt) {
    const double x = rng.uniform(s.scatterMin[0], s.scatterMax[0]);
    const double z = rng.uniform(s.scatterMin[1], s.scatterMax[1]);
    // Distances are measured from the spot's centre, so its radius is added to the clearance to
    // keep its edge clear as well.
    if (inArea(s.water, x, z, radius) || !clearOfTracks(tracks, x, z, s.trackClearance + radius)) continue;
    bool free = true;
    // Circles may not even touch: radii of 5 and 6 need centres more than 11 apart.
    for (const Spot& t : taken) free = free && std::hypot(t.x - x, t.z - z) > t.radius + radius;
    if (!free) continue;
    out = {x, z, radius};
    return true;
  }
  return false;
}

// A soft round shadow on the ground under something of footprint w x d.
Obj shadow(const std::string& id, double w, double d) {
  // Raised a little so that it doesn't lie in the same plane as the ground.
  return Obj(id, "Shadow").pos({0, 0.06, 0}).scale({w, 1, d}).add(mesh("blob", kShadow));
}

// A band of windows round all four walls at `y`, with a sill under it.
void windowRow(Obj& b, const std::string& id, double y, double w, double d) {
  const Rgba glass{0.16, 0.20, 0.26, 1}, sill{0.80, 0.78, 0.74, 1};
  b.child(Obj(id + "_x", "Windows").pos({0, y, 0}).scale({w + 0.08, 1.1, d * 0.8}).add(mesh("box", glass)));
  b.child(Obj(id + "_z", "Windows").pos({0, y, 0}).scale({w * 0.8, 1.1, d + 0.08}).add(mesh("box", glass)));
  b.child(Obj(id + "_sill", "Sill").pos({0, y - 0.62, 0}).scale({w + 0.22, 0.14, d + 0.22}).add(mesh("box", sill)));
}

// Houses and blocks standing plumb on the flat ground (never on a hill): a plinth, walls,
// window rows with sills, a door on the street side (+Z) and a gabled, hipped or flat roof.
Obj buildings(Rng& rng, const ScenerySpec& s, const std::vector<Track>& tracks, std::vector<Spot>& taken) {
  const Rgba walls[] = {{0.78, 0.72, 0.62, 1}, {0.62, 0.35, 0.28, 1}, {0.85, 0.85, 0.82, 1}, {0.45, 0.50, 0.58, 1},
                        {0.70, 0.62, 0.45, 1}, {0.56, 0.60, 0.52, 1}};
  const Rgba roofs[] = {{0.55, 0.22, 0.16, 1}, {0.30, 0.28, 0.27, 1}, {0.35, 0.38, 0.45, 1}};
  const double groundY = s.ground.center[1];
  Obj group("buildings", "Buildings");
  for (int i = 0; i < s.buildingCount; ++i) {
    const double w = rng.uniform(8, 18), d = rng.uniform(8, 18), h = rng.uniform(6, 30);
    Spot spot{};
    if (!pickSpot(rng, s, tracks, taken, std::hypot(w, d) / 2 + s.buildingClearance / 2, spot)) continue;
    taken.push_back(spot);
    const Rgba& wall = walls[static_cast<int>(rng.uniform(0, 6)) % 6];
    const std::string id = "building" + std::to_string(i);
    Obj b(id, "Building" + std::to_string(i));
    b.pos({spot.x, groundY, spot.z}).rot({0, rng.uniform(0, 90), 0});
    b.child(Obj(id + "_plinth", "Plinth").pos({0, 0.4, 0}).scale({w + 0.3, 0.8, d + 0.3})
                .add(mesh("box", {wall[0] * 0.6, wall[1] * 0.6, wall[2] * 0.6, 1})));
    b.child(Obj(id + "_walls", "Walls").pos({0, h / 2, 0}).scale({w, h, d}).add(mesh("box", wall)));
    b.child(Obj(id + "_door", "Door").pos({0, 1.25, d / 2 + 0.04}).scale({1.6, 2.5, 0.12})
                .add(mesh("box", {0.30, 0.22, 0.16, 1})));
    b.child(Obj(id + "_porch", "Porch").pos({0, 2.75, d / 2 + 0.5}).scale({2.4, 0.15, 1.0}).add(mesh("box", roofs[i % 3])));
    if (h < 14) {
      // Houses: a gabled or hipped roof with eaves.
      const Rgba& roof = roofs[i % 3];
      b.child(Obj(id + "_roof", "Roof").pos({0, h + w * 0.2, 0}).scale({w + 1.0, w * 0.4, d + 1.0})
                  .add(mesh(i % 2 == 0 ? "roof" : "hip", roof)));
    } else {
      // Blocks: a flat roof behind a parapet, and a plant room.
      b.child(Obj(id + "_roof", "Roof").pos({0, h + 0.83, 0}).scale({w - 0.5, 0.06, d - 0.5}).add(mesh("box", {0.3, 0.28, 0.27, 1})));
      b.child(Obj(id + "_parapet", "Parapet").pos({0, h + 0.4, 0}).scale({w + 0.3, 0.8, d + 0.3})
                  .add(mesh("box", {wall[0] * 0.85, wall[1] * 0.85, wall[2] * 0.85, 1})));
      b.child(Obj(id + "_plant", "PlantRoom").pos({w * 0.15, h + 1.4, -d * 0.1}).scale({w * 0.3, 2.0, d * 0.3})
                  .add(mesh("box", {0.55, 0.55, 0.55, 1})));
    }
    for (double y = 4.2; y < h - 1.0; y += 3.2) windowRow(b, id + "_win" + std::to_string(static_cast<int>(y)), y, w, d);
    b.child(shadow(id + "_shadow", (w + d) * 0.8, (w + d) * 0.8));
    group.child(std::move(b));
  }
  return group;
}

// One tree of the designer's: a round crown on a trunk, the same look each build.
Obj placedTree(const std::string& id, const std::string& name, const Spot& at, int k) {
  const double h = 8.0 + (k % 3), crown = 4.8;
  Obj t(id, name);
  t.pos({at.x, 0, at.z}).rot({0, 37.0 * k, 0});
  t.child(Obj(id + "_trunk", "Trunk").pos({0, h * 0.3, 0}).scale({0.7, h * 0.6, 0.7}).add(mesh("cylinder", {0.40, 0.28, 0.18, 1})));
  t.child(Obj(id + "_crown", "Crown").pos({0, h * 0.7, 0}).scale({crown, crown * 1.1, crown})
              .add(mesh("crown", {0.18, 0.42 + 0.04 * (k % 3), 0.16, 1})));
  t.child(shadow(id + "_shadow", crown * 1.3, crown * 1.3));
  return t;
}

Obj trees(Rng& rng, const ScenerySpec& s, const std::vector<Track>& tracks, std::vector<Spot>& taken) {
  Obj group("trees", "Trees");
  for (int i = 0; i < s.treeCount; ++i) {
    const double h = rng.uniform(5, 11), crown = rng.uniform(3.5, 6.5);
    Spot spot{};
    // As with buildings, each tree brings half the clearance, and one that finds no spot is left
    // out.
    if (!pickSpot(rng, s, tracks, taken, crown / 2 + s.treeClearance / 2, spot)) continue;
    taken.push_back(spot);
    const double green = rng.uniform(0.35, 0.55);
    const std::string id = "tree" + std::to_string(i);
    Obj t(id, "Tree" + std::to_string(i));
    t.pos({spot.x, 0, spot.z}).rot({0, rng.uniform(0, 360), 0});
    t.child(Obj(id + "_trunk", "Trunk").pos({0, h * 0.3, 0}).scale({0.7, h * 0.6, 0.7}).add(mesh("cylinder", {0.40, 0.28, 0.18, 1})));
    // Goes by the index, not by the trees placed, so a skipped tree doesn't change the kind of the
    // later ones.
    if (i % 3 == 0) {
      // A pine: two cones, darker.
      const Rgba needles{0.12, green * 0.8, 0.18, 1};
      t.child(Obj(id + "_crown", "Crown").pos({0, h * 0.55, 0}).scale({crown, h * 0.55, crown}).add(mesh("cone", needles)));
      t.child(Obj(id + "_top", "Top").pos({0, h * 0.85, 0}).scale({crown * 0.7, h * 0.4, crown * 0.7}).add(mesh("cone", needles)));
    } else {
      t.child(Obj(id + "_crown", "Crown").pos({0, h * 0.7, 0}).scale({crown, crown * 1.1, crown})
                  .add(mesh("crown", {0.18, green, 0.16, 1})));
    }
    t.child(shadow(id + "_shadow", crown * 1.3, crown * 1.3));
    group.child(std::move(t));
  }
  return group;
}

// Gentle hills and lighter patches of grass, away from the track, placed before the trees
// and buildings so that those keep off them.
Obj hills(const ScenerySpec& s, const std::vector<Track>& tracks, std::vector<Spot>& taken) {
  Rng rng(s.rngStart + 17);
  Obj group("hills", "Hills");
  const int count = std::max(4, s.treeCount / 18);
  for (int i = 0; i < count; ++i) {
    const double radius = rng.uniform(35, 90), height = rng.uniform(5, 16);
    Spot spot{};
    if (!pickSpot(rng, s, tracks, taken, radius + 10, spot)) continue;
    // All of it: a building on a hill's foot would float on one side and sink on the other.
    taken.push_back({spot.x, spot.z, radius});
    const double g = rng.uniform(0.0, 1.0);
    const Rgba grass{0.36 + 0.09 * g, 0.55 + 0.07 * g, 0.25 + 0.05 * g, 1};
    group.child(Obj("hill" + std::to_string(i), "Hill" + std::to_string(i))
                    .pos({spot.x, s.ground.center[1] - 0.3, spot.z}).rot({0, rng.uniform(0, 360), 0})
                    .scale({radius * 2, height, radius * 2 * rng.uniform(0.7, 1.0)}).add(mesh("hill", grass)));
  }
  const Rgba patches[] = {{0.45, 0.62, 0.30, 1}, {0.31, 0.50, 0.22, 1}, {0.42, 0.58, 0.27, 1}};
  for (int i = 0; i < count * 16; ++i) {
    const double x = rng.uniform(s.scatterMin[0], s.scatterMax[0]), z = rng.uniform(s.scatterMin[1], s.scatterMax[1]);
    const double size = rng.uniform(10, 45);
    group.child(Obj("patch" + std::to_string(i), "Patch" + std::to_string(i))
                    .pos({x, s.ground.center[1] + 0.02 + 0.005 * (i % 3), z}).rot({0, rng.uniform(0, 180), 0})
                    .scale({size, 1, size * rng.uniform(0.5, 1.0)}).add(mesh("patch", patches[i % 3])));
  }
  return group;
}

}  // namespace

std::vector<PlacedSpot> placedTreeSpots(const Content& c, const std::vector<Track>& tracks) {
  std::vector<PlacedSpot> out;
  for (std::size_t i = 0; i < c.scenery.placedTrees.size(); ++i) {
    const PropPlacement& p = c.scenery.placedTrees[i];
    const std::string where = "trees.placed[" + std::to_string(i) + "]";
    if (!p.row) {
      out.push_back({p.at[0], p.at[1], where});
      continue;
    }
    const auto layout = c.levels.layoutOfLevel(p.level);
    if (!layout)
      throw ContentError("scenery.json", where + ".row.level", "there is no level " + std::to_string(p.level));
    const LayoutSpec& l = c.layouts[static_cast<std::size_t>(*layout)];
    const Track* t = findTrack(tracks, l.path);
    if (!t) throw ContentError("scenery.json", where + ".row.level", "no path " + l.path);
    const double start = t->nodeDistance(l.startNode - 1);
    for (double a = p.from; a <= p.to + 1e-9; a += p.every) {
      const glm::dvec3 at = besideTrack(t->at(start + a), p.side * p.offset);
      out.push_back({at.x, at.z, where});
    }
  }
  // On the rails a tree would stop the train: the row's offset or the point is wrong.
  for (const PlacedSpot& s : out)
    for (const Track& t : tracks)
      if (t.groundDistance(s.x, s.z) < kTreeClear)
        throw ContentError("scenery.json", s.where, "a tree at (" + std::to_string(static_cast<long long>(s.x)) + ", " +
                                                         std::to_string(static_cast<long long>(s.z)) + ") stands on " +
                                                         t.name() + "; keep it " + std::to_string(static_cast<int>(kTreeClear)) +
                                                         " from the track");
  return out;
}

// platform() places its object through this too, so passengers put here stay on the platform if
// the offset changes.
glm::dvec3 platformPosition(const PlatformSpec& p, const Track& t) {
  const TrackPoint at = t.at(t.nodeDistance(p.node));
  return besideTrack(at, p.side * kPlatformOffset) - glm::dvec3(0, 0.1, 0);
}

std::vector<Obj> buildScenery(const ScenerySpec& s, const std::vector<Track>& tracks,
                              const std::map<std::string, std::string>& pathIds, const std::vector<PlacedSpot>& placed) {
  std::vector<Obj> out;
  out.push_back(sun());
  out.push_back(ground(s.ground));
  out.push_back(water(s.water, s.ground.center[1]));
  for (const Track& t : tracks) out.push_back(trackDrawing(t, pathIds.at(t.name())));

  Obj platforms("platforms", "Platforms");
  for (std::size_t i = 0; i < s.platforms.size(); ++i) {
    const PlatformSpec& p = s.platforms[i];
    const Track* t = findTrack(tracks, p.path);
    if (!t || p.node < 0 || p.node >= t->nodeCount()) {
      throw ContentError("scenery.json: platforms[" + std::to_string(i) + "]: no node " + std::to_string(p.node) + " on " + p.path);
    }
    platforms.child(platform(p, *t, static_cast<int>(i)));
  }
  out.push_back(std::move(platforms));

  Rng rng(s.rngStart);
  std::vector<Spot> taken;
  // The designer's trees first: the scattered hills, buildings and trees keep clear of them.
  Obj rows("placedtrees", "PlacedTrees");
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const Spot spot{placed[k].x, placed[k].z, 3.0};
    taken.push_back(spot);
    rows.child(placedTree("placedtree" + std::to_string(k), "PlacedTree" + std::to_string(k), spot, static_cast<int>(k)));
  }
  if (!placed.empty()) out.push_back(std::move(rows));
  out.push_back(hills(s, tracks, taken));
  out.push_back(buildings(rng, s, tracks, taken));
  out.push_back(trees(rng, s, tracks, taken));
  return out;
}

}  // namespace levelgen
