/*
 * Compares the numbers of content already read with fixed limits and adds a ContentError for one
 * that lies outside. checkContentRanges() runs one function per content file; each makes a Check
 * bound to that file's name and passes it values with the path that names them in the JSON. The
 * checks neither throw nor alter the content, so the caller has to ask the ContentFaults object
 * for the outcome. Entries that already have a fault there are passed over, so the readers' faults
 * must be in it first.
 */
#include "ContentRanges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace levelgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWorld = 100000;  // no position or extent beyond this, [units]

// %g keeps the messages short: 0.5 stays "0.5" and 100000 stays "100000", where std::to_string
// would add six decimals.
std::string shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// `faults` is a reference, so what one check adds counts for the next: once paths[0].heading is
// reported, the other numbers of paths[0] are passed over in this run. Infinity and NaN fail
// isfinite() whatever the limits are.
struct Check {
  std::string file;
  ContentFaults& faults;
  void in(const std::string& where, double v, double lo, double hi) const {
    if ((std::isfinite(v) && v >= lo && v <= hi) || faults.inFaultyEntry(file, where)) return;
    faults.add(ContentError(file, where, shown(v) + " is outside " + shown(lo) + " .. " + shown(hi)));
  }
  // Strictly above `lo`: a spacing, a length or a radius of 0 is no size at all.
  void above(const std::string& where, double v, double lo, double hi) const {
    if ((std::isfinite(v) && v > lo && v <= hi) || faults.inFaultyEntry(file, where)) return;
    faults.add(ContentError(file, where, shown(v) + " must be above " + shown(lo) + " and at most " + shown(hi)));
  }
  template <std::size_t N> void each(const std::string& where, const std::array<double, N>& v, double lo, double hi) const {
    for (std::size_t i = 0; i < N; ++i) in(where + "[" + std::to_string(i) + "]", v[i], lo, hi);
  }
};

std::string at(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

void checkTrack(const TrackSpec& t, ContentFaults& f) {
  const Check c{"track.json", f};
  // Taken before the first check, to tell further down whether this function has added a fault.
  const std::size_t before = f.size();
  c.in("nodeSpacing", t.nodeSpacing, 0.5, 50);
  for (std::size_t i = 0; i < t.paths.size(); ++i) {
    const PathSpec& p = t.paths[i];
    const std::string where = at("paths", i);
    c.each(where + ".start", p.start, -kWorld, kWorld);
    c.in(where + ".heading", p.heading, -360, 360);
    double length = 0;
    for (std::size_t k = 0; k < p.segments.size(); ++k) {
      const Segment& s = p.segments[k];
      const std::string seg = where + "." + at("segments", k);
      // A radius of exactly 0 marks a straight; another value makes the segment an arc. The fields
      // of the kind not chosen are not looked at.
      if (s.radius == 0) {
        c.above(seg + ".straight", s.straight, 0, 10000);
        c.in(seg + ".rise", s.rise, -1000, 1000);
        length += s.straight;
      } else {
        c.in(seg + ".turn", s.turn, -360, 360);
        c.in(seg + ".radius", s.radius, 1, 10000);
        // Arc length is the angle in radians times the radius: a turn of -90 at radius 100 adds
        // 157.08. Without fabs() a negative turn would shorten the path.
        length += std::fabs(s.turn) * kPi / 180 * s.radius;
      }
    }
    // Only a path of sound numbers has a node count worth telling.
    const double nodes = length / t.nodeSpacing;
    // At a spacing of 0.5 a path of 10000 units has 20000 nodes and passes; 10100 units give 20200
    // and fail. A fault in an earlier path skips this test for the later ones too, as `before`
    // covers the whole function.
    if (f.size() == before && nodes > kMaxPathNodes)
      c.faults.add(ContentError("track.json", where, shown(std::round(nodes)) + " nodes at nodeSpacing " +
                                                        shown(t.nodeSpacing) + "; at most " + shown(kMaxPathNodes)));
  }
}

void checkLayouts(const std::vector<LayoutSpec>& layouts, ContentFaults& f) {
  const Check c{"layouts.json", f};
  // This bounds the number alone. Whether the node lies on the layout's own path is found out by
  // placementFor(), once the track is built.
  for (std::size_t i = 0; i < layouts.size(); ++i) c.in(at("layouts", i) + ".startNode", layouts[i].startNode, 0, kMaxPathNodes);
}

void checkTrains(const TrainsSpec& t, ContentFaults& f) {
  const Check c{"trains.json", f};
  // A gap of 0 is accepted but a turn speed of 0 is not, hence in() for the one and above() for
  // the other.
  c.in("carGap", t.carGap, 0, 20);
  c.above("turnSpeed", t.turnSpeed, 0, 100);
  for (std::size_t i = 0; i < t.trains.size(); ++i) {
    const TrainSpec& s = t.trains[i];
    const std::string where = at("trains", i);
    c.each(where + ".body", s.body, 0, 1);
    c.each(where + ".accent", s.accent, 0, 1);
    for (std::size_t k = 0; k < s.cars.size(); ++k) c.above(where + "." + at("cars", k), s.cars[k].length, 0, 100);
  }
}

// Shared by ground and water. The parts of the colour run from 0 to 1, and a size of 0 is refused
// in either direction.
void checkArea(const Check& c, const std::string& where, const SceneryArea& a) {
  c.each(where + ".center", a.center, -kWorld, kWorld);
  c.above(where + ".size[0]", a.size[0], 0, kWorld);
  c.above(where + ".size[1]", a.size[1], 0, kWorld);
  c.each(where + ".color", a.color, 0, 1);
}

void checkScenery(const ScenerySpec& s, ContentFaults& f) {
  const Check c{"scenery.json", f};
  checkArea(c, "ground", s.ground);
  checkArea(c, "water", s.water);
  c.each("scatterArea.min", s.scatterMin, -kWorld, kWorld);
  c.each("scatterArea.max", s.scatterMax, -kWorld, kWorld);
  // The corners are tested by their difference: min 50 and max 20 give -30, reported at max. 2 *
  // kWorld is the furthest apart two corners within the world can be.
  for (int i = 0; i < 2; ++i)
    c.above("scatterArea.max[" + std::to_string(i) + "]", s.scatterMax[i] - s.scatterMin[i], 0, 2 * kWorld);
  c.in("trackClearance", s.trackClearance, 0, 1000);
  // Each tree and building is placed against all before it: the counts bound the work.
  c.in("trees.count", s.treeCount, 0, 5000);
  c.in("trees.clearance", s.treeClearance, 0, 1000);
  c.in("buildings.count", s.buildingCount, 0, 1000);
  c.in("buildings.clearance", s.buildingClearance, 0, 1000);
  for (std::size_t i = 0; i < s.placedTrees.size(); ++i) {
    const PropPlacement& p = s.placedTrees[i];
    const std::string where = at("trees.placed", i);
    c.each(where + ".at", p.at, -kWorld, kWorld);
    // Without a row, its from, to, every and offset are not checked, whatever they hold.
    if (!p.row) continue;
    // The limits of a row build on each other: `to` may not lie before `from`, and the spacing is
    // at least a thousandth of the span and never below 1. A row from 0 to 5000 needs a spacing of
    // 5 or more, which keeps it to about 1000 trees.
    c.in(where + ".row.from", p.from, 0, kWorld);
    c.in(where + ".row.to", p.to, p.from, kWorld);
    // Each row tree is one more object: a row of 0.001 would never end.
    c.in(where + ".row.every", p.every, std::max(1.0, (p.to - p.from) / 1000), 10000);
    c.in(where + ".row.offset", p.offset, 0, 1000);
  }
  for (std::size_t i = 0; i < s.platforms.size(); ++i) {
    c.in(at("platforms", i) + ".node", s.platforms[i].node, 0, kMaxPathNodes);
    c.above(at("platforms", i) + ".length", s.platforms[i].length, 0, 1000);
  }
}

void checkStations(const StationsSpec& s, ContentFaults& f) {
  const Check c{"stations.json", f};
  c.above("zoneLength[0]", s.zoneLength[0], 0, 1000);
  c.above("zoneLength[1]", s.zoneLength[1], 0, 1000);
  c.in("platformExtra", s.platformExtra, 0, 1000);
  for (std::size_t i = 0; i < s.levels.size(); ++i) {
    c.each(at("levels", i) + ".accent", s.levels[i].accent, 0, 1);
    // The path carries both indices, as in "levels[12].stops[2].ahead", which the report can turn
    // into level 13, stop 3.
    for (std::size_t k = 0; k < s.levels[i].stops.size(); ++k)
      c.in(at("levels", i) + "." + at("stops", k) + ".ahead", s.levels[i].stops[k].ahead, 0, kWorld);
  }
}

}  // namespace

// The faults are listed in the order of these calls. A new check function has to be called from
// here, as nothing outside can reach it.
void checkContentRanges(const Content& content, ContentFaults& faults) {
  checkTrack(content.track, faults);
  checkLayouts(content.layouts, faults);
  checkTrains(content.trains, faults);
  checkScenery(content.scenery, faults);
  checkStations(content.stations, faults);
}

}  // namespace levelgen
