#include "Content.h"
#include "ContentFile.h"
#include "ContentRanges.h"
#include "NameCheck.h"
#include "Passengers.h"
#include "Stations.h"
#include "Trackside.h"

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

// The game places the train from its own table (progress/GameData.h); the scene is built
// from this file. They must agree, or the train starts where no map or station expects it.
void checkLayoutsAgainstGame(const ContentFile& r, const std::vector<LayoutSpec>& layouts) {
  namespace data = progress::data;
  if (layouts.size() != static_cast<std::size_t>(data::kLayouts))
    r.fail("layouts", "there must be exactly " + std::to_string(data::kLayouts) + " layouts, as in progress/GameData.h");
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const data::Layout& game = data::kLayoutTable[i];
    const std::string path = "Path" + std::to_string(game.path);
    if (layouts[i].path != path || layouts[i].startNode != game.startNode)
      r.fail(at("layouts", i), "is " + layouts[i].path + " node " + std::to_string(layouts[i].startNode) +
                                   ", the game's table (progress/GameData.h) says " + path + " node " +
                                   std::to_string(game.startNode));
  }
}

std::vector<LayoutSpec> readLayouts(const std::string& dir) {
  const ContentFile r{"layouts.json"};
  const Json j = r.load(dir);
  std::vector<LayoutSpec> out;
  r.only(j, "", {"layouts"});
  const Json& list = r.list(j, "layouts", "");
  for (std::size_t i = 0; i < list.size(); ++i) {
    r.only(list[i], at("layouts", i), {"path", "startNode"});
    out.push_back({r.text(list[i], "path", at("layouts", i)), r.integer(list[i], "startNode", at("layouts", i))});
  }
  checkLayoutsAgainstGame(r, out);
  return out;
}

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
    checkName(r, where + ".name", s.name);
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
  c.layouts = readLayouts(dir);
  c.trains = readTrains(dir);
  c.scenery = readScenery(dir);
  c.stations = loadStations(dir);
  c.trackside = loadTrackside(dir);
  c.passengers = loadPassengers(dir);
  checkContentRanges(c);
  return c;
}

}  // namespace levelgen
