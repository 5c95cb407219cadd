/*
 * Finds the level's layout and path, builds the track and prints places as distances from the lead
 * car's start. Platform room is worked out once for the whole loop, then cut to each straight. The
 * level's own stops are tested one by one and collected as placements, around which the room for a
 * crossing's road is found. Content, level and path are checked before anything goes to `out`, so
 * a run that returns 1 has written only to `err`.
 */
#include "Where.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Content.h"
#include "Stations.h"
#include "Track.h"
#include "Trackside.h"

namespace levelgen {
namespace {

std::string n(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::string ranges(const std::vector<Track::Stretch>& room) {
  std::string out;
  // Rounds inwards, so that the printed whole numbers stay inside the room: 12.3 to 40.8 becomes
  // "13 .. 40".
  for (const Track::Stretch& r : room) out += (out.empty() ? "" : ", ") + n(std::ceil(r.from)) + " .. " + n(std::floor(r.to));
  return out.empty() ? "nowhere" : out;
}

// The part of `room` (one loop's) inside one straight [from, to] (in ahead, which may start
// behind the train or run past the loop).
std::vector<Track::Stretch> within(const std::vector<Track::Stretch>& room, double loop, double from, double to) {
  std::vector<Track::Stretch> out;
  // The room covers one loop but a straight may lie across its start, so the room is tried one
  // loop back, in place and one loop on. With a loop of 1000 and a straight from -50 to 200, room
  // at 950 to 1000 moves to -50 to 0 and joins room at 0 to 120, giving -50 to 120.
  for (double shift : {-loop, 0.0, loop})
    for (const Track::Stretch& r : room)
      if (r.from + shift < to && from < r.to + shift)
        out.push_back({std::max(r.from + shift, from), std::min(r.to + shift, to)});
  // Pieces that meet at the loop's end are one range.
  for (std::size_t i = 1; i < out.size(); ++i)
    if (std::abs(out[i].from - out[i - 1].to) < 1e-6) {
      out[i - 1].to = out[i].to;
      // Stepping back after the erase makes the next round compare the grown piece with its new
      // neighbour. Only neighbours are compared, so `room` has to come in rising order.
      out.erase(out.begin() + static_cast<long>(i--));
    }
  return out;
}

}  // namespace

int printWhere(const std::string& contentDir, const std::string& levelText, std::ostream& out, std::ostream& err) {
  Content c;
  try {
    c = loadContent(contentDir);
  } catch (const ContentError& e) {
    std::istringstream lines(e.what());
    for (std::string line; std::getline(lines, line);) err << "levelgen: " << line << '\n';
    return 1;
  }
  int level = 0;
  // Text that is no number, or one too large for an int, leaves the level at 0, outside the range
  // named in the message below.
  try {
    level = std::stoi(levelText);
  } catch (const std::exception&) {
  }
  const auto layoutIndex = c.levels.layoutOfLevel(level);
  if (!layoutIndex) {
    err << "levelgen: --where " << levelText << ": the levels are 1 to " << c.levels.levelCount() << '\n';
    return 1;
  }
  const LayoutSpec& layout = c.layouts[static_cast<std::size_t>(*layoutIndex)];
  const PathSpec* path = nullptr;
  for (const PathSpec& p : c.track.paths)
    if (p.name == layout.path) path = &p;
  if (!path) {
    err << "levelgen: track.json has no " << layout.path << '\n';
    return 1;
  }
  const Track t = Track::build(*path, c.track.nodeSpacing);
  // `startNode` counts from 1 and the track's nodes from 0.
  const double start = t.nodeDistance(layout.startNode - 1);
  const double loop = t.length();
  const int mode = c.levels.modeOfLevel(level);
  const double stop = platformLengthFor(c.stations, mode, "pickup"), halt = platformLengthFor(c.stations, mode, "none");
  const auto stopRoom = stationRoom(t, start, stop), haltRoom = stationRoom(t, start, halt);

  out << "level " << level << " (mode " << mode << "): " << layout.path << " from node " << layout.startNode
      << " (layout " << *layoutIndex + 1 << " of layouts.json), a loop of " << n(loop) << "; all distances are `ahead`,"
      << " from the lead car's start\n";
  out << "a stop's platform is " << n(stop) << " long (its zone " << n(c.stations.zoneLength[mode]) << "), a halt's "
      << n(halt) << "; the places come again every " << n(loop) << "\n\nstraights:\n";
  // In route order; the straight the train starts on begins behind it (below 0).
  std::vector<Track::Stretch> straights;
  for (const Track::Stretch& s : t.straights()) {
    // fmod keeps the sign of its first argument, so a straight before the start comes out negative
    // and is moved up by a loop. With a loop of 1000 and a start at 900, a straight from 850 to
    // 1100 gives -50, then 950; its end would be 1200, past the loop, so it goes back to -50 ..
    // 200.
    double from = std::fmod(s.from - start, loop);
    if (from < 0) from += loop;
    if (from + (s.to - s.from) > loop) from -= loop;
    straights.push_back({from, from + (s.to - s.from)});
  }
  std::sort(straights.begin(), straights.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
  for (const Track::Stretch& s : straights) {
    out << "  " << n(s.from) << " .. " << n(s.to) << " (" << n(s.to - s.from) << " long): a stop's middle at "
        << ranges(within(stopRoom, loop, s.from, s.to)) << "; a halt's at " << ranges(within(haltRoom, loop, s.from, s.to))
        << '\n';
  }

  const LevelStationsSpec& stations = c.stations.levels[static_cast<std::size_t>(level - 1)];
  out << "\nstops of level " << level << " (stations.json):\n";
  std::vector<StationPlacement> placed;
  placed.reserve(stations.stops.size());
  for (std::size_t i = 0; i < stations.stops.size(); ++i) {
    const StopSpec& s = stations.stops[i];
    // The platform's length depends on the stop's own kind, so each stop gets its own room instead
    // of sharing the two worked out above.
    const double length = platformLengthFor(c.stations, mode, s.kind);
    const auto near = nearestRoom(stationRoom(t, start, length), loop, s.ahead);
    out << "  " << i + 1 << " \"" << s.name << "\" " << s.kind << " at " << n(s.ahead) << ": ";
    // The exact comparison relies on getting the asked distance back unchanged when it fits.
    // Otherwise the pair holds the nearest places below and above, negative for none, rounded away
    // from the gap: 300.6 and 410.2 print as 300 and 411.
    if (near.first == s.ahead) out << "fits\n";
    else
      out << "does NOT fit; nearest " << (near.first >= 0 ? n(std::floor(near.first)) : "-") << " or "
          << (near.second >= 0 ? n(std::ceil(near.second)) : "-") << '\n';
    StationPlacement p;
    p.ahead = s.ahead;
    p.kind = s.kind;
    p.platformLength = length;
    placed.push_back(p);
  }
  // Pointers are taken only once `placed` is complete, because a vector that grows may move its
  // elements. A stop that does not fit is in the list too, at the distance the content gives.
  std::vector<const StationPlacement*> stops;
  for (const StationPlacement& p : placed) stops.push_back(&p);
  if (!stops.empty()) {
    out << "\na crossing's road fits at " << shownRoom(roadRoom(stops, c.trackside, loop, stops.back()->ahead))
        << " (with these stops; trackside.json `ahead`, or `after` a stop)\n";
  }
  return 0;
}

}  // namespace levelgen
