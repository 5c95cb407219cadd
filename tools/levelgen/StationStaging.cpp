/*
 * Generates the objects and component fields for stopping at a station: copies of the trains with
 * doors that open, a station camera, the station display, passengers and cut-scenes. The parts are
 * built by separate functions and refer to one another through the ids in StagingIds.
 * animTrainCopies also adds to those ids, and wireDoorOperations reads what it added, so the
 * copies must be made first. stopExtras builds what belongs to a single stop and returns a list of
 * ids in the form that stationStage takes.
 */
#include "StationStaging.h"

#include <set>

#include "Interface.h"
#include "Widgets.h"

namespace levelgen {
namespace {

// Ids for parts that stationStagingObjects both builds and refers to; ids shared between functions
// are in StagingIds instead.
const std::string kStationUnit = "ui_station_unit";
const std::string kStationStrip = "ui_station_strip";

}  // namespace
namespace {

constexpr double kCarWidth = 2.8;   // as the trains are built [units]
constexpr double kCarFloor = 1.0;   // [units]
constexpr double kDoorOpenTime = 1.0;   // [s]
constexpr double kWalkOffTime = 5.0;    // [s]

const Rgba kSkin[] = {{0.96, 0.80, 0.66, 1}, {0.80, 0.60, 0.45, 1}, {0.55, 0.38, 0.26, 1}, {0.90, 0.72, 0.58, 1}};
const Rgba kClothes[] = {{0.85, 0.30, 0.20, 1}, {0.20, 0.45, 0.80, 1}, {0.95, 0.70, 0.20, 1}, {0.35, 0.65, 0.35, 1},
                         {0.60, 0.30, 0.65, 1}, {0.90, 0.50, 0.60, 1}, {0.30, 0.30, 0.35, 1}};

Json mesh(const std::string& shape, const Rgba& color) {
  Json m = component("MeshRenderer");
  m["mesh"] = shape;
  m["color"] = rgba(color);
  return m;
}

// The single clip is also the default one. It holds just a name and a length; the offset is in a
// ClipMotion, so clips() and motion() on the same object must be given the same clip name.
Json clips(const std::string& name, double length) {
  Json a = component("Animation");
  a["clips"] = Json::array({Json{{"name", name}, {"length", length}}});
  a["clip"] = name;
  return a;
}

Json motion(const std::string& clip, const glm::dvec3& offset) {
  Json m = component("ClipMotion");
  m["clip"] = clip;
  m["offset"] = vec(offset);
  return m;
}

// A standing figure about half a car high, feet at the object's origin.
Obj figure(const std::string& id, const std::string& name, const glm::dvec3& at, int look) {
  // `look` runs through shirts, skins and heights at once: 5 gives shirt 5, skin 1 and h = 1.16.
  // The cycles of 7, 4 and 3 share no factor, so a full combination repeats after 84 looks.
  const Rgba& shirt = kClothes[look % std::size(kClothes)];
  const Rgba& skin = kSkin[look % std::size(kSkin)];
  const double h = 1.0 + 0.08 * (look % 3);
  Obj f(id, name);
  f.pos(at);
  // A part's position is its centre, so the legs, 0.9 * h high and centred at 0.45 * h, start
  // exactly at the origin. At h = 1 the head ends at 1.78 + 0.2 = 1.98.
  f.child(Obj(id + "_legs", "Legs").pos({0, 0.45 * h, 0}).scale({0.42, 0.9 * h, 0.3}).add(mesh("box", {0.22, 0.24, 0.32, 1})));
  f.child(Obj(id + "_body", "Body").pos({0, 1.2 * h, 0}).scale({0.55, 0.75 * h, 0.34}).add(mesh("box", shirt)));
  f.child(Obj(id + "_head", "Head").pos({0, 1.78 * h, 0}).scale({0.36, 0.4, 0.36}).add(mesh("sphere", skin)));
  return f;
}

// Passenger cars get doors; locomotives, tenders and wagons do not.
bool carriesPassengers(const std::string& kind) {
  static const std::set<std::string> kinds{"coach", "double", "railcar", "railcarTail", "metroCab", "metro",
                                           "metroTail", "bullet", "bulletTail"};
  // A kind missing from the set counts as one without passengers, so a new passenger car gets no
  // doors until it is listed here.
  return kinds.count(kind) > 0;
}

// A copy only draws: whatever else a train carries (followers, bodies, sounds, wheels) stays behind.
const std::set<std::string> kKeptComponents{"MeshRenderer", "MeshGroup"};

// A copy of the train's scene objects with "anim_" ids and only what draws.
Json stripped(const Json& o) {
  // Copies recursively and renames the "id" keys of the objects, so that original and copy can
  // stand in one scene. Kept components are copied as they are: an id inside one of them gets no
  // prefix.
  Json c = Json::object();
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (it.key() == "id") c["id"] = "anim_" + it.value().get<std::string>();
    else if (it.key() == "components") {
      Json kept = Json::array();
      for (const Json& comp : it.value())
        if (kKeptComponents.count(comp.value("type", ""))) kept.push_back(comp);
      c["components"] = std::move(kept);
    } else if (it.key() == "children") {
      Json kids = Json::array();
      for (const Json& k : it.value()) {
        bool camera = false;
        // Checks the child's own components for a camera. A child that is skipped takes its whole
        // subtree with it.
        for (const Json& comp : k.value("components", Json::array())) camera = camera || comp.value("type", "") == "Camera";
        const std::string name = k.value("name", "");
        // Puffs and sparks move only on the real train; frozen on a copy they would hang in the air.
        if (camera || name == "Positioner" || name == "Destination" || name == "Puff" || name == "Spark") continue;
        kids.push_back(stripped(k));
      }
      c["children"] = std::move(kids);
    } else {
      c[it.key()] = it.value();
    }
  }
  return c;
}

Json door(const std::string& id, double side, double z, const Rgba& color) {
  Obj d(id, "Door");
  // Centred at 1.4 + 0.04 = 1.44 and 0.06 thick, the door reaches from 1.41 to 1.47, just outside
  // the car's side at 1.4, so the two surfaces do not coincide. In height it runs from 1.05 to
  // 3.15, just above the floor.
  d.pos({side * (kCarWidth / 2 + 0.04), kCarFloor + 1.1, z}).scale({0.06, 2.1, 1.3});
  // The slide of 1.35 along the car is a little more than the door's width of 1.3, so an open door
  // clears its doorway.
  d.add(mesh("box", color)).add(clips("Open", kDoorOpenTime)).add(motion("Open", {0, 0, 1.35}));
  return d.json();
}

}  // namespace

// Makes one inactive copy per train, in the order of `trains`, stopping at the shorter of the two
// lists. The ids of the copies are appended to ids.animTrains, so a second call with the same
// `ids` would list them twice.
std::vector<Json> animTrainCopies(const std::vector<Json>& trainRoots, const TrainsSpec& trains, StagingIds& ids) {
  std::vector<Json> out;
  for (std::size_t t = 0; t < trainRoots.size() && t < trains.trains.size(); ++t) {
    Json copy = stripped(trainRoots[t]);
    copy["active"] = false;
    const TrainSpec& train = trains.trains[t];
    std::vector<std::string> doors;
    Json& cars = copy["children"];
    // Child k of the copy is taken to be car k of the spec. This holds as long as the cars come
    // first among the children that stripped() keeps; further children are left alone.
    for (std::size_t k = 0; k < cars.size() && k < train.cars.size(); ++k) {
      if (!carriesPassengers(train.cars[k].kind)) continue;
      // Doors sit a quarter of the length either side of the car's origin, which is taken as its
      // middle: a car 20 long has them at z = -5 and 5.
      const double quarter = train.cars[k].length / 4;
      for (int side = -1; side <= 1; side += 2) {
        for (int end = -1; end <= 1; end += 2) {
          // side and end are -1 or 1 and become 0 or 2, which keeps minus signs out of the id: the
          // four doors of car 1 end in "_door1_00", "_door1_02", "_door1_20" and "_door1_22".
          const std::string id = copy["id"].get<std::string>() + "_door" + std::to_string(k) + "_" +
                                 std::to_string(side + 1) + std::to_string(end + 1);
          cars[k]["children"].push_back(door(id, side, end * quarter, train.accent));
          doors.push_back(id);
        }
      }
    }
    Json standIn = component("TrainStandIn");
    standIn["levels_manager"] = ref(ids.levelManager, "LevelObjectivesManager");
    Json anim = component("TrainAnimManager");
    anim["door_anims"] = refs(doors, "Animation");
    anim["characters"] = Json::array();
    anim["levels_manager"] = ref(ids.levelManager, "LevelObjectivesManager");
    // Replaces the root's component list, so even the drawing components that stripped() kept on
    // the root itself are dropped; the cars below it keep theirs.
    copy["components"] = Json::array({std::move(standIn), std::move(anim)});
    ids.animTrains.push_back(copy["id"].get<std::string>());
    out.push_back(std::move(copy));
  }
  return out;
}

// Builds the parts that exist once per scene, whatever the number of stops. They start without a
// station of their own and get the level manager to find the current one.
std::vector<Obj> stationStagingObjects(const StagingIds& ids) {
  std::vector<Obj> out;
  // Beside the platform, a little behind the zone's middle, looking at the train's doors.
  Json follow = component("FollowCurrentStation");
  follow["levels_manager"] = ref(ids.levelManager, "LevelObjectivesManager");
  follow["offset"] = vec(glm::dvec3(13, 5.5, -14));
  follow["look"] = true;
  follow["lookAt"] = vec(glm::dvec3(1.5, 1.8, 4));
  follow["holdWhileActive"] = ref(ids.stationCamera);
  // The follow component sits on the rig and not on the camera, which starts inactive. The camera
  // is a child, so it moves with the rig, and its active state is what holdWhileActive refers to.
  Obj rig(ids.stationRig, "StationCameraRig");
  rig.add(std::move(follow));
  Json cam = component("Camera");
  cam["depth"] = 2.0;
  cam["fieldOfView"] = 55.0;
  cam["farClip"] = 2500.0;
  rig.child(Obj(ids.stationCamera, "StationCamera").active(false).add(std::move(cam)));
  out.push_back(std::move(rig));

  Json canvas = component("Canvas");
  canvas["sortingOrder"] = 4;
  Obj c("ui_station", "StationCanvas");
  c.add(std::move(canvas));

  Json click = component("Button");
  click["interactable"] = true;
  click["onClick"] = Json::array({binding(ids.levelManager, "LevelObjectivesManager", "Opend_Train_Doors"),
                                  binding(ids.levelManager, "LevelObjectivesManager", "Manage_open_door_Btn_Click", false)});
  Obj button(ids.openDoorButton, "OpenDoorButton");
  // Starts inactive; wireDoorOperations hands its id to the level manager as open_door_Btn.
  button.active(false).add(ui::rectTransform(ui::corner({0.5, 0}, {0, 40}, {300, 90}))).add(ui::image({0.30, 0.75, 0.35, 0.95}, "rounded")).add(std::move(click));
  button.child(Obj(ids.openDoorButton + "_label", "Label").add(ui::rectTransform(ui::stretch())).add(ui::text("OPEN DOORS", 32)));
  c.child(std::move(button));

  // The current station, under the countdown: its name, what to do there, how far it is in
  // metres, and a strip of the way ahead with the zone and the stopping point on it.
  Obj panel("ui_station_panel", "StationPanel");
  panel.add(ui::rectTransform(ui::corner({0.5, 1}, {0, -100}, {660, 66}))).add(ui::image({0.08, 0.10, 0.14, 0.8}, "rounded"));
  // Across the panel's 660 the name takes x 18 to 398, the distance 400 to 610 and the unit 612 to
  // 646. A longer name or a larger font has no spare room to the right.
  panel.child(Obj(ids.stationText, "StationName").add(ui::rectTransform(ui::corner({0, 0.5}, {18, 5}, {380, 46})))
                  .add(ui::text("", 24, 3)));
  panel.child(Obj(ids.stationDistance, "StationDistance").add(ui::rectTransform(ui::corner({1, 0.5}, {-50, 5}, {210, 46})))
                  .add(ui::text("", 28, 5, ui::kGold)));
  panel.child(Obj(kStationUnit, "Unit").add(ui::rectTransform(ui::corner({1, 0.5}, {-14, 5}, {34, 46}))).add(ui::text("m", 22, 3)));
  Obj way(kStationStrip, "WayAhead");
  way.add(ui::rectTransform(ui::corner({0.5, 0}, {0, 7}, {620, 6}))).add(ui::image({0.72, 0.76, 0.82, 0.35}, ""));
  // The anchors are fractions of the strip: 0.4 to 0.6 of 620 is x 248 to 372. These are starting
  // values; StationHud gets the object as stripZone.
  way.child(Obj(kStationStrip + std::string("_zone"), "Zone").add(ui::rectTransform({{0.4, 0}, {0.6, 1}, {0.5, 0.5}, {0, 0}, {0, 0}}))
                  .add(ui::image({0.30, 0.75, 0.35, 0.9}, "")));
  // The height is the strip's own 6 plus 10, so the mark sticks out by 5 above and below, and it
  // is 4 wide.
  way.child(Obj(kStationStrip + std::string("_stop"), "StoppingPoint").active(false)
                  .add(ui::rectTransform({{0.5, 0}, {0.5, 1}, {0.5, 0.5}, {0, 0}, {4, 10}})).add(ui::image({1, 1, 1, 1}, "")));
  panel.child(std::move(way));
  c.child(std::move(panel));

  // Its default clip and first child's text are the mission-completed strip; empty until then.
  Obj strip("ui_objective_strip", "ObjectiveStrip");
  strip.add(ui::rectTransform(ui::corner({0.5, 0.5}, {0, 120}, {900, 90}))).add(clips("Show", 3.0));
  // Must stay the first child of the strip, since the text is looked up by that position.
  strip.child(Obj("ui_objective_strip_text", "Text").add(ui::rectTransform(ui::stretch())).add(ui::text("", 52, 4, ui::kGold)));
  c.child(std::move(strip));
  out.push_back(std::move(c));

  Json hud = component("StationHud");
  hud["levels_manager"] = ref(ids.levelManager, "LevelObjectivesManager");
  hud["stationText"] = ref(ids.stationText, "Text");
  hud["stopMarker"] = ref(ids.stopMarker);
  hud["distanceText"] = ref(ids.stationDistance, "Text");
  hud["unitText"] = ref(kStationUnit, "Text");
  hud["strip"] = ref(kStationStrip);
  hud["stripZone"] = levelgen::ref(kStationStrip + "_zone");
  hud["stripStop"] = levelgen::ref(kStationStrip + "_stop");
  Obj hudObject("station_hud", "StationHud");
  hudObject.add(std::move(hud));
  // At 3.6 wide the marker is broader than a car of 2.8, so 0.4 shows on either side when a train
  // stands over it.
  hudObject.child(Obj(ids.stopMarker, "PredictedStop").active(false).scale({3.6, 0.08, 0.6})
                      .add(mesh("box", {0.95, 0.65, 0.15, 1})));
  out.push_back(std::move(hudObject));

  Json pilot = component("Autopilot");
  pilot["engaged"] = false;
  pilot["badge"] = ref(kAutopilotBadge);
  out.push_back(Obj("autopilot", "Autopilot").add(std::move(pilot)));
  return out;
}

// Call after animTrainCopies has filled ids.animTrains, or both train lists are written without
// the copies. The other ids belong to objects from stationStagingObjects, which must be in the
// same scene.
void wireDoorOperations(Json& m, const StagingIds& ids) {
  m["Pick_Anim_Trains"] = refs(ids.animTrains);
  m["Drop_Anim_Trains"] = refs(ids.animTrains);  // one copy serves both
  m["Train_Anim_Cam"] = ref(ids.stationCamera);
  m["open_door_Btn"] = ref(ids.openDoorButton);
  m["Distance_Text"] = ref(ids.stationDistance, "Text");
}

// Adding back the 1 that the figures stand above their group puts them at kDeckHeight - 0.23. The
// component goes on the root, while the group whose active state holds it is given by id.
void followCurrentStation(Obj& passengerRoot, const std::string& groupId, const StagingIds& ids) {
  Json follow = component("FollowCurrentStation");
  follow["levels_manager"] = ref(ids.levelManager, "LevelObjectivesManager");
  // On the platform, behind its middle: the figures stand 1 above their group.
  follow["offset"] = vec(glm::dvec3(kPlatformOffset + 0.8, kDeckHeight - 0.1 - 0.13 - 1.0, 0));
  follow["holdWhileActive"] = ref(groupId);
  passengerRoot.add(std::move(follow));
}

// What comes back depends on the kind of stop: a mode 1 pickup gives a waiting group in pickUpAnim
// and leaves onStop empty, a drop fills onStop, and other stops return nothing. `nextStopGroup`
// may be empty.
StopExtras stopExtras(const StationPlacement& p, const std::string& nextStopGroup, const StagingIds& ids) {
  StopExtras e;
  const bool modeOne = p.mode == 1;
  const std::string base = p.stationId;
  if (modeOne && p.kind == "pickup") {
    Obj group(base + "_waiting", "Passengers");
    group.active(false);
    // The figures stand at z -2, 0 and 2. The look goes up by 3 per stop, so the next stop carries
    // on where this one ended: in level 1, stop 0 uses looks 1 to 3 and stop 1 uses 4 to 6.
    for (int i = 0; i < 3; ++i)
      group.child(figure(base + "_waiting" + std::to_string(i), "Passenger" + std::to_string(i),
                         {0.4 + 0.3 * i, kDeckHeight, -2.0 + 2.0 * i}, p.level + p.stop * 3 + i));
    e.pickUpAnim = group.id();
    e.objects.push_back(std::move(group));
  }
  if (p.kind != "drop") return e;

  // The passengers getting off walk across the platform and away.
  Obj drop(base + "_drop", "Drop");
  drop.active(false);
  for (int i = 0; i < 3; ++i) {
    Obj f = figure(base + "_drop" + std::to_string(i), "Passenger" + std::to_string(i),
                   {-0.9, kDeckHeight, -3.0 + 3.0 * i}, p.level * 2 + p.stop + i);
    // The z offsets draw the three together as they walk: they start at -3, 0 and 3, move by 2.5,
    // 0 and -2.5 and end at -0.5, 0 and 0.5, while x goes from -0.9 to 6.1.
    f.add(clips("Move_Walk225", kWalkOffTime)).add(motion("Move_Walk225", {7.0, 0, 2.5 - 2.5 * i}));
    drop.child(std::move(f));
  }
  // Levels 1 to 3 end on DropObjective's level table; later last stops on IsLastDrop.
  Json dropComp;
  // Both conditions are needed: a drop on the way in level 5 still gets DropObjective, because
  // another stop follows it.
  if (p.last && p.level > 3) {
    dropComp = component("IsLastDrop");
    dropComp["MainCanvas"] = ref(ids.mainCanvas);
  } else {
    dropComp = component("DropObjective");
    // The table repeats one target p.dropTable times, so it does not matter which entry is read.
    // Without a next stop the target is this stop's own group. dropTable must not be negative, as
    // the cast would turn it into a huge size.
    std::vector<std::string> table(static_cast<std::size_t>(p.dropTable), nextStopGroup.empty() ? p.stopGroupId : nextStopGroup);
    dropComp["nexttarget"] = refs(table);
    dropComp["MainCanvas"] = ref(ids.mainCanvas);
  }
  drop.add(std::move(dropComp));
  // The drop group goes into onStop before any cut-scene, and stationStage keeps the order it is
  // given.
  e.onStop.push_back(drop.id());
  e.objects.push_back(std::move(drop));

  // A cut-scene on the way brings the interface back; at level 1's end the drop cut-scene
  // completes the level once more.
  const bool midRoute = !p.last;
  // Traced through the cases: a drop on the way gets a cut-scene in any level, the last drop of
  // level 1 gets one too, and the last drop of level 2 or later gets the drop group alone.
  if (midRoute || p.level == 1) {
    Json cut = component("AnimationController");
    cut["MainCAnves"] = ref(ids.mainCanvas);
    cut["MainBusCam"] = ref(ids.mainCamera);
    Obj scene(base + "_cutscene", midRoute ? "BoardingCutScene" : "ArrivalCutScene");
    // The tag depends on the place in the route: "Pick" on the way, "Untagged" at level 1's end.
    scene.active(false).tag(midRoute ? "Pick" : "Untagged").add(std::move(cut));
    e.onStop.push_back(scene.id());
    e.objects.push_back(std::move(scene));
  }
  return e;
}

Json stationStage(const StationPlacement& p, const std::vector<std::string>& onStop, const StagingIds& ids) {
  Json s = component("StationStage");
  s["zone"] = ref(p.zoneId, "LevelObjectives");
  s["levels_manager"] = ref(ids.levelManager, "LevelObjectivesManager");
  // The component's spelling differs from the placement's: "drop" becomes "Drop" with a capital,
  // while "pickup" stays as it is. Other kinds get an empty name.
  s["animTrain"] = p.kind == "pickup" ? "pickup" : p.kind == "drop" ? "Drop" : "";
  s["onStop"] = refs(onStop);
  return s;
}

}  // namespace levelgen
