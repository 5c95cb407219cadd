#include "Content.h"
#include "Passengers.h"
#include "Stations.h"
#include "Trackside.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "progress/GameData.h"

namespace levelgen {
namespace {

using Json = nlohmann::json;

struct Reader {
  std::string file;

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw ContentError(file + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  Json load(const std::string& dir) const {
    std::ifstream in(dir + "/" + file);
    if (!in) fail("", "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
      return Json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
      fail("", e.what());
    }
  }

  // A key the reader does not know is refused: a misspelt one would be ignored silently.
  void only(const Json& j, const std::string& where, std::initializer_list<const char*> known) const {
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) fail(where.empty() ? it.key() : where + "." + it.key(), "unknown field");
    }
  }

  const Json& need(const Json& j, const std::string& key, const std::string& where) const {
    if (!j.is_object() || !j.contains(key)) fail(where, "missing \"" + key + "\"");
    return j.at(key);
  }
  double number(const Json& j, const std::string& key, const std::string& where) const {
    const Json& v = need(j, key, where);
    if (!v.is_number()) fail(where + "." + key, "not a number");
    return v.get<double>();
  }
  double number(const Json& j, const std::string& key, const std::string& where, double fallback) const {
    return j.contains(key) ? number(j, key, where) : fallback;
  }
  int integer(const Json& j, const std::string& key, const std::string& where) const {
    const Json& v = need(j, key, where);
    if (!v.is_number_integer()) fail(where + "." + key, "not a whole number");
    return v.get<int>();
  }
  std::string text(const Json& j, const std::string& key, const std::string& where) const {
    const Json& v = need(j, key, where);
    if (!v.is_string()) fail(where + "." + key, "not a string");
    return v.get<std::string>();
  }
  template <std::size_t N> std::array<double, N> vec(const Json& j, const std::string& key, const std::string& where,
                                                     std::size_t minSize = N, double fill = 1.0) const {
    const Json& v = need(j, key, where);
    if (!v.is_array() || v.size() < minSize || v.size() > N) fail(where + "." + key, "wrong number of values");
    std::array<double, N> out{};
    out.fill(fill);
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) fail(where + "." + key, "not a number");
      out[i] = v[i].get<double>();
    }
    return out;
  }
  const Json& list(const Json& j, const std::string& key, const std::string& where) const {
    const Json& v = need(j, key, where);
    if (!v.is_array()) fail(where + "." + key, "not a list");
    return v;
  }
};

std::string at(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

Segment readSegment(const Reader& r, const Json& j, const std::string& where) {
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
  const Reader r{"track.json"};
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
void checkLayoutsAgainstGame(const Reader& r, const std::vector<LayoutSpec>& layouts) {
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
  const Reader r{"layouts.json"};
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

CarSpec readCar(const Reader& r, const Json& j, const std::string& where) {
  if (!j.is_string()) r.fail(where, "a car is \"KIND LENGTH\"");
  std::istringstream in(j.get<std::string>());
  CarSpec c;
  if (!(in >> c.kind >> c.length) || c.length <= 0) r.fail(where, "a car is \"KIND LENGTH\"");
  return c;
}

TrainsSpec readTrains(const std::string& dir) {
  const Reader r{"trains.json"};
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

SceneryArea readArea(const Reader& r, const Json& j, const std::string& where) {
  SceneryArea a;
  r.only(j, where, {"center", "size", "color"});
  a.center = r.vec<3>(j, "center", where);
  a.size = r.vec<2>(j, "size", where);
  a.color = r.vec<4>(j, "color", where, 3);
  return a;
}

ScenerySpec readScenery(const std::string& dir) {
  const Reader r{"scenery.json"};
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
  return c;
}

}  // namespace levelgen
