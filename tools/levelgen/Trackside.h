#pragma once
// The track side of every level (content/gameplay/trackside.json): speed-limit signs, station
// warnings, level crossings with their roads, posts, traffic and signal markers, standing
// trains that stage a crash, the route maps, the on-screen signal and the floating texts.
#include <memory>
#include <string>
#include <vector>

#include "Content.h"
#include "ContentFaults.h"
#include "SceneJson.h"
#include "Stations.h"
#include "Track.h"

namespace levelgen {

// trackside.json, its faults gathered in `faults`; without a level table (layouts.json is at
// fault) the levels are read but not counted.
TracksideSpec readTrackside(const std::string& dir, const progress::data::LevelTable* levels, ContentFaults& faults);
// The same on its own: every fault in one ContentError.
TracksideSpec loadTrackside(const std::string& dir, const progress::data::LevelTable& levels);

// Every level's markers, crossings and standing train, placed along its route.
struct TracksidePlan {
  struct Impl;
  std::shared_ptr<const Impl> impl;
};

struct TracksideLinks {
  std::string levelManager;  // object with LevelObjectivesManager
  std::string throttle;      // the throttle slider
};

// Places everything along the routes; throws ContentError for a crossing or a standing train
// that does not fit (off a straight, over a station, past the route's loop).
// Where a crossing's road may lie on a route with these stops: [from, to] ranges of `ahead`
// up to routeEnd, clear of the start, the platforms with their warnings.
std::vector<std::pair<double, double>> roadRoom(const std::vector<const StationPlacement*>& stops,
                                                const TracksideSpec& rules, double loop, double routeEnd);
std::string shownRoom(const std::vector<std::pair<double, double>>& room);  // "300 .. 340, 700"

TracksidePlan planTrackside(const Content& c, const std::vector<Track>& tracks,
                            const std::vector<StationPlacement>& stations);

// The children of level L's objective group.
std::vector<Obj> levelTracksideObjects(const TracksidePlan& plan, int level);

// The route maps (ids map0..map9, in `mapIds`) on their own canvas.
Obj routeMaps(const TracksidePlan& plan, std::vector<std::string>& mapIds);

// The signal logic, the on-screen signal, the floating texts, the explosion and the crash clip.
std::vector<Obj> tracksideRoots(const TracksidePlan& plan);

// Hooks on objects built elsewhere: the trigger point on every train's lead car, the crash
// reaction on the water.
void linkTrackside(Json& scene, const TracksideLinks& links);

}  // namespace levelgen
