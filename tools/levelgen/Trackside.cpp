/*
 * Plans and builds what stands along each level's route: speed limits, station warnings, road
 * crossings with signals, a standing train past the last stop, the route maps and the on-screen
 * signal. The content is read into rules, the planner places everything and numbers the signals
 * across all levels, and the builders turn that plan into scene objects. Positions are kept as
 * distances ahead of the lead car's start and wrapped onto the loop when a point is needed. The
 * plan points into the caller's tracks and stations, so both must outlive it.
 */
#include "Trackside.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "ContentFaults.h"
#include "ContentFile.h"
#include "Interface.h"

#include "Traffic.h"
#include "TrackPlacement.h"
#include "Widgets.h"
#include "progress/GameData.h"

namespace levelgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kGroupSignal = 4;         // the signal whose traffic is a group (the game's rule)
constexpr double kStartClear = 40;      // nothing of ours this close after the lead car's start [units]
constexpr double kBehindStart = 90;     // nor this far behind it (the train stands there) [units]
constexpr double kStationMargin = 20;   // crossings keep this clear of a platform's ends [units]
constexpr double kCheckpointStep = 20;  // route-map checkpoints along the route, about [units]
constexpr double kMarkerWidth = 6, kMarkerHeight = 5, kMarkerDepth = 1.2;  // trigger boxes [units]
constexpr double kSignOffset = 3.6;     // signs stand this far beside the track's centre [units]

const Rgba kWhite{1, 1, 1, 1};
const Rgba kSignRed{0.80, 0.10, 0.10, 1};
const Rgba kPostGrey{0.45, 0.46, 0.48, 1};
const Rgba kLampOff{0.10, 0.10, 0.11, 1};
const Rgba kLampRed{1.0, 0.15, 0.10, 1};
const Rgba kLampGreen{0.15, 1.0, 0.35, 1};
const Rgba kLampYellow{1.0, 0.80, 0.10, 1};
const Rgba kStopBlue{0.10, 0.30, 0.70, 1};
const Rgba kPanel{0.08, 0.09, 0.11, 0.85};

using JsonIn = nlohmann::json;

const ContentFile kFile{"trackside.json"};

// fmod keeps the sign of its input, so a negative remainder is lifted by one loop: -10 on a loop
// of 500 becomes 490.
double wrap(double s, double length) {
  s = std::fmod(s, length);
  return s < 0 ? s + length : s;
}

Json mesh(const std::string& shape, const Rgba& color) {
  Json m = component("MeshRenderer");
  m["mesh"] = shape;
  m["color"] = rgba(color);
  return m;
}

Json box(const glm::dvec3& size, bool trigger, const glm::dvec3& center = {0, 0, 0}) {
  Json b = component("BoxCollider");
  b["isTrigger"] = trigger;
  b["center"] = vec(center);
  b["size"] = vec(size);
  return b;
}

Json speedLimiter(double limit) {
  Json l = component("SpeedLimiter");
  l["limit"] = limit;
  return l;
}

// ---- placing along a level's route ---------------------------------------------------------

struct Interval {
  double from, to;  // along the route, from the lead car's start [units]
};

// The tag becomes the scene object's tag and also decides which extra component and which sign the
// marker gets.
struct Marker {
  double ahead;
  std::string tag;
  double limit;  // < 0: no SpeedLimiter
  int signal;    // SignalClose only
};

// The signal number is the index into the plan's lists of posts and traffic. More than one vehicle
// makes it a group crossing.
struct Crossing {
  double ahead;
  int signal;
  double closeLimit;  // < 0: no SpeedLimiter on the closing marker
  std::vector<std::string> vehicles;
};

// The track and the stops are borrowed pointers. The markers end up sorted by distance, and their
// position in that order goes into their scene ids.
struct Level {
  int level = 0;
  const Track* track = nullptr;
  double start = 0;  // along the path, the lead car's start [units]
  double lineLimit = 60;
  std::vector<const StationPlacement*> stops;
  std::vector<Marker> markers;
  std::vector<Crossing> crossings;
  double obstacleAhead = -1;  // < 0: none
};

}  // namespace

// The signal counters here are shared by all levels, so a crossing added to an early level shifts
// the numbers of the single-vehicle crossings after it.
struct TracksidePlan::Impl {
  TracksideSpec rules;
  progress::data::LevelTable table;
  std::vector<Level> levels;  // index = level - 1
  int signals = 0;            // entries of the signal lists
  int nextSingle = 0;         // the next signal index for a crossing with one vehicle
  // There is one group signal number, so the whole game can have one group crossing, not one per
  // level.
  bool groupTaken = false;
  std::vector<std::string> signalPosts, signalTraffic;  // ids by signal index
  // Both lists are indexed by layout, not by level; levels that share a layout share its track and
  // start.
  std::vector<const Track*> layoutTracks;
  std::vector<double> layoutStarts;
};

namespace {

// The sum may lie past the end of the loop or, for something behind the start, below zero, so it
// is wrapped first.
TrackPoint pointAt(const Level& l, double ahead) { return l.track->at(wrap(l.start + ahead, l.track->length())); }

double platformHalf(const StationPlacement& s) { return s.platformLength / 2; }

// The stretches of a route that a crossing must keep off: the start, the platforms with their
// warning markers, and crossings already placed.
std::vector<Interval> busy(const Level& l, const TracksideSpec& rules) {
  // The order of entries matters: the start first, then one per stop, then the crossings. The
  // obstacle check in placeLevel removes entries by their index.
  std::vector<Interval> out{{-kBehindStart, kStartClear}};
  for (const StationPlacement* s : l.stops) {
    const double warning = s->kind == "none" ? 0.0 : rules.stopBefore;
    // With a stop at 300, a platform of 74 and a warning distance of 60, this blocks 300 - 37 - 60
    // - 10 = 193 up to 300 + 37 + 20 = 357.
    out.push_back({s->ahead - platformHalf(*s) - warning - 10, s->ahead + platformHalf(*s) + kStationMargin});
  }
  // Covers the closing marker as well as the road: a crossing at 400 with closeBefore 100 blocks
  // 290 to 420.
  for (const Crossing& c : l.crossings) out.push_back({c.ahead - rules.closeBefore - 10, c.ahead + 20});
  return out;
}

bool clear(const std::vector<Interval>& taken, Interval span, double loop) {
  for (const Interval& t : taken) {
    // The route lies on a loop, so each taken stretch is also tried one lap earlier and one lap
    // later. On a loop of 1000, the start's -90 to 40 also blocks 910 to 1040.
    for (double shift : {-loop, 0.0, loop}) {
      // The comparison is strict, so stretches that merely touch do not overlap.
      if (span.from < t.to + shift && t.from + shift < span.to) return false;
    }
  }
  return true;
}

// What a new crossing needs for itself, from just before its closing marker to just past the road.
// It is tested against the wider stretches that busy returns.
Interval crossingSpan(double ahead, const TracksideSpec& rules) { return {ahead - rules.closeBefore - 5, ahead + 15}; }

}  // namespace

std::vector<std::pair<double, double>> roadRoom(const std::vector<const StationPlacement*>& stops,
                                                const TracksideSpec& rules, double loop, double routeEnd) {
  // A temporary level with stops alone: busy reads neither the track nor the start, and without
  // crossings the answer depends only on the stations and the rules.
  Level l;
  l.stops = stops;
  const std::vector<Interval> taken = busy(l, rules);
  std::vector<std::pair<double, double>> out;
  bool open = false;
  // Tries each whole unit, so the limits of a range are exact to one unit.
  for (double a = 0; a <= routeEnd; a += 1) {
    const bool fits = clear(taken, crossingSpan(a, rules), loop);
    // A new range opens at the first fitting position after a gap; the line below then moves its
    // end along while positions keep fitting.
    if (fits && !open) out.push_back({a, a});
    if (fits) out.back().second = a;
    open = fits;
  }
  return out;
}

std::string shownRoom(const std::vector<std::pair<double, double>>& room) {
  // Ranges {40, 120} and {300, 300} read "40 .. 120, 300"; fractions are cut off.
  std::string out;
  for (const auto& [from, to] : room)
    out += (out.empty() ? "" : ", ") + std::to_string(static_cast<long long>(from)) +
           (to > from ? " .. " + std::to_string(static_cast<long long>(to)) : "");
  return out.empty() ? "none" : out;
}

namespace {

// The road centre nearest the middle of the free stretch between two stops.
double placeCrossing(const Level& l, const CrossingSpec& c, const TracksideSpec& rules, const std::string& where) {
  const std::vector<Interval> taken = busy(l, rules);
  const double loop = l.track->length();
  auto fits = [&](double a) { return clear(taken, crossingSpan(a, rules), loop); };
  // A given position takes precedence over "after" and is not moved: it fits as it stands or is a
  // fault.
  if (c.ahead >= 0) {
    if (!fits(c.ahead)) kFile.fail(where, "a crossing at " + std::to_string(c.ahead) + " overlaps a station or another crossing");
    return c.ahead;
  }
  // -1 means between the start and the first stop, and the last stop has no partner after it. This
  // also refuses a level without stops, so the lookups below and stops.back() in the message have
  // something to read.
  if (c.after < -1 || c.after + 1 >= static_cast<int>(l.stops.size())) kFile.fail(where + ".after", "no such pair of stops");
  const double from = c.after < 0 ? 0 : l.stops[static_cast<std::size_t>(c.after)]->ahead;
  const double to = l.stops[static_cast<std::size_t>(c.after + 1)]->ahead;
  const double mid = (from + to) / 2;
  // Searches outwards in steps of 3 and tries the far side first: from a middle of 200 it tries
  // 200, 203, 197, 206 and so on. The first fit wins, strictly between the two stops.
  for (double d = 0; d < (to - from) / 2; d += 3) {
    for (double a : {mid + d, mid - d}) {
      if (a > from && a < to && fits(a)) return a;
    }
  }
  // Reached when no position fits. There is no return after it, so the function relies on fail
  // throwing.
  kFile.fail(where, "no room for a crossing between ahead " + std::to_string(static_cast<long long>(from)) + " and " +
                        std::to_string(static_cast<long long>(to)) + "; a road fits at ahead " +
                        shownRoom(roadRoom(l.stops, rules, loop, l.stops.back()->ahead)) +
                        " (it needs " + std::to_string(static_cast<long long>(rules.closeBefore + 20)) +
                        " clear of stations and other crossings)");
}

// Finds the nearest limit behind a position. The markers are not sorted yet when this is called,
// so it scans them all for the greatest distance. Closing markers are passed over because their
// limit holds only for the approach to a crossing; the fallback serves when nothing lies behind.
double limitBefore(const std::vector<Marker>& markers, double ahead, double fallback) {
  double limit = fallback;
  double best = -1e9;
  for (const Marker& m : markers) {
    if (m.limit >= 0 && m.ahead < ahead && m.ahead > best && m.tag != "SignalClose") {
      best = m.ahead;
      limit = m.limit;
    }
  }
  return limit;
}

// The order of steps matters. Limits and station markers go in first, because the crossings'
// markers look up the limit in force among them, and crossings are all placed before their markers
// are made. The obstacle comes after that, since it must keep clear of the crossings. A fault
// throws partway and leaves the level half filled.
void placeLevel(Level& l, const LevelTracksideSpec& ls, const TracksideSpec& rules, double longestTrain,
                TracksidePlan::Impl& plan, const std::string& where) {
  l.lineLimit = ls.lineLimit > 0 ? ls.lineLimit : rules.lineLimit;
  // Sets the line limit 20 units after the start, inside the stretch that crossings keep clear of.
  l.markers.push_back({kStartClear / 2, "SpeedLimiter", l.lineLimit, 0});
  for (const StationPlacement* s : l.stops) {
    // A halt of kind "none" gets no warning and no station limit. The marker after the platform is
    // added for it all the same.
    if (s->kind != "none") l.markers.push_back({s->ahead - platformHalf(*s) - rules.stopBefore, "Stop", rules.stationLimit, 0});
    l.markers.push_back({s->ahead + platformHalf(*s) + 6, "SpeedLimiter", l.lineLimit, 0});
  }
  for (std::size_t i = 0; i < ls.limits.size(); ++i) {
    const LimitSpec& m = ls.limits[i];
    if (m.limit <= 0) kFile.fail(at(where + ".limits", i), "limit must be above 0");
    l.markers.push_back({m.ahead, "SpeedLimiter", m.limit, 0});
  }
  for (std::size_t i = 0; i < ls.crossings.size(); ++i) {
    const CrossingSpec& cs = ls.crossings[i];
    const std::string w = at(where + ".crossings", i);
    if (cs.vehicles.empty()) kFile.fail(w + ".vehicles", "needs at least one vehicle");
    for (const std::string& v : cs.vehicles) {
      if (!isVehicleKind(v)) kFile.fail(w + ".vehicles", "unknown vehicle \"" + v + "\"");
    }
    Crossing c;
    // Each crossing is placed against those before it, so the order in the content decides which
    // one gets the room. The push at the end of the loop body must therefore stay after this call.
    c.ahead = placeCrossing(l, cs, rules, w);
    // Zero in the content means no limit here; the marker code expects a negative number for that.
    c.closeLimit = cs.limit > 0 ? cs.limit : -1;
    c.vehicles = cs.vehicles;
    if (cs.vehicles.size() > 1) {
      if (plan.groupTaken) kFile.fail(w, "only one crossing can have a group of vehicles");
      plan.groupTaken = true;
      c.signal = kGroupSignal;
    } else {
      // Single crossings count 0, 1, 2, 3, 5, 6 and so on: the group's number is stepped over
      // whether or not a group crossing exists.
      if (plan.nextSingle == kGroupSignal) ++plan.nextSingle;
      c.signal = plan.nextSingle++;
    }
    // The lists grow to the highest number used so far and are never cut back. Numbers that are
    // skipped stay as empty strings, which planTrackside looks for at the end.
    plan.signals = std::max(plan.signals, c.signal + 1);
    plan.signalPosts.resize(static_cast<std::size_t>(plan.signals));
    plan.signalTraffic.resize(static_cast<std::size_t>(plan.signals));
    const std::string id = "ts_sig" + std::to_string(c.signal);
    // The same id is given to the post in crossingObject; the two must change together, or the
    // manager's list would name a post that does not exist.
    plan.signalPosts[static_cast<std::size_t>(c.signal)] = id + "_post";
    plan.signalTraffic[static_cast<std::size_t>(c.signal)] = id + "_traffic";
    l.crossings.push_back(c);
  }
  // The judge marker gives back the limit in force before the crossing's closing marker.
  for (const Crossing& c : l.crossings) {
    // Example: a crossing at 500 with closeBefore 100 and breakBefore 20 closes at 400 and is
    // judged at 480. If the last limit before 400 was 60, the marker at 480 sets 60 again.
    const double before = limitBefore(l.markers, c.ahead - rules.closeBefore, l.lineLimit);
    l.markers.push_back({c.ahead - rules.closeBefore, "SignalClose", c.closeLimit, c.signal});
    l.markers.push_back({c.ahead - rules.breakBefore, "SignalBreak", before, 0});
  }
  if (ls.obstacle && !l.stops.empty()) {
    const StationPlacement& last = *l.stops.back();
    const double a = last.ahead + platformHalf(last) + rules.obstaclePast;
    const double loop = l.track->length();
    // The start is entry 0, so the last stop is entry stops.size(). It is erased before the start
    // because removing the start first would shift that index by one.
    std::vector<Interval> taken = busy(l, rules);
    // The start is checked below with the train's length; the last platform is where the
    // standing train is meant to be, just past its end.
    taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(l.stops.size()));
    taken.erase(taken.begin());
    // The whole row of wagons with 5 units to spare at both ends.
    const Interval span{a - 5, a + kWagonPitch * kWagons + 5};
    // The standing train must end before the player's own, which waits behind the start on the
    // same loop. With a loop of 2000 and a longest train of 150, the span may reach 1840.
    if (span.to > loop - longestTrain - 10 || !clear(taken, span, loop)) {
      kFile.fail(where + ".obstacle", "no room for a standing train past the last station");
    }
    l.obstacleAhead = a;
  }
  // Done last, since the order fixes the numbers in the marker ids. Markers at the same distance
  // may come out in either order.
  std::sort(l.markers.begin(), l.markers.end(), [](const Marker& a, const Marker& b) { return a.ahead < b.ahead; });
}

// ---- scene objects -------------------------------------------------------------------------

std::string formatNumber(double v) {
  // A stream writes 60 as "60", where std::to_string would give "60.000000".
  std::ostringstream o;
  o << v;
  return o.str();
}

std::string levelPrefix(int level) { return "ts_l" + std::to_string(level); }

// A trigger volume across the track at `ahead`, facing along it.
Obj markerObject(const Level& l, const Marker& m, const std::string& id, const std::string& name) {
  const TrackPoint p = pointAt(l, m.ahead);
  Obj o(id, name);
  // Raised by half its height, so that the box stands on the track instead of being sunk halfway
  // into it.
  o.tag(m.tag).pos(p.position + glm::dvec3(0, kMarkerHeight / 2, 0)).rot({0, p.yaw, 0});
  o.add(box({kMarkerWidth, kMarkerHeight, kMarkerDepth}, true));
  // A negative limit means the marker leaves the speed limit as it is.
  if (m.limit >= 0) o.add(speedLimiter(m.limit));
  if (m.tag == "SignalClose") {
    Json n = component("SignalNumber");
    n["signalNumber"] = m.signal;
    o.add(std::move(n));
  }
  return o;
}

// A round limit sign on a post beside the track, on the driver's side.
Obj limitSign(const Level& l, const Marker& m, const std::string& id) {
  const TrackPoint p = pointAt(l, m.ahead);
  Obj sign(id, "Limit " + formatNumber(m.limit));
  placeBeside(sign.tag("SpeedSign"), p, kSignOffset);
  sign.child(Obj(id + "_pole", "Pole").pos({0, 1.2, 0}).scale({0.15, 2.4, 0.15}).add(mesh("cylinder", kPostGrey)));
  // The discs are tipped by 90 degrees to face along the track. A lower z is nearer to the
  // approaching train, so the ring, the face and the bars lie in front of one another in that
  // order.
  sign.child(Obj(id + "_ring", "Ring").pos({0, 2.9, -0.05}).rot({90, 0, 0}).scale({1.3, 0.06, 1.3}).add(mesh("cylinder", kSignRed)));
  sign.child(Obj(id + "_face", "Face").pos({0, 2.9, -0.1}).rot({90, 0, 0}).scale({1.0, 0.06, 1.0}).add(mesh("cylinder", kWhite)));
  // The figure: one bar per ten, so the sign reads at a glance from the cab.
  const int tens = std::clamp(static_cast<int>(std::lround(m.limit / 10)), 1, 9);
  // A limit of 60 gives six bars, 45 rounds up to five and 100 is held at nine. The row is
  // centred: six bars run from x -0.25 to 0.25, and nine still fit the face of radius 0.5.
  for (int i = 0; i < tens; ++i) {
    const double x = (i - (tens - 1) / 2.0) * 0.1;
    sign.child(Obj(id + "_bar" + std::to_string(i), "Bar").pos({x, 2.9, -0.16}).scale({0.05, 0.5, 0.02}).add(mesh("box", {0.1, 0.1, 0.1, 1})));
  }
  return sign;
}

// A blue square board: a station ahead.
Obj stopSign(const Level& l, const Marker& m, const std::string& id) {
  const TrackPoint p = pointAt(l, m.ahead);
  Obj sign(id, "Station Ahead");
  placeBeside(sign, p, kSignOffset);
  sign.child(Obj(id + "_pole", "Pole").pos({0, 1.2, 0}).scale({0.15, 2.4, 0.15}).add(mesh("cylinder", kPostGrey)));
  sign.child(Obj(id + "_board", "Board").pos({0, 2.9, -0.08}).scale({1.2, 1.2, 0.08}).add(mesh("box", kStopBlue)));
  sign.child(Obj(id + "_mark", "Mark").pos({0, 2.9, -0.14}).scale({0.7, 0.18, 0.04}).add(mesh("box", kWhite)));
  return sign;
}

// The post at a crossing, children 0..3 as the signal logic switches them: 0 green lamp and
// 1 raised barrier (the open look), 2 red lamp and 3 barrier across the track (the closed
// look, as the scene starts). The mast and the dark lamp glasses follow.
Obj signalPost(const Level& l, const Crossing& c, const std::string& id) {
  // The post stands 6 units before the road, on the side the train comes from.
  const TrackPoint p = pointAt(l, c.ahead - 6);
  Obj post(id, "SignalPost " + std::to_string(c.signal));
  placeBeside(post.tag("SignalPost"), p, kSignOffset);
  post.child(Obj(id + "_green", "GreenLamp").active(false).pos({0, 3.3, -0.3}).scale({0.42, 0.42, 0.2}).add(mesh("sphere", kLampGreen)));
  post.child(Obj(id + "_raised", "BarrierRaised").active(false).pos({-0.4, 4.6, 0}).scale({0.18, 7.0, 0.18}).add(mesh("box", kWhite)));
  post.child(Obj(id + "_red", "RedLamp").pos({0, 3.9, -0.3}).scale({0.42, 0.42, 0.2}).add(mesh("sphere", kLampRed)));
  Obj lowered(id + "_lowered", "BarrierLowered");
  // Shifted back by the post's own offset, so that the barrier is centred on the track and not on
  // the post. Its seven arms, one unit each, reach 3.5 to either side.
  lowered.pos({-kSignOffset, 1.1, 1.0});
  for (int i = 0; i < 7; ++i) {
    lowered.child(Obj(id + "_arm" + std::to_string(i), "Arm").pos({(i - 3) * 1.0, 0, 0}).scale({1.0, 0.18, 0.18})
                      .add(mesh("box", i % 2 ? kSignRed : kWhite)));
  }
  post.child(std::move(lowered));
  post.child(Obj(id + "_mast", "Mast").pos({0, 2.2, 0}).scale({0.18, 4.4, 0.18}).add(mesh("cylinder", kPostGrey)));
  post.child(Obj(id + "_head", "Head").pos({0, 3.6, -0.15}).scale({0.6, 1.3, 0.2}).add(mesh("box", kLampOff)));
  // The dark glasses sit just behind the lit lamps and are slightly smaller, so a lamp that is on
  // hides its glass and one that is off leaves it showing.
  post.child(Obj(id + "_glass", "Glass").pos({0, 3.3, -0.25}).scale({0.4, 0.4, 0.15}).add(mesh("sphere", kLampOff)));
  post.child(Obj(id + "_glass2", "Glass").pos({0, 3.9, -0.25}).scale({0.4, 0.4, 0.15}).add(mesh("sphere", kLampOff)));
  post.child(Obj(id + "_base", "Barrier Motor").pos({-0.4, 0.6, 0}).scale({0.6, 1.2, 0.6}).add(mesh("box", kPostGrey)));
  return post;
}

// The crossing's bell, high on the post's side of the road; it rings while the signal is closed.
Obj crossingBell(const Level& l, const Crossing& c, const std::string& id, const std::string& managerId) {
  // The outer object only takes the place beside the track. The inner one carries the plain id,
  // because the component below refers to its own sound source by that id.
  Obj at(id + "_at", "CrossingBell");
  placeBeside(at, pointAt(l, c.ahead - 6), kSignOffset);
  Obj bell(id, "Bell");
  bell.pos({0, 4.2, 0});
  Json source = component("AudioSource");
  source["clip"] = levelgen::ref("clip_bell", "AudioClip");
  source["loop"] = true;
  source["volume"] = 1.0;
  // Silent when the scene loads; starting the sound is left to the CrossingBell component.
  source["playOnAwake"] = false;
  Json ring = component("CrossingBell");
  ring["manager"] = levelgen::ref(managerId, "TrafficManager");
  ring["signalIndex"] = c.signal;
  ring["bell"] = levelgen::ref(id, "AudioSource");
  bell.add(std::move(source)).add(std::move(ring));
  return at.child(std::move(bell));
}

Obj crossingObject(const Level& l, const Crossing& c, const std::string& id, const TrafficLinks& links) {
  const TrackPoint p = pointAt(l, c.ahead);
  Obj o(id, "Crossing " + std::to_string(c.signal));
  o.child(signalPost(l, c, "ts_sig" + std::to_string(c.signal) + "_post"));
  // The last value is the id stem of this signal. The traffic id recorded in the plan is built on
  // the same stem.
  RoadCrossing road{p.position, p.yaw, c.signal == kGroupSignal, c.vehicles, "ts_sig" + std::to_string(c.signal)};
  for (Obj& r : buildRoadCrossing(road, links)) o.child(std::move(r));
  o.child(crossingBell(l, c, id + "_bell", links.trafficManager));
  return o;
}

Json cameraAt(double depth, const glm::dvec4& viewport) {
  Json cam = component("Camera");
  cam["depth"] = depth;
  cam["fieldOfView"] = 55.0;
  cam["farClip"] = 2000.0;
  cam["viewport"] = Json::array({viewport.x, viewport.y, viewport.z, viewport.w});
  return cam;
}

// Yaw and pitch (degrees, pitch down positive) of a camera at `from` looking at `to`.
glm::dvec3 lookAt(const glm::dvec3& from, const glm::dvec3& to) {
  // The result is ordered as a rotation: pitch, yaw, roll. A target below the camera gives a
  // positive pitch, and yaw 0 looks along +z. The two points must differ, or the direction cannot
  // be normalised.
  const glm::dvec3 d = glm::normalize(to - from);
  return {std::asin(-d.y) * 180.0 / kPi, std::atan2(d.x, d.z) * 180.0 / kPi, 0};
}

std::vector<Obj> obstacleObjects(const Level& l, const std::string& prefix) {
  std::vector<Obj> out;
  const TrackPoint first = pointAt(l, l.obstacleAhead);
  const std::string camId = prefix + "_crashcam", aboveId = prefix + "_crashcam_above";
  // Stands 16 to the right, 10 back and 6 up from the near end of the standing train, aimed 1.5
  // above the track there.
  const glm::dvec3 camAt = first.position + rightOf(first.yaw) * 16.0 - forwardOf(first.yaw) * 10.0 + glm::dvec3(0, 6, 0);
  out.push_back(Obj(camId, "CrashCamera").active(false).pos(camAt).rot(lookAt(camAt, first.position + glm::dvec3(0, 1.5, 0)))
                    .add(cameraAt(4, {0, 0, 1, 1})));
  // Moved above the obstacle on impact; it looks back along the track at the train.
  out.push_back(Obj(aboveId, "CamVCarCrash").active(false).pos(first.position + glm::dvec3(0, 3, 0))
                    .rot({20, first.yaw + 180.0, 0}).add(cameraAt(5, {0.14, 0.35, 0.30, 0.30})));
  Json inset = component("CrashInset");
  inset["frame"] = levelgen::ref(kCrashInset);
  // The last entry is still the overhead camera here, so this must run before the standing train
  // is added to the list.
  out.back().add(std::move(inset));
  StandingTrain st{prefix + "_standing", camId, aboveId, "ts_explosion", "ts_clip_crash", {}};
  for (int k = 0; k < kWagons; ++k) {
    // Half a pitch is added to get each wagon's middle: the first lies at 0.5 pitches past the
    // near end, the second at 1.5. Wrapping allows the row to cross node 0.
    const double along = wrap(l.start + l.obstacleAhead + kWagonPitch * (k + 0.5), l.track->length());
    const TrackPoint p = l.track->at(along);
    // Just before the end of the loop the rounding can give nodeCount itself, which is node 0
    // again; the remainder maps it there.
    const int node = static_cast<int>(std::lround(along / l.track->step())) % l.track->nodeCount();
    std::string path;
    // The cast matters: tolower is undefined for negative values other than EOF, and a plain char
    // may be negative.
    for (char ch : l.track->name()) path += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    st.wagons.push_back({p.position, p.yaw, path, path + "_n" + std::to_string(node), node});
  }
  out.push_back(buildStandingTrain(st));
  return out;
}

// Named route points (world positions) for the map: child 0 the end, then the stations.
Obj routePoints(const Level& l, const std::string& id) {
  Obj o(id, "RoutePoints");
  // A level without stops has no end, so the group stays empty and has no "_end" child.
  if (l.stops.empty()) return o;
  o.child(Obj(id + "_end", "End").pos(l.stops.back()->trackPoint));
  // Stops short of the last stop, which is already child 0. The map's markers are built in the
  // same order, so child i of one belongs to child i of the other.
  for (std::size_t i = 0; i + 1 < l.stops.size(); ++i) {
    o.child(Obj(id + "_st" + std::to_string(i), l.stops[i]->name).pos(l.stops[i]->trackPoint));
  }
  return o;
}

// The route bar runs down kRouteBarRate units per unit the train travels, from the whole
// chain's length. So the chain runs from the lead car's start to the last stop with every
// other checkpoint raised: each rise and fall is kRouteBarRate times the stretch of track
// under it, and the bar empties as the train reaches the last stop, with the station markers
// where the train meets them. The markers the cars report stand on the track, one under each
// checkpoint, named as it is.
struct RouteChain {
  Obj chain;
  Obj track;
};

RouteChain routeChain(const Level& l, const std::string& chainId, const std::string& trackId, const std::string& name) {
  RouteChain out{Obj(chainId, "CheckPoints"), Obj(trackId, "TrackPoints")};
  const double route = l.stops.empty() ? kCheckpointStep : l.stops.back()->ahead;
  // The count is forced to be even, so that each raised checkpoint has a ground one on both sides.
  // A route of 1010 gives round(1010 / 40) = 25 pairs, so 50 steps of 20.2.
  const int steps = 2 * std::max(1, static_cast<int>(std::lround(route / (2 * kCheckpointStep))));
  const double step = route / steps;
  const double rate = progress::data::kRouteBarRate;
  std::vector<glm::dvec3> ground;
  for (int j = 0; j <= steps; ++j) ground.push_back(pointAt(l, j * step).position + glm::dvec3(0, kMarkerHeight / 2, 0));
  for (int j = 0; j <= steps; ++j) {
    const auto u = static_cast<std::size_t>(j);
    glm::dvec3 at = ground[u];
    if (j % 2 == 1) {
      // The rise whose two slopes add up to rate x the two steps of track under them.
      const glm::dvec3 before = ground[u - 1], after = ground[u + 1];
      const double a = glm::length(glm::dvec2(at.x - before.x, at.z - before.z));
      const double b = glm::length(glm::dvec2(after.x - at.x, after.z - at.z));
      // The length the two slopes must have together. If the rate were 2 and the steps 20 on a
      // level straight, this is 80; each slope is then 40 and the rise is the root of 40 * 40 - 20
      // * 20, about 34.6.
      const double want = rate * 2 * step;
      double lo = 0, hi = want;
      // Halves the range until the height fits. There is no simple formula for it, as the
      // neighbours may differ in height and, on a curve, in distance. When the track itself is
      // already long enough, the height stays at practically zero.
      for (int it = 0; it < 60; ++it) {
        const double h = (lo + hi) / 2;
        const double dyA = at.y + h - before.y, dyB = after.y - at.y - h;
        (std::sqrt(a * a + dyA * dyA) + std::sqrt(b * b + dyB * dyB) < want ? lo : hi) = h;
      }
      at.y += lo;
    }
    const std::string n = name + std::to_string(j);
    out.chain.child(Obj(chainId + "_" + std::to_string(j), n).pos(at));
    const TrackPoint p = pointAt(l, j * step);
    // Uses the unraised point, so the trigger box stays on the track while its partner in the
    // chain may be high above it.
    out.track.child(Obj(trackId + "_" + std::to_string(j), n).tag("Point").pos(ground[u])
                        .rot({0, p.yaw, 0}).add(box({kMarkerWidth, kMarkerHeight, kMarkerDepth}, true)));
  }
  return out;
}

Obj markers(const Level& l, const std::string& id, bool active) {
  Obj group(id, "Markers");
  group.active(active).add(ui::rectTransform({{0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, -40}}));
  // End marker first, then one per station in route order; heights are set by the map.
  group.child(Obj(id + "_end", "EndMarker").add(ui::rectTransform({{0, 1}, {0, 1}, {0.5, 0.5}, {40, 0}, {22, 22}}))
                  .add(ui::image(kSignRed, "rounded")));
  // The colour is taken from the first stop and used for all markers of the level; white stands in
  // when there are no stops.
  const Rgba accent = l.stops.empty() ? kWhite : l.stops.front()->accent;
  for (std::size_t i = 0; i + 1 < l.stops.size(); ++i) {
    group.child(Obj(id + "_m" + std::to_string(i), "StationMarker").add(ui::rectTransform({{0, 1}, {0, 1}, {0.5, 0.5}, {40, 0}, {16, 16}}))
                    .add(ui::image(accent, "round")));
  }
  return group;
}


// A limit a sign can show: the speedometer runs to 100.
void checkLimit(const std::string& where, double v, bool zeroAllowed) {
  // Zero passes only where the caller gives it a meaning, such as no limit or the general one.
  // Otherwise 5 and 100 are the lowest and highest values accepted.
  if ((zeroAllowed && v == 0) || (v >= 5 && v <= 100)) return;
  kFile.fail(where, std::to_string(static_cast<long long>(v)) + " is no speed limit: 5 .. 100" +
                        (zeroAllowed ? " (0: none)" : ""));
}

void checkDistance(const std::string& where, double v, double lo, double hi) {
  if (v >= lo && v <= hi) return;
  kFile.fail(where, "must lie between " + std::to_string(static_cast<long long>(lo)) + " and " +
                        std::to_string(static_cast<long long>(hi)));
}

// Reads each part under its own collect, so that one bad entry does not hide faults in the others.
// The caller's flag is cleared when something went wrong, and a faulty limit or crossing is left
// out of the result.
LevelTracksideSpec readLevel(const JsonIn& lj, const std::string& where, ContentFaults& faults, bool& clean) {
  LevelTracksideSpec l;
  clean = faults.collect([&] {
    kFile.only(lj, where, {"level", "lineLimit", "limits", "crossings", "obstacle"});
    l.level = kFile.integer(lj, "level", where);
    l.lineLimit = kFile.number(lj, "lineLimit", where, 0);
    checkLimit(where + ".lineLimit", l.lineLimit, true);
    // A level gets its standing train unless the content says otherwise: a missing key counts as
    // true.
    l.obstacle = !lj.contains("obstacle") || kFile.flag(lj, "obstacle", where);
  }) && clean;
  if (lj.is_object() && lj.contains("limits")) {
    const JsonIn* limits = nullptr;
    // The collect call stands to the left of && so that it runs even when an earlier part has
    // already failed. If the list cannot be read, the pointer stays null and the loop is skipped.
    clean = faults.collect([&] { limits = &kFile.list(lj, "limits", where); }) && clean;
    for (std::size_t k = 0; limits && k < limits->size(); ++k) {
      clean = faults.collect([&] {
        const JsonIn& m = (*limits)[k];
        const std::string w = at(where + ".limits", k);
        kFile.only(m, w, {"ahead", "limit"});
        LimitSpec limit{kFile.number(m, "ahead", w), kFile.number(m, "limit", w)};
        checkDistance(w + ".ahead", limit.ahead, 0, 100000);
        checkLimit(w + ".limit", limit.limit, false);
        l.limits.push_back(limit);
      }) && clean;
    }
  }
  if (lj.is_object() && lj.contains("crossings")) {
    const JsonIn* crossings = nullptr;
    clean = faults.collect([&] { crossings = &kFile.list(lj, "crossings", where); }) && clean;
    for (std::size_t k = 0; crossings && k < crossings->size(); ++k) {
      clean = faults.collect([&] {
        const JsonIn& cj = (*crossings)[k];
        const std::string w = at(where + ".crossings", k);
        kFile.only(cj, w, {"ahead", "after", "vehicles", "limit"});
        CrossingSpec c;
        // -1 marks a position that is not given and makes placeCrossing search for one. That is
        // why the range is checked only when the key is present.
        c.ahead = kFile.number(cj, "ahead", w, -1);
        if (cj.contains("ahead")) checkDistance(w + ".ahead", c.ahead, 0, 100000);
        if (cj.contains("after")) c.after = kFile.integer(cj, "after", w);
        if (c.after < -1 || c.after > 1000) kFile.fail(w + ".after", "is a stop's index from 0, or -1 for the start");
        c.limit = kFile.number(cj, "limit", w, 0);
        checkLimit(w + ".limit", c.limit, true);
        const JsonIn& vehicles = kFile.list(cj, "vehicles", w);
        for (std::size_t v = 0; v < vehicles.size(); ++v) {
          if (!vehicles[v].is_string()) kFile.fail(at(w + ".vehicles", v), "not a string");
          c.vehicles.push_back(vehicles[v].get<std::string>());
        }
        l.crossings.push_back(std::move(c));
      }) && clean;
    }
  }
  return l;
}

}  // namespace

// Collects faults at two levels: the outer call catches a file that cannot be loaded, the inner
// ones let reading go on after a bad value. The result may hold defaults in place of bad values,
// so it is fit for use only once the faults have been checked.
TracksideSpec readTrackside(const std::string& dir, const progress::data::LevelTable* table, ContentFaults& faults) {
  TracksideSpec s;
  faults.collect([&] {
    const JsonIn j = kFile.load(dir);
    faults.collect([&] {
      kFile.only(j, "", {"lineLimit", "stationLimit", "stopBefore", "closeBefore", "breakBefore", "obstaclePast", "levels"});
    });
    faults.collect([&] {
      s.lineLimit = kFile.number(j, "lineLimit", "", s.lineLimit);
      checkLimit("lineLimit", s.lineLimit, false);
    });
    faults.collect([&] {
      s.stationLimit = kFile.number(j, "stationLimit", "", s.stationLimit);
      checkLimit("stationLimit", s.stationLimit, false);
    });
    faults.collect([&] {
      s.stopBefore = kFile.number(j, "stopBefore", "", s.stopBefore);
      checkDistance("stopBefore", s.stopBefore, 0, 1000);
    });
    faults.collect([&] {
      s.obstaclePast = kFile.number(j, "obstaclePast", "", s.obstaclePast);
      checkDistance("obstaclePast", s.obstaclePast, 0, 1000);
    });
    faults.collect([&] {
      s.closeBefore = kFile.number(j, "closeBefore", "", s.closeBefore);
      s.breakBefore = kFile.number(j, "breakBefore", "", s.breakBefore);
      checkDistance("closeBefore", s.closeBefore, 0, 1000);
      // The two distances are judged together, as one limits the other: with breakBefore at 20,
      // closeBefore must be at least 50.
      if (s.breakBefore < 8 || s.closeBefore < s.breakBefore + 30)
        kFile.fail("closeBefore", "needs 30 units more than breakBefore (at least 8)");
    });
    const JsonIn& levels = kFile.list(j, "levels", "");
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const std::string where = at("levels", i);
      bool clean = true;
      LevelTracksideSpec l = readLevel(levels[i], where, faults, clean);
      // The number is compared only when the entry was read without faults; otherwise a level that
      // failed to parse would be reported a second time for its number.
      if (clean && l.level != static_cast<int>(i) + 1)
        faults.collect([&] { kFile.fail(where + ".level", "levels must run from 1 in order"); });
      // Set from the position in the list whatever the content said, so number and index still
      // agree after a fault.
      l.level = static_cast<int>(i) + 1;
      s.levels.push_back(std::move(l));
    }
    // Without a level table there is nothing to count against, so this check is left out.
    if (table && levels.size() != static_cast<std::size_t>(table->levelCount()))
      kFile.fail("levels", "holds " + std::to_string(levels.size()) + " levels; layouts.json's levelsPerMode makes " +
                               std::to_string(table->levelCount()));
  });
  return s;
}

TracksideSpec loadTrackside(const std::string& dir, const progress::data::LevelTable& table) {
  ContentFaults faults(dir);
  TracksideSpec s = readTrackside(dir, &table, faults);
  faults.throwIfAny();
  return s;
}

// Handles the levels in order, so signal numbers rise with the level. Faults of separate levels
// are gathered and thrown together.
TracksidePlan planTrackside(const Content& c, const std::vector<Track>& tracks,
                            const std::vector<StationPlacement>& stations) {
  auto impl = std::make_shared<TracksidePlan::Impl>();
  ContentFaults faults(c.dir);
  impl->rules = c.trackside;
  impl->table = c.levels;
  // The longest train of all, with a gap counted for each car, since any train may be the one
  // standing behind the start when an obstacle is placed.
  double longest = 0;
  for (const TrainSpec& t : c.trains.trains) {
    double len = 0;
    for (const CarSpec& car : t.cars) len += car.length + c.trains.carGap;
    longest = std::max(longest, len);
  }
  auto trackOf = [&](const std::string& name) -> const Track* {
    for (const Track& t : tracks)
      if (t.name() == name) return &t;
    kFile.fail("", "no path named \"" + name + "\"");
  };
  for (const LayoutSpec& layout : c.layouts) {
    impl->layoutTracks.push_back(trackOf(layout.path));
    impl->layoutStarts.push_back(impl->layoutTracks.back()->nodeDistance(layout.startNode - 1));
  }
  for (int level = 1; level <= c.levels.levelCount(); ++level) {
    Level l;
    l.level = level;
    const int k = *c.levels.layoutOfLevel(level);
    l.track = impl->layoutTracks[static_cast<std::size_t>(k)];
    l.start = impl->layoutStarts[static_cast<std::size_t>(k)];
    // Takes the stops in the order given, and placeLevel treats the last one as the end of the
    // route. The pointers lead into the caller's vector.
    for (const StationPlacement& s : stations)
      if (s.level == level) l.stops.push_back(&s);
    faults.collect([&] {
      placeLevel(l, c.trackside.levels[static_cast<std::size_t>(level - 1)], c.trackside, longest, *impl,
                 at("levels", static_cast<std::size_t>(level - 1)));
    });
    // Pushed even when placing failed, so that index and level number stay in step for the levels
    // that follow.
    impl->levels.push_back(std::move(l));
  }
  // Must come before the check for gaps, because a crossing that failed to place may itself leave
  // a number unused.
  faults.throwIfAny();
  // The lists may have no holes. A group crossing with only two single ones uses 0, 1 and 4, so
  // signal 2 is reported.
  for (int s = 0; s < impl->signals; ++s) {
    if (impl->signalPosts[static_cast<std::size_t>(s)].empty()) kFile.fail("", "signal " + std::to_string(s) + " has no crossing (the group crossing takes signal 4)");
  }
  TracksidePlan plan;
  plan.impl = impl;
  return plan;
}

// Gives three groups, markers, signs and crossings, even when they are empty, and a fourth only
// when a standing train was placed. Levels count from 1.
std::vector<Obj> levelTracksideObjects(const TracksidePlan& plan, int level) {
  const Level& l = plan.impl->levels[static_cast<std::size_t>(level - 1)];
  const std::string prefix = levelPrefix(level);
  Obj markersGroup(prefix + "_markers", "TrackMarkers");
  Obj signs(prefix + "_signs", "Signs");
  for (std::size_t i = 0; i < l.markers.size(); ++i) {
    const Marker& m = l.markers[i];
    const std::string id = prefix + "_mk" + std::to_string(i);
    markersGroup.child(markerObject(l, m, id, m.tag + " " + std::to_string(i)));
    // A closing marker gets a sign only if it sets a limit. The judging marker gets none, although
    // it may change the limit too.
    if (m.tag == "SpeedLimiter" || (m.tag == "SignalClose" && m.limit >= 0)) signs.child(limitSign(l, m, id + "_sign"));
    if (m.tag == "Stop") signs.child(stopSign(l, m, id + "_sign"));
  }
  std::vector<Obj> out;
  out.push_back(std::move(markersGroup));
  out.push_back(std::move(signs));
  TrafficLinks links{"ts_trafficmanager", "ts_clip_crash", "clip_engine"};
  Obj crossings(prefix + "_crossings", "Crossings");
  for (std::size_t i = 0; i < l.crossings.size(); ++i) {
    crossings.child(crossingObject(l, l.crossings[i], prefix + "_x" + std::to_string(i), links));
  }
  out.push_back(std::move(crossings));
  if (l.obstacleAhead >= 0) {
    Obj obstacle(prefix + "_obstacle", "Obstacle");
    for (Obj& o : obstacleObjects(l, prefix)) obstacle.child(std::move(o));
    out.push_back(std::move(obstacle));
  }
  return out;
}

// Builds one map per layout, not per level, each holding the route, markers and checkpoints of
// both modes. The ids are appended to the caller's list in layout order.
Obj routeMaps(const TracksidePlan& plan, std::vector<std::string>& mapIds) {
  const auto& impl = *plan.impl;
  Json canvas = component("Canvas");
  canvas["sortingOrder"] = 1;
  Obj root("ts_mapcanvas", "RouteMapCanvas");
  root.add(std::move(canvas));
  const progress::data::LevelTable& table = impl.table;
  for (int k = 0; k < static_cast<int>(table.layouts.size()); ++k) {
    const std::string id = "map" + std::to_string(k);
    mapIds.push_back(id);
    // The level of each mode on this layout; a layout only one mode has shows that one's
    // route in both.
    const Level* modes[2] = {nullptr, nullptr};
    // The k-th level of a mode runs on layout k. If mode 1 starts at level 11, layout 2 shows
    // index 11 - 1 + 2 = 12, which is level 13.
    for (int m = 0; m < 2; ++m)
      if (k < table.levelsInMode(m))
        modes[m] = &impl.levels[static_cast<std::size_t>(table.firstLevelOfMode(m) - 1 + k)];
    if (!modes[0]) modes[0] = modes[1];
    if (!modes[1]) modes[1] = modes[0];
    Obj map(id, "Map" + std::to_string(k));
    map.active(false).add(ui::rectTransform({{0, 0.5}, {0, 0.5}, {0, 0.5}, {20, 10}, {74, 230}})).add(ui::image(kPanel, "rounded"));
    // Child 0: the bar; it starts full and runs down as the train goes.
    Json bar = component("Slider");
    bar["minValue"] = 0.0;
    bar["maxValue"] = 1.0;
    bar["interactable"] = false;
    bar["direction"] = 3;  // top to bottom: the travelled part opens from the bottom
    map.child(Obj(id + "_bar", "Bar").add(ui::rectTransform({{0, 0}, {0, 1}, {0, 0.5}, {12, -5}, {16, -50}})).add(std::move(bar)));
    // Both marker sets are present from the start, and only mode 0's is active.
    map.child(markers(*modes[0], id + "_markers0", true));
    map.child(markers(*modes[1], id + "_markers1", false));
    map.child(Obj(id + "_title", "Title").add(ui::rectTransform({{0, 1}, {1, 1}, {0.5, 1}, {0, -4}, {0, 20}})).add(ui::text("ROUTE", 14)));
    for (int mode = 0; mode < 2; ++mode) {
      const std::string sfx = std::to_string(mode);
      // The chain and the track points get the same names, such as "Map0M1Point7", which ties each
      // trigger on the track to its checkpoint.
      RouteChain rc = routeChain(*modes[mode], id + "_points" + sfx, id + "_track" + sfx, "Map" + std::to_string(k) + "M" + sfx + "Point");
      map.child(std::move(rc.chain));
      map.child(std::move(rc.track));
    }
    // This component starts out with mode 0's route; the MapRoute below carries both sets, with
    // the mode as the index.
    Json m = component("Map");
    m["checkPoints"] = levelgen::ref(id + "_points0");
    m["endPoint"] = levelgen::ref(id + "_route0_end");
    m["otherPoints"] = Json::array();
    m["mapPoints"] = refs({id + "_markers0_end"}, "Image");
    m["reverse"] = false;
    Json route = component("MapRoute");
    route["routePoints"] = refs({id + "_route0", id + "_route1"});
    route["markerSets"] = refs({id + "_markers0", id + "_markers1"});
    route["checkPointSets"] = refs({id + "_points0", id + "_points1"});
    route["trackPointSets"] = refs({id + "_track0", id + "_track1"});
    map.add(std::move(route)).add(std::move(m));
    map.child(routePoints(*modes[0], id + "_route0"));
    map.child(routePoints(*modes[1], id + "_route1"));
    root.child(std::move(map));
  }
  return root;
}

namespace {

// What a lit lamp shows besides its colour while the colour-blind-safe palette is on: stop a
// bar across, caution a ring, go a bar upright.
enum class LampShape { Across, Ring, Upright };

Obj lamp(const std::string& id, const std::string& name, double y, const Rgba& c, LampShape shape) {
  Obj l(id, name);
  l.add(ui::rectTransform({{0.5, 1}, {0.5, 1}, {0.5, 0.5}, {0, y}, {40, 40}})).add(ui::image(c, "round"));
  const Rgba mark{0.05, 0.05, 0.06, 0.95};
  const glm::dvec2 size = shape == LampShape::Across ? glm::dvec2(30, 9) : shape == LampShape::Upright ? glm::dvec2(9, 30)
                                                                                                        : glm::dvec2(26, 26);
  // The shape starts hidden and is listed in SafeShapes below. It must be added before the cover,
  // which has to be drawn on top to make the lamp dark.
  l.child(Obj(id + "_shape", name + "Shape").active(false)
              .add(ui::rectTransform({{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, {size.x, size.y}}))
              .add(ui::image(mark, shape == LampShape::Ring ? "ring" : "")));
  Json shapes = component("SafeShapes");
  shapes["shapes"] = refs({id + "_shape"});
  l.add(std::move(shapes));
  // The cover, drawn over the shape: while it is active the lamp is dark.
  l.child(Obj(id + "_cover", name + "Cover").add(ui::rectTransform({{0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}}))
              .add(ui::image({0.16, 0.16, 0.17, 1}, "round")));
  return l;
}

Obj screenSignal() {
  Json anim = component("Animation");
  anim["clips"] = Json::array({{{"name", "TrafficStartAnimation"}, {"length", 0.5}}, {{"name", "TrafficEndAnimation"}, {"length", 0.5}}});
  anim["clip"] = "TrafficStartAnimation";
  anim["playAutomatically"] = false;
  anim["loop"] = false;
  Json slide = component("ClipSlide");
  // Beside the route map, clear of the panels along the top.
  slide["shown"] = vec(glm::dvec2(104, 10));
  // The panel is 62 wide with its pivot on the left, so at -90 its right edge is at -28, outside
  // the screen. The rectangle below starts at this same place.
  slide["hidden"] = vec(glm::dvec2(-90, 10));
  Json sig = component("Traffic2DSignal");
  // The signal is given the covers and not the lamps, so switching one of these objects on turns
  // its lamp dark.
  sig["green"] = levelgen::ref("ts_sig2d_green_cover");
  sig["yellow"] = levelgen::ref("ts_sig2d_yellow_cover");
  sig["red"] = levelgen::ref("ts_sig2d_red_cover");
  Obj o("ts_sig2d", "TrafficSignal2D");
  o.add(ui::rectTransform({{0, 0.5}, {0, 0.5}, {0, 0.5}, {-90, 10}, {62, 160}})).add(ui::image({0.05, 0.05, 0.06, 0.95}, "rounded"))
      .add(std::move(anim)).add(std::move(slide)).add(std::move(sig));
  o.child(lamp("ts_sig2d_red", "Red", -30, kLampRed, LampShape::Across));
  o.child(lamp("ts_sig2d_yellow", "Yellow", -80, kLampYellow, LampShape::Ring));
  o.child(lamp("ts_sig2d_green", "Green", -130, kLampGreen, LampShape::Upright));
  return o;
}

// Active at the start with no text: their first frame records the scene's display time.
Obj floatingText(const std::string& id, const std::string& name, Json rect, int size, double alpha) {
  Json a = component("AnimateText");
  a["moveSpeed"] = 100.0;
  a["alphaValue"] = alpha;
  return Obj(id, name).add(std::move(rect)).add(ui::text("", size)).add(std::move(a));
}

Obj explosionTemplate() {
  Json e = component("Explosion");
  e["radius"] = 4.5;
  e["flash"] = 0.25;
  e["burn"] = 1.1;
  e["groundBelow"] = 1.5;  // the contact is about that high over the rails
  Obj o("ts_explosion", "Explosion");
  // Inactive in the scene; the standing train is given this object's id as its explosion.
  o.active(false).add(std::move(e));
  o.child(Obj("ts_explosion_core", "Core").scale({4, 4, 4}).add(mesh("sphere", {1, 0.9, 0.6, 1})));
  const glm::dvec3 dirs[] = {{1, 0.4, 0}, {-1, 0.5, 0.2}, {0, 0.6, 1}, {0.2, 0.3, -1}, {0.7, 0.9, 0.7},
                             {-0.7, 0.8, -0.6}, {0.6, 0.2, -0.8}, {-0.5, 0.3, 0.9}, {0.1, 1, -0.2}};
  for (std::size_t i = 0; i < std::size(dirs); ++i) {
    // Sizes run 1.6, 1.85, 2.1, 2.35 and then repeat. The directions are normalised, so the flames
    // all start one unit from the centre.
    const double size = 1.6 + 0.25 * static_cast<double>(i % 4);
    o.child(Obj("ts_explosion_f" + std::to_string(i), "Flame").pos(glm::normalize(dirs[i])).scale({size, size, size})
                .add(mesh("sphere", {1, 0.6, 0.1, 1})));
  }
  // A few boxes of wreckage thrown clear.
  const glm::dvec3 thrown[] = {{1, 0, 0.3}, {-0.8, 0, 0.6}, {0.3, 0, -1}, {-0.4, 0, -0.9}, {0.7, 0, 0.8}};
  for (std::size_t i = 0; i < std::size(thrown); ++i) {
    // Three sizes in turn: 0.35, 0.5 and 0.65.
    const double size = 0.35 + 0.15 * static_cast<double>(i % 3);
    o.child(Obj("ts_explosion_d" + std::to_string(i), "Debris").pos(glm::normalize(thrown[i])).scale({size, size, size})
                .add(mesh("box", {0.20, 0.19, 0.18, 1})));
  }
  return o;
}

}  // namespace

// Builds what the levels share: the traffic manager, the overlay canvas, the explosion and the
// crash sound. The ids are fixed strings that other functions here refer to, so renaming one means
// changing it there as well.
std::vector<Obj> tracksideRoots(const TracksidePlan& plan) {
  const auto& impl = *plan.impl;
  std::vector<Obj> out;
  Json tm = component("TrafficManager");
  // Both lists are ordered by signal number, the same number that the closing markers and the
  // bells carry. Leaving out an entry would shift the later signals onto the wrong crossing.
  std::vector<std::string> traffic = impl.signalTraffic, posts = impl.signalPosts;
  tm["TrafficVehicles"] = refs(traffic);
  tm["trafficSignals"] = refs(posts);
  tm["message"] = levelgen::ref("ts_message", "AnimateText");
  tm["donorCoins"] = levelgen::ref("ts_coins", "AnimateText");
  out.push_back(Obj("ts_trafficmanager", "TrafficManager").add(std::move(tm)));

  Json canvas = component("Canvas");
  // Higher than the route maps' canvas, which has 1, so messages and the signal are drawn over the
  // maps.
  canvas["sortingOrder"] = 4;
  Obj hud("ts_canvas", "TracksideCanvas");
  hud.add(std::move(canvas));
  hud.child(screenSignal());
  hud.child(floatingText("ts_message", "SignalMessage", ui::rectTransform({{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0, 170}, {1000, 100}}), 36, 2.0));
  Json coinSound = component("SoundOnShow");  // the coins of a signal, as they show
  coinSound["clip"] = levelgen::ref("clip_coins", "AudioClip");
  coinSound["source"] = levelgen::ref("gamecontroller", "AudioSource");
  hud.child(floatingText("ts_coins", "CoinsText", ui::rectTransform({{1, 1}, {1, 1}, {1, 1}, {-30, -100}, {220, 50}}), 36, 1.5)
                .add(std::move(coinSound)));
  out.push_back(std::move(hud));
  out.push_back(explosionTemplate());

  Json clip = component("AudioClip");
  clip["clipName"] = "crash";
  clip["sound"] = "crash";
  clip["length"] = 1.6;
  out.push_back(Obj("ts_clip_crash", "crashClip").add(std::move(clip)));
  return out;
}

// Visits the whole object tree and adds components to objects found by name. Those objects must
// already be in the scene. Nothing checks for an earlier run, so a second call would add the
// components again.
void linkTrackside(Json& scene, const TracksideLinks& links) {
  std::function<void(Json&)> walk = [&](Json& o) {
    const std::string name = o.value("name", "");
    // Both the name and the tag must match; an object with the name alone is left as it is.
    if (name == "Buss" && o.value("tag", "") == "car") {
      Json pt = component("PointTrigger");
      pt["mapScript"] = nullptr;
      pt["Level_Manage"] = levelgen::ref(links.levelManager, "LevelObjectivesManager");
      pt["trafficManager"] = levelgen::ref("ts_trafficmanager", "TrafficManager");
      o["components"].push_back(std::move(pt));
    }
    if (name == "waterPlane") {
      Json tc = component("TrafficCollision");
      tc["crashSound"] = levelgen::ref("ts_clip_crash", "AudioClip");
      o["components"].push_back(std::move(tc));
    }
    if (o.contains("children")) {
      for (Json& c : o["children"]) walk(c);
    }
  };
  for (Json& o : scene["objects"]) walk(o);
}

}  // namespace levelgen
