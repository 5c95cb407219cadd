/*
 * Reads the designer's JSON files into one Content and reports all collected faults together.
 * loadContent runs the readers in turn with one shared ContentFaults; a reader wraps separate
 * pieces in collect, so a fault ends that piece while its neighbours are still read. Each fault
 * carries a path such as paths[0].segments[2], from which the report finds the line. The level
 * plan has to come before stations and trackside, which are given its table. Range checks follow
 * once everything is read, and throwIfAny comes last, so half-read values never reach the caller.
 */
#include "Content.h"
#include "ContentFaults.h"
#include "ContentFile.h"
#include "ContentRanges.h"
#include "NameCheck.h"
#include "Passengers.h"
#include "Stations.h"
#include "Trackside.h"

#include <algorithm>

#include "progress/GameData.h"

namespace levelgen {
namespace {

using Json = nlohmann::json;

// The presence of "straight" picks the kind. The fields of the other kind keep their 0, and as a
// straight must be longer than 0, `straight == 0` marks a curve in a segment that was read without
// fault. {"straight": 30} gives straight 30 and rise 0.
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
    // The sign of the turn is its direction, so only 0 is refused there, while the radius must be
    // positive.
    if (s.radius <= 0 || s.turn == 0) r.fail(where, "a curve needs a turn and a positive radius");
  }
  return s;
}

TrackSpec readTrack(const std::string& dir, ContentFaults& faults) {
  const ContentFile r{"track.json"};
  TrackSpec t;
  // The outer collect catches what makes the rest unreadable, such as a file that does not load or
  // a missing "paths"; the inner ones let reading go on after a smaller fault.
  faults.collect([&] {
    const Json j = r.load(dir);
    faults.collect([&] { r.only(j, "", {"nodeSpacing", "paths"}); });
    // After a fault here nodeSpacing keeps the default from TrackSpec.
    faults.collect([&] { t.nodeSpacing = r.number(j, "nodeSpacing", ""); });
    const Json& paths = r.list(j, "paths", "");
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::string where = at("paths", i);
      PathSpec p;
      bool clean = faults.collect([&] {
        r.only(paths[i], where, {"name", "start", "heading", "segments"});
        p.name = r.name(paths[i], "name", where);
        p.start = r.vec<3>(paths[i], "start", where);
        p.heading = r.number(paths[i], "heading", where, 0.0);
      });
      // Stays null when the path's own fields or its "segments" list are at fault, and the loop
      // below then does nothing. It points into `j`, so it must not outlive this lambda.
      const Json* segs = nullptr;
      clean = clean && faults.collect([&] { segs = &r.list(paths[i], "segments", where); });
      // collect stands left of && so that it runs for every segment; with `clean` first, one bad
      // segment would hide the faults of those after it.
      for (std::size_t k = 0; segs && k < segs->size(); ++k)
        clean = faults.collect([&] { p.segments.push_back(readSegment(r, (*segs)[k], where + "." + at("segments", k))); }) && clean;
      (void)clean;
      t.paths.push_back(std::move(p));  // even half read: the entries keep their file's numbers
    }
  });
  return t;
}

constexpr int kMaxLevelsPerMode = 100;  // a level card each on one screen
constexpr int kMaxMinutes = 60;

// A fault in the counts or in the number of layouts throws and ends the reading; one inside a
// single layout is collected, and the next layout is still read.
void readLevelPlanOrThrow(const std::string& dir, progress::data::LevelTable& table, std::vector<LayoutSpec>& layouts,
                          ContentFaults& faults) {
  const ContentFile r{"layouts.json"};
  const nlohmann::json j = r.load(dir);
  r.only(j, "", {"levelsPerMode", "layouts"});
  const nlohmann::json& perMode = r.list(j, "levelsPerMode", "");
  // Has to come before the loop, which indexes entries 0 and 1.
  if (perMode.size() != 2) r.fail("levelsPerMode", "lists the levels of mode 0 and of mode 1");
  std::array<int, 2> perModeRead{};
  for (std::size_t m = 0; m < 2; ++m) {
    // The type is tested before the value is taken, and the range is compared as long long:
    // 3000000000 is refused here instead of being narrowed to int first.
    if (!perMode[m].is_number_integer() || perMode[m].get<long long>() < 1 ||
        perMode[m].get<long long>() > kMaxLevelsPerMode)
      r.fail(at("levelsPerMode", m), "must be a whole number from 1 to " + std::to_string(kMaxLevelsPerMode));
    perModeRead[m] = perMode[m].get<int>();
  }
  // Stored only after both counts have passed, so the table never holds one new count beside an
  // old one. readLevelPlan relies on this.
  table.levelsPerMode = perModeRead;
  const nlohmann::json& list = r.list(j, "layouts", "");
  // Both modes draw on the same layouts, so the larger one sets the number: counts of 20 and 12
  // need 20 layouts, not 32.
  const std::size_t wanted = static_cast<std::size_t>(std::max(table.levelsPerMode[0], table.levelsPerMode[1]));
  if (list.size() != wanted)
    r.fail("layouts", "holds " + std::to_string(list.size()) + " layouts; levelsPerMode needs " +
                          std::to_string(wanted) + ", one per level of the larger mode");
  for (std::size_t i = 0; i < list.size(); ++i) {
    faults.collect([&] {
      const std::string where = at("layouts", i);
      r.only(list[i], where, {"path", "startNode", "minutes"});
      // Braced initialisers run from left to right, so a layout with several bad fields reports
      // the first in the order path, startNode, minutes.
      LayoutSpec l{r.text(list[i], "path", where), r.integer(list[i], "startNode", where),
                   r.integer(list[i], "minutes", where)};
      if (l.path != "Path1" && l.path != "Path2") r.fail(where + ".path", "must be \"Path1\" or \"Path2\"");
      if (l.minutes < 1 || l.minutes > kMaxMinutes)
        r.fail(where + ".minutes", "must lie between 1 and " + std::to_string(kMaxMinutes));
      // The game's table holds the path as 1 or 2, while `layouts` keeps its text. Both lists grow
      // together after the last check, so an index means the same layout in each. l.path must be
      // read before the move below.
      table.layouts.push_back({l.path == "Path1" ? 1 : 2, l.startNode, l.minutes});
      layouts.push_back(std::move(l));
    });
  }
}

// The level table the game reads (levels.json beside the scenes) is made from this file.
// True when at least the levels per mode are sound: the level files are counted by them.
bool readLevelPlan(const std::string& dir, progress::data::LevelTable& table, std::vector<LayoutSpec>& layouts,
                   ContentFaults& faults) {
  // The counts are stored before the layouts are looked at, so a wrong number of layouts or a bad
  // layout is recorded and the result is still true.
  faults.collect([&] { readLevelPlanOrThrow(dir, table, layouts, faults); });
  return table.levelsPerMode[0] >= 1 && table.levelsPerMode[1] >= 1;
}

// Splits at white space, so the kind must be a single word: "wagon 9.5" gives kind wagon and
// length 9.5, while "long wagon 9.5" fails because "wagon" is no number. The kind itself is not
// checked here.
CarSpec readCar(const ContentFile& r, const Json& j, const std::string& where) {
  if (!j.is_string()) r.fail(where, "a car is \"KIND LENGTH\"");
  std::istringstream in(j.get<std::string>());
  CarSpec c;
  if (!(in >> c.kind >> c.length) || c.length <= 0) r.fail(where, "a car is \"KIND LENGTH\"");
  return c;
}

TrainsSpec readTrains(const std::string& dir, ContentFaults& faults) {
  const ContentFile r{"trains.json"};
  TrainsSpec t;
  faults.collect([&] {
    const Json j = r.load(dir);
    faults.collect([&] { r.only(j, "", {"carGap", "turnSpeed", "trains"}); });
    faults.collect([&] { t.carGap = r.number(j, "carGap", ""); });
    faults.collect([&] { t.turnSpeed = r.number(j, "turnSpeed", ""); });
    const Json& list = r.list(j, "trains", "");
    bool clean = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = at("trains", i);
      TrainSpec s;
      // The whole train is one collected piece: its first fault, even in a single car, ends the
      // reading of that train, unlike the segments of a track, which are collected one by one.
      clean = faults.collect([&] {
        r.only(list[i], where, {"name", "topSpeed", "body", "accent", "cars"});
        s.name = r.name(list[i], "name", where);
        // Compares with earlier trains only, so of two equal names the later entry gets the fault.
        for (const TrainSpec& before : t.trains)
          if (before.name == s.name) r.fail(where + ".name", "\"" + s.name + "\" names another train too");
        s.topSpeed = r.integer(list[i], "topSpeed", where);
        if (s.topSpeed < 45 || s.topSpeed > 90) r.fail(where + ".topSpeed", "must lie between 45 and 90");
        s.body = r.vec<4>(list[i], "body", where, 3);
        s.accent = r.vec<4>(list[i], "accent", where, 3);
        const Json& cars = r.list(list[i], "cars", where);
        for (std::size_t k = 0; k < cars.size(); ++k) s.cars.push_back(readCar(r, cars[k], where + "." + at("cars", k)));
        if (s.cars.size() < 3 || s.cars.size() > 6) r.fail(where + ".cars", "a train has 3 to 6 cars");
      }) && clean;
      // Pushed even after a fault, so the index in t.trains stays the entry's index in the file.
      t.trains.push_back(std::move(s));
    }
    // The count is judged only when every train was read without fault.
    if (clean && t.trains.size() != 12) r.fail("trains", "there must be exactly twelve trains");
  });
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

int readSide(const ContentFile& r, const Json& j, const std::string& where) {
  const int side = r.integer(j, "side", where);
  if (side != 1 && side != -1) r.fail(ContentFile::field(where, "side"), "is 1 (the +X side of the heading) or -1");
  return side;
}

// {"at": [x, z]} or {"row": {"level": L, "from": A, "to": B, "every": D, "side": S, "offset": O}}.
PropPlacement readPlacement(const ContentFile& r, const Json& j, const std::string& where) {
  // Exactly one of "at" and "row" is allowed. An entry with both skips the branch for a single
  // prop and fails at the next test, as does one with neither.
  r.only(j, where, {"at", "row"});
  PropPlacement p;
  if (j.is_object() && j.contains("at") && !j.contains("row")) {
    p.at = r.vec<2>(j, "at", where);
    return p;
  }
  if (!j.is_object() || !j.contains("row") || j.contains("at")) r.fail(where, "needs \"at\" or \"row\"");
  const Json& row = j.at("row");
  const std::string w = where + ".row";
  r.only(row, w, {"level", "from", "to", "every", "side", "offset"});
  p.row = true;
  p.level = r.integer(row, "level", w);
  p.from = r.number(row, "from", w);
  p.to = r.number(row, "to", w);
  p.every = r.number(row, "every", w);
  p.side = readSide(r, row, w);
  // Optional: a row without "offset" keeps the default of PropPlacement, 12 units from the centre
  // line.
  p.offset = r.number(row, "offset", w, p.offset);
  return p;
}

ScenerySpec readScenery(const std::string& dir, ContentFaults& faults) {
  const ContentFile r{"scenery.json"};
  ScenerySpec s;
  faults.collect([&] {
    const Json j = r.load(dir);
    faults.collect([&] {
      r.only(j, "", {"rngStart", "skybox", "ground", "water", "scatterArea", "trackClearance", "trees", "buildings",
                     "platforms"});
    });
    faults.collect([&] { s.rngStart = static_cast<unsigned>(r.integer(j, "rngStart", "")); });
    faults.collect([&] { s.skybox = r.text(j, "skybox", ""); });
    faults.collect([&] { s.ground = readArea(r, r.need(j, "ground", ""), "ground"); });
    faults.collect([&] { s.water = readArea(r, r.need(j, "water", ""), "water"); });
    faults.collect([&] {
      const Json& area = r.need(j, "scatterArea", "");
      r.only(area, "scatterArea", {"min", "max"});
      s.scatterMin = r.vec<2>(area, "min", "scatterArea");
      s.scatterMax = r.vec<2>(area, "max", "scatterArea");
    });
    faults.collect([&] { s.trackClearance = r.number(j, "trackClearance", ""); });
    faults.collect([&] {
      const Json& trees = r.need(j, "trees", "");
      r.only(trees, "trees", {"count", "clearance", "placed"});
      s.treeCount = r.integer(trees, "count", "trees");
      s.treeClearance = r.number(trees, "clearance", "trees");
      // "placed" may be left out, which leaves placedTrees empty; the count and clearance are
      // required.
      if (trees.contains("placed")) {
        const Json& placed = r.list(trees, "placed", "trees");
        for (std::size_t i = 0; i < placed.size(); ++i) {
          // Declared outside the collect so that a faulty placement still takes its place in the
          // list, as a default one, and later entries keep their numbers.
          PropPlacement p;
          faults.collect([&] { p = readPlacement(r, placed[i], at("trees.placed", i)); });
          s.placedTrees.push_back(p);
        }
      }
    });
    faults.collect([&] {
      const Json& buildings = r.need(j, "buildings", "");
      r.only(buildings, "buildings", {"count", "clearance"});
      s.buildingCount = r.integer(buildings, "count", "buildings");
      s.buildingClearance = r.number(buildings, "clearance", "buildings");
    });
    // Not in a collect of its own, so a missing list ends the reading of this file. Nothing comes
    // after it, so no other fault is lost.
    const Json& platforms = r.list(j, "platforms", "");
    for (std::size_t i = 0; i < platforms.size(); ++i) {
      PlatformSpec p;
      faults.collect([&] {
        const std::string where = at("platforms", i);
        r.only(platforms[i], where, {"path", "node", "side", "length"});
        p.path = r.text(platforms[i], "path", where);
        p.node = r.integer(platforms[i], "node", where);
        p.side = readSide(r, platforms[i], where);
        p.length = r.number(platforms[i], "length", where);
      });
      s.platforms.push_back(std::move(p));
    }
  });
  return s;
}

}  // namespace

Content loadContent(const std::string& dir) {
  Content c;
  c.dir = dir;
  // Takes the directory because the report opens the files again to turn entry paths into line
  // numbers.
  ContentFaults faults(dir);
  c.track = readTrack(dir, faults);
  const bool levelsRead = readLevelPlan(dir, c.levels, c.layouts, faults);
  c.trains = readTrains(dir, faults);
  c.scenery = readScenery(dir, faults);
  // Without sound levels per mode the files of the levels are read, but not counted by them.
  const progress::data::LevelTable* table = levelsRead ? &c.levels : nullptr;
  c.stations = readStations(dir, table, faults);
  c.trackside = readTrackside(dir, table, faults);
  c.passengers = readPassengers(dir, faults);
  // Runs even when faults were collected, so it may meet default or half-read entries; it is
  // handed the faults too, whose inFaultyEntry tells whether an entry already has one.
  checkContentRanges(c, faults);
  faults.throwIfAny();
  return c;
}

}  // namespace levelgen
