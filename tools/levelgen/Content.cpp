#include "Content.h"
#include "ContentFile.h"
#include "ContentRanges.h"
#include "Passengers.h"
#include "Stations.h"
#include "Trackside.h"

#include <algorithm>

#include "progress/GameData.h"

namespace levelgen {
namespace {

using Json = nlohmann::json;

Segment readSegment(const ContentFile& r, const Json& j, const std::string& where) {
  Segment s;
  r.only(j, where, {"straight", "rise", "turn", "radius"});
  if (j.contains("straight")) {
    s.straight = r.number(j, "straight", where);
    s.rise = r.number(j, "rise", where, 0.0);
    if (s.straight <= 0) r.fail(where, "a straight needs a positive length");
  } else {
    s.turn = r.number(j, "turn", where);
    s.radius = r.number(j, "radius", where);
    if (s.radius <= 0 || s.turn == 0) r.fail(where, "a curve needs a turn and a positive radius");
  }
  return s;
}

TrackSpec readTrack(const std::string& dir) {
  const ContentFile r{"track.json"};
  const Json j = r.load(dir);
  TrackSpec t;
  r.only(j, "", {"nodeSpacing", "paths"});
  t.nodeSpacing = r.number(j, "nodeSpacing", "");
  const Json& paths = r.list(j, "paths", "");
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string where = at("paths", i);
    r.only(paths[i], where, {"name", "start", "heading", "segments"});
    PathSpec p;
    p.name = r.text(paths[i], "name", where);
    p.start = r.vec<3>(paths[i], "start", where);
    p.heading = r.number(paths[i], "heading", where, 0.0);
    const Json& segs = r.list(paths[i], "segments", where);
    for (std::size_t k = 0; k < segs.size(); ++k) p.segments.push_back(readSegment(r, segs[k], where + "." + at("segments", k)));
    t.paths.push_back(std::move(p));
  }
  return t;
}

constexpr int kMaxLevelsPerMode = 100;  // a level card each on one screen
constexpr int kMaxMinutes = 60;

}  // namespace

// The level table the game reads (levels.json beside the scenes) is made from this file.
void readLevelPlan(const std::string& dir, progress::data::LevelTable& table, std::vector<LayoutSpec>& layouts) {
  const ContentFile r{"layouts.json"};
  const nlohmann::json j = r.load(dir);
  r.only(j, "", {"levelsPerMode", "layouts"});
  const nlohmann::json& perMode = r.list(j, "levelsPerMode", "");
  if (perMode.size() != 2) r.fail("levelsPerMode", "lists the levels of mode 0 and of mode 1");
  for (std::size_t m = 0; m < 2; ++m) {
    if (!perMode[m].is_number_integer() || perMode[m].get<long long>() < 1 ||
        perMode[m].get<long long>() > kMaxLevelsPerMode)
      r.fail(at("levelsPerMode", m), "must be a whole number from 1 to " + std::to_string(kMaxLevelsPerMode));
    table.levelsPerMode[m] = perMode[m].get<int>();
  }
  const nlohmann::json& list = r.list(j, "layouts", "");
  const std::size_t wanted = static_cast<std::size_t>(std::max(table.levelsPerMode[0], table.levelsPerMode[1]));
  if (list.size() != wanted)
    r.fail("layouts", "holds " + std::to_string(list.size()) + " layouts; levelsPerMode needs " +
                          std::to_string(wanted) + ", one per level of the larger mode");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = at("layouts", i);
    r.only(list[i], where, {"path", "startNode", "minutes"});
    LayoutSpec l{r.text(list[i], "path", where), r.integer(list[i], "startNode", where),
                 r.integer(list[i], "minutes", where)};
    if (l.path != "Path1" && l.path != "Path2") r.fail(where + ".path", "must be \"Path1\" or \"Path2\"");
    if (l.minutes < 1 || l.minutes > kMaxMinutes)
      r.fail(where + ".minutes", "must lie between 1 and " + std::to_string(kMaxMinutes));
    table.layouts.push_back({l.path == "Path1" ? 1 : 2, l.startNode, l.minutes});
    layouts.push_back(std::move(l));
  }
}

namespace {

CarSpec readCar(const ContentFile& r, const Json& j, const std::string& where) {
  if (!j.is_string()) r.fail(where, "a car is \"KIND LENGTH\"");
  std::istringstream in(j.get<std::string>());
  CarSpec c;
  if (!(in >> c.kind >> c.length) || c.length <= 0) r.fail(where, "a car is \"KIND LENGTH\"");
  return c;
}

TrainsSpec readTrains(const std::string& dir) {
  const ContentFile r{"trains.json"};
  const Json j = r.load(dir);
  TrainsSpec t;
  r.only(j, "", {"carGap", "turnSpeed", "trains"});
  t.carGap = r.number(j, "carGap", "");
  t.turnSpeed = r.number(j, "turnSpeed", "");
  const Json& list = r.list(j, "trains", "");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = at("trains", i);
    r.only(list[i], where, {"name", "topSpeed", "body", "accent", "cars"});
    TrainSpec s;
    s.name = r.text(list[i], "name", where);
    s.topSpeed = r.integer(list[i], "topSpeed", where);
    if (s.topSpeed < 45 || s.topSpeed > 90) r.fail(where + ".topSpeed", "must lie between 45 and 90");
    s.body = r.vec<4>(list[i], "body", where, 3);
    s.accent = r.vec<4>(list[i], "accent", where, 3);
    const Json& cars = r.list(list[i], "cars", where);
    for (std::size_t k = 0; k < cars.size(); ++k) s.cars.push_back(readCar(r, cars[k], where + "." + at("cars", k)));
    if (s.cars.size() < 3 || s.cars.size() > 6) r.fail(where + ".cars", "a train has 3 to 6 cars");
    t.trains.push_back(std::move(s));
  }
  if (t.trains.size() != 12) r.fail("trains", "there must be exactly twelve trains");
  return t;
}

SceneryArea readArea(const ContentFile& r, const Json& j, const std::string& where) {
  SceneryArea a;
  r.only(j, where, {"center", "size", "color"});
  a.center = r.vec<3>(j, "center", where);
  a.size = r.vec<2>(j, "size", where);
  a.color = r.vec<4>(j, "color", where, 3);
  return a;
}

ScenerySpec readScenery(const std::string& dir) {
  const ContentFile r{"scenery.json"};
  const Json j = r.load(dir);
  ScenerySpec s;
  r.only(j, "", {"rngStart", "skybox", "ground", "water", "scatterArea", "trackClearance", "trees", "buildings",
                 "platforms"});
  r.only(r.need(j, "scatterArea", ""), "scatterArea", {"min", "max"});
  r.only(r.need(j, "trees", ""), "trees", {"count", "clearance"});
  r.only(r.need(j, "buildings", ""), "buildings", {"count", "clearance"});
  s.rngStart = static_cast<unsigned>(r.integer(j, "rngStart", ""));
  s.skybox = r.text(j, "skybox", "");
  s.ground = readArea(r, r.need(j, "ground", ""), "ground");
  s.water = readArea(r, r.need(j, "water", ""), "water");
  const Json& area = r.need(j, "scatterArea", "");
  s.scatterMin = r.vec<2>(area, "min", "scatterArea");
  s.scatterMax = r.vec<2>(area, "max", "scatterArea");
  s.trackClearance = r.number(j, "trackClearance", "");
  s.treeCount = r.integer(r.need(j, "trees", ""), "count", "trees");
  s.treeClearance = r.number(r.need(j, "trees", ""), "clearance", "trees");
  s.buildingCount = r.integer(r.need(j, "buildings", ""), "count", "buildings");
  s.buildingClearance = r.number(r.need(j, "buildings", ""), "clearance", "buildings");
  const Json& platforms = r.list(j, "platforms", "");
  for (std::size_t i = 0; i < platforms.size(); ++i) {
    const std::string where = at("platforms", i);
    r.only(platforms[i], where, {"path", "node", "side", "length"});
    PlatformSpec p;
    p.path = r.text(platforms[i], "path", where);
    p.node = r.integer(platforms[i], "node", where);
    p.side = r.integer(platforms[i], "side", where) < 0 ? -1 : 1;
    p.length = r.number(platforms[i], "length", where);
    s.platforms.push_back(std::move(p));
  }
  return s;
}

}  // namespace

Content loadContent(const std::string& dir) {
  Content c;
  c.track = readTrack(dir);
  readLevelPlan(dir, c.levels, c.layouts);
  c.trains = readTrains(dir);
  c.scenery = readScenery(dir);
  c.stations = loadStations(dir, c.levels);
  c.trackside = loadTrackside(dir, c.levels);
  c.passengers = loadPassengers(dir);
  checkContentRanges(c);
  return c;
}

}  // namespace levelgen
