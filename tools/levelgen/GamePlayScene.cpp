/*
 * Assembles the GamePlay scene as JSON from the content. buildGamePlayScene() builds the tracks,
 * works out where a train starts on each layout, makes trains and stations, then gathers the
 * top-level objects in `roots` and writes them out at the end. Objects refer to each other by
 * string id, so a reference may be made before the object it names. The order still matters where
 * a builder fills an id list that a later one reads, and where an object is moved from. A layout
 * that does not fit its track is reported by throwing ContentError.
 */
#include "GamePlayScene.h"

#include <cmath>
#include <map>

#include "Interface.h"
#include "Passengers.h"
#include "Scenery.h"
#include "StationStaging.h"
#include "Stations.h"
#include "Trackside.h"
#include "Trains.h"
#include "progress/GameData.h"

namespace levelgen {
namespace {

constexpr double kStartMargin = 3.0;  // straight track kept behind the last car, [units]

// The id is the name in lower case: "Path1" gives "path1", which levelManager() spells out. Path
// names must therefore differ in more than case. The cast to unsigned char is needed because
// tolower() is undefined for other negative values than EOF.
std::string pathId(const std::string& name) {
  std::string id;
  for (char c : name) id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return id;
}
std::string nodeId(const std::string& path, int i) { return pathId(path) + "_n" + std::to_string(i); }

// Every node is an active direct child of its path, in driving order, with no children.
Obj pathObject(const Track& t) {
  Obj p(pathId(t.name()), t.name());
  std::vector<std::string> nodes;
  // `nodes` gets the ids in track order, so entry i of the WayPoints list is node i of the track,
  // and nodeId() can name a node without a lookup.
  for (int i = 0; i < t.nodeCount(); ++i) {
    nodes.push_back(nodeId(t.name(), i));
    p.child(Obj(nodes.back(), t.name() + "_" + std::to_string(i)).pos(t.nodes()[i]));
  }
  Json wp = component("WayPoints");
  wp["nodes"] = refs(nodes);
  wp["isCircular"] = true;
  p.add(std::move(wp));
  return p;
}

// Returns a reference into `tracks`, so the vector must not grow while it is held. An unknown name
// throws, with `where` saying which file asked for it.
const Track& trackNamed(const std::vector<Track>& tracks, const std::string& name, const std::string& where) {
  for (const Track& t : tracks) {
    if (t.name() == name) return t;
  }
  throw ContentError(where + ": no path named \"" + name + "\"");
}

// The lead car stands on the node before the start node, facing along the track: more than
// 2 units short of the start node, so the follower has not reached it yet.
struct Placement {
  glm::dvec3 position;
  double yaw;
};

Placement placementFor(const LayoutSpec& l, const Track& t, double longestTrain, int index) {
  const std::string where = "layouts.json: layouts[" + std::to_string(index) + "]";
  // The start node needs a neighbour on both sides, and the lead car stands on the one before it.
  // With 100 nodes, 1 to 98 are accepted.
  if (l.startNode < 1 || l.startNode >= t.nodeCount() - 1) {
    throw ContentError(where + ": start node " + std::to_string(l.startNode) + " is not on " + t.name());
  }
  // The level straight must reach from behind the last car to the start node. With nodes 5 apart,
  // start node 50 and a longest train of 80, the lead car stands at 245 and the stretch from 162
  // to 250 is tested. Taking the longest train makes the result hold for the shorter ones too.
  const double lead = t.nodeDistance(l.startNode - 1);
  if (!t.levelStraight(lead - longestTrain - kStartMargin, t.nodeDistance(l.startNode))) {
    throw ContentError(where + ": the track behind node " + std::to_string(l.startNode) + " of " + t.name() +
                       " is not a level straight as long as the longest train");
  }
  const TrackPoint at = t.at(lead);
  return {at.position, at.yaw};
}

// Entry k of `ids` belongs to layout k. levelManager() hands the list on as CarPositions, so its
// order must stay that of the layouts.
Obj carPositions(const std::vector<Placement>& places, std::vector<std::string>& ids) {
  Obj group("carpositions", "CarPositions");
  for (std::size_t k = 0; k < places.size(); ++k) {
    ids.push_back("carpos" + std::to_string(k));
    group.child(Obj(ids.back(), "CarPosition" + std::to_string(k)).pos(places[k].position).rot({0, places[k].yaw, 0}));
  }
  return group;
}

Obj levelObjectives(int levelCount, std::vector<std::string>& ids, const std::vector<StationPlacement>& stations,
                    const StagingIds& staging, const TracksidePlan& trackside) {
  Obj group("levels", "Levels");
  // Levels are numbered from 1, and the station and trackside builders are asked by that number,
  // while the id list starts at 0: ids[0] is "level1".
  for (int l = 1; l <= levelCount; ++l) {
    ids.push_back("level" + std::to_string(l));
    Obj level(ids.back(), "Level_" + std::to_string(l) + "_Objectives");
    // The objects of all levels lie in the scene together, so each level starts switched off.
    level.active(false);
    for (Obj& o : levelStationObjects(stations, l, staging)) level.child(std::move(o));
    for (Obj& o : levelTracksideObjects(trackside, l)) level.child(std::move(o));
    group.child(std::move(level));
  }
  return group;
}

// `id` is what other objects refer to, `synth` the name of the sound itself. A changed id has to
// be changed in the references to it as well.
struct Clip {
  const char* id;
  const char* synth;
  double length;
};
// Names of content/sounds.json; the lengths are the rendered files'.
const Clip kClips[] = {
    {"clip_engine", "engine_road", 2.0},        {"clip_brake", "brake", 1.5},
    {"clip_horn", "horn", 2.0},                 {"clip_click", "click", 0.1},
    {"clip_music", "music_drive", 137.14},      {"clip_door", "door", 2.2},
    {"clip_coins", "coins", 0.8},               {"clip_engine_diesel", "engine_diesel", 4.0},
    {"clip_engine_steam", "engine_steam", 4.0}, {"clip_engine_electric", "engine_electric", 4.0},
    {"clip_squeal", "squeal", 2.0},             {"clip_clack", "clack", 0.4},
    {"clip_chime", "chime", 1.2},               {"clip_hubbub", "hubbub", 8.0},
    {"clip_bell", "bell", 2.0},                 {"clip_sting_complete", "sting_complete", 2.6},
    {"clip_sting_failed", "sting_failed", 2.6}, {"clip_crash", "crash", 2.5},
};

Obj audioClips() {
  Obj group("clips", "AudioClips");
  for (const Clip& c : kClips) {
    Json clip = component("AudioClip");
    clip["clipName"] = c.synth;
    clip["sound"] = c.synth;
    clip["length"] = c.length;
    group.child(Obj(c.id, std::string(c.synth) + "Clip").add(std::move(clip)));
  }
  return group;
}

// Declared ahead of its body because announcer() already uses it.
Json audioSource(const std::string& clipId, bool loop, bool playOnAwake, double volume);

// The station announcements: their own voice, so a click or the horn never cuts one short.
Obj announcer() {
  Json a = component("StationAnnouncer");
  a["levels_manager"] = ref("levelmanager", "LevelObjectivesManager");
  // The id is the announcer's own: the voice is the AudioSource added to this same object below.
  a["voice"] = ref("announcer", "AudioSource");
  a["startSpeed"] = 1.0;
  return Obj("announcer", "Announcer").add(std::move(a)).add(audioSource("", false, false, 1.0));
}

Json audioSource(const std::string& clipId, bool loop, bool playOnAwake, double volume) {
  Json a = component("AudioSource");
  // An empty id stands for no clip and is written as null, not as a reference.
  a["clip"] = clipId.empty() ? Json(nullptr) : ref(clipId, "AudioClip");
  a["loop"] = loop;
  a["volume"] = volume;
  a["playOnAwake"] = playOnAwake;
  return a;
}

Obj mainCamera() {
  Json cam = component("Camera");
  cam["depth"] = 0.0;
  cam["fieldOfView"] = 60.0;
  cam["farClip"] = 3000.0;
  return Obj("maincamera", "Main Camera").tag("MainCamera").pos({-130, 260, -520}).rot({30, 0, 0})
      .add(std::move(cam)).add(audioSource("", false, false, 0.8));
}

// The drop cut-scene switches the map camera off by name. The route map is the interface's
// bar, so this overhead camera stays off: it is there for the cut-scene to find.
Obj mapCamera() {
  Json cam = component("Camera");
  cam["enabled"] = false;
  cam["depth"] = 3.0;
  cam["fieldOfView"] = 60.0;
  cam["farClip"] = 3000.0;
  cam["viewport"] = Json::array({0.72, 0.62, 0.26, 0.34});
  return Obj("mapcamera", "MapCamera").pos({0, 900, 0}).rot({90, 0, 0}).add(std::move(cam));
}

// Parallel lists: entry k of both belongs to train k of those buildTrains() returns.
struct TrainIds {
  std::vector<std::string> roots, destinations;
};

// The three lists of trains share one index, so a train, its destinations and its camera views are
// found by the same number. The id lists must be filled before the call, since they are written
// into the JSON here and not looked at again.
Obj levelManager(const std::vector<std::string>& levels, const std::vector<std::string>& carPos,
                 const std::vector<std::string>& mapIds, const TrainIds& trains, const StagingIds& staging) {
  Json m = component("LevelObjectivesManager");
  m["Level_Objectives"] = refs(levels);
  m["CarPositions"] = refs(carPos);
  // Entries 10 to 19 repeat the layouts' maps, so levels 11 to 20 find theirs by level number too.
  std::vector<std::string> twenty = mapIds;
  // With ten maps, entry 12 (level 13) is map 2 again. The range comes from `mapIds` and not from
  // `twenty`, as a vector must not insert a range of itself.
  twenty.insert(twenty.end(), mapIds.begin(), mapIds.end());
  m["Maps"] = refs(twenty);
  m["ActiveBusArray"] = refs(trains.roots);
  m["Destinations_Trains"] = refs(trains.destinations);
  m["Active_Bus_For_CamraView"] = refs(trains.roots, "Camera_Views");
  m["Path1"] = ref("path1", "WayPoints");
  m["Path2"] = ref("path2", "WayPoints");
  m["Maincamera_"] = ref("maincamera");
  m["door_Sound"] = ref("clip_door", "AudioClip");
  // Works on the component's JSON, so it has to run before `m` is moved into the object.
  wireDoorOperations(m, staging);
  Obj o("levelmanager", "LevelObjectivesManager");
  o.add(std::move(m)).add(audioSource("", false, false, 1.0));
  return o;
}

// The slider and the texts belong to the interface, whose objects are built later. The ids in `ui`
// must therefore hold from its construction on.
Obj sliderController(const TrainIds& trains, const InterfaceIds& ui) {
  Json s = component("SliderController");
  s["SliderValue"] = 0.0;
  s["SliderObject"] = ref(ui.throttle, "Slider");
  s["AllTrain"] = refs(trains.roots, "Camera_Views");
  s["brake"] = ref("clip_brake", "AudioClip");
  s["speed"] = ref(ui.speedText, "Text");
  s["limitspeed"] = ref(ui.limitText, "Text");
  s["xp"] = ref(ui.xpText, "Text");
  return Obj("slidercontroller", "SliderController").add(std::move(s));
}

Obj gameController(const InterfaceIds& ui) {
  Json g = component("GameController");
  g["MainCanves"] = ref(ui.mainCanvas);
  g["PauseDialogue"] = ref(ui.pause);
  g["ObjectiveDialouge"] = ref(ui.objective);
  g["FailDialouge"] = ref(ui.fail);
  g["Toturial"] = ref(ui.tutorial);
  g["Timeee"] = ref(ui.countdown);
  g["camraswitcher"] = ref(ui.cameraButton);
  // This source sits on the "gamesound" root made in buildGamePlayScene(), which is set to loop
  // clip_music from the start; `music` below names the same clip.
  g["GameSound"] = ref("gamesound", "AudioSource");
  g["ClickSound"] = ref("clip_click", "AudioClip");
  g["music"] = ref("clip_music", "AudioClip");
  g["completeSting"] = ref("clip_sting_complete", "AudioClip");
  g["failedSting"] = ref("clip_sting_failed", "AudioClip");
  g["GeneralCanvas"] = ref(ui.generalCanvas);
  g["Ui_canvas"] = ref(ui.uiCanvas);
  g["Ui_canvas_items"] = refs({ui.brakeButton, ui.hornButton, ui.cameraButton});
  g["currencyText"] = ref(ui.coinText, "Text");
  g["slider"] = ref(ui.throttle, "Slider");
  // The horn and the clicks play here; no clip of its own, so the horn clip is never "already
  // assigned" to it.
  Obj o("gamecontroller", "GameController");
  o.add(std::move(g)).add(audioSource("", false, false, 1.0)).add(component("BroadCasted_Messages"));
  return o;
}

// Refers to the same on-screen controls as the other controllers, so key and button act on one
// object. The door button comes from the staging ids, the others from the interface.
Obj driverInput(const InterfaceIds& ui, const StagingIds& staging) {
  Json d = component("DriverInput");
  d["throttle"] = ref(ui.throttle, "Slider");
  d["brakeButton"] = ref(ui.brakeButton, "Button");
  d["hornButton"] = ref(ui.hornButton, "Button");
  d["cameraButton"] = ref(ui.cameraButton, "Button");
  d["pauseButton"] = ref(ui.pauseButton, "Button");
  d["resumeButton"] = ref(ui.resumeButton, "Button");
  d["doorButton"] = ref(staging.openDoorButton, "Button");
  return Obj("driverinput", "DriverInput").add(std::move(d));
}

// Gives 0 when there are no trains, which leaves placementFor() to test the margin alone.
double longestTrain(const TrainsSpec& desc) {
  double longest = 0.0;
  for (const TrainSpec& t : desc.trains) longest = std::max(longest, trainLength(t, desc.carGap));
  return longest;
}

}  // namespace

Json buildGamePlayScene(const Content& c) {
  std::vector<Track> tracks;
  std::map<std::string, std::string> pathIds;
  // All tracks are built before a reference into `tracks` is taken, as a later push_back could
  // move them.
  for (const PathSpec& p : c.track.paths) {
    tracks.push_back(Track::build(p, c.track.nodeSpacing));
    pathIds[p.name] = pathId(p.name);
  }
  // levelManager() refers to path1 and path2 by fixed ids; without this check the scene could name
  // paths that it does not contain.
  if (pathIds.count("Path1") == 0 || pathIds.count("Path2") == 0) {
    throw ContentError("track.json: the paths \"Path1\" and \"Path2\" are both needed");
  }

  std::vector<Placement> places;
  // One placement per layout, in the same order. A layout that names an unknown path or has no
  // room for the longest train ends the build here.
  for (std::size_t k = 0; k < c.layouts.size(); ++k) {
    const LayoutSpec& l = c.layouts[k];
    places.push_back(placementFor(l, trackNamed(tracks, l.path, "layouts.json"), longestTrain(c.trains), k));
  }

  InterfaceIds ui;
  // There must be at least one layout. The trains are built for the first: linked to its start
  // node and placed on the node before. placementFor() has checked the start node by now, so
  // nodeId() names one that exists.
  const LayoutSpec& first = c.layouts[0];
  TrainLinks links{pathId(first.path), nodeId(first.path, first.startNode), first.startNode, "clip_engine",
                   places[0].position, places[0].yaw};
  std::vector<BuiltTrain> trains = buildTrains(c.trains, links);
  TrainIds trainIds;
  // The ids are taken now because the root objects are moved into `roots` further down.
  for (const BuiltTrain& t : trains) {
    trainIds.roots.push_back(t.root.id());
    trainIds.destinations.push_back(t.destinationId);
  }

  const std::vector<StationPlacement> stations = placeStations(c, tracks);
  std::vector<std::string> levelIds, carPosIds, mapIds;
  StagingIds staging;
  // Both ids are set before `staging` is handed to the builders below.
  staging.throttle = ui.throttle;
  staging.mainCanvas = ui.mainCanvas;
  // The copies are made from the trains' JSON, so this has to come before t.root is moved away.
  std::vector<Json> trainJson;
  for (const BuiltTrain& t : trains) trainJson.push_back(t.root.json());
  std::vector<Json> animTrains = animTrainCopies(trainJson, c.trains, staging);
  const TracksidePlan trackside = planTrackside(c, tracks, stations);
  // Built this early because it fills levelIds for levelManager(); the group itself is hung under
  // the manager afterwards.
  Obj levels = levelObjectives(c.levels.levelCount(), levelIds, stations, staging, trackside);
  std::vector<Obj> roots;
  for (const Track& t : tracks) roots.push_back(pathObject(t));
  // This call and the next fill carPosIds and mapIds, so they must stay ahead of levelManager(),
  // which reads both.
  roots.push_back(carPositions(places, carPosIds));
  roots.push_back(routeMaps(trackside, mapIds));
  roots.push_back(audioClips());
  roots.push_back(mainCamera());
  roots.push_back(mapCamera());
  roots.push_back(Obj("gamesound", "GameSound").add(audioSource("clip_music", true, true, 0.4)));
  roots.push_back(gameController(ui));
  roots.push_back(sliderController(trainIds, ui));
  // The stations find the level setup on the root of their hierarchy. (A station holds its
  // train through the cars' followers, so this place in the order does not matter.)
  Obj manager = levelManager(levelIds, carPosIds, mapIds, trainIds, staging);
  manager.child(std::move(levels));
  roots.push_back(std::move(manager));
  roots.push_back(driverInput(ui, staging));
  roots.push_back(announcer());
  for (BuiltTrain& t : trains) roots.push_back(std::move(t.root));
  // The shared passenger group brings itself to the platform of each stop (PassengerStage).
  for (Obj& o : buildPassengers(c.passengers, platformsOf(stations))) roots.push_back(std::move(o));
  for (Obj& o : stationStagingObjects(staging)) roots.push_back(std::move(o));
  for (Obj& o : tracksideRoots(trackside)) roots.push_back(std::move(o));
  for (Obj& o : buildInterface({"gamecontroller", "levelmanager", "clip_horn"}, ui)) roots.push_back(std::move(o));
  // The floating texts keep clear of the panels and of each other.
  Json lanes = component("TextLanes");
  lanes["texts"] = refs({"ts_message", "ts_coins", "ui_objective_strip_text"}, "Text");
  roots.push_back(Obj("ui_text_lanes", "TextLanes").add(std::move(lanes)));
  for (Obj& o : buildScenery(c.scenery, tracks, pathIds, placedTreeSpots(c, tracks))) roots.push_back(std::move(o));

  Json scene;
  scene["name"] = "GamePlay";
  scene["skybox"] = c.scenery.skybox;
  Json objects = Json::array();
  // No more roots are added from here on. They are written in list order, and the train copies,
  // which are JSON already, follow them.
  for (const Obj& o : roots) objects.push_back(o.json());
  for (Json& o : animTrains) objects.push_back(std::move(o));
  scene["objects"] = std::move(objects);
  // Works on the scene's JSON, so "objects" has to be complete and in place first.
  linkTrackside(scene, {"levelmanager", ui.throttle});
  return scene;
}

}  // namespace levelgen
