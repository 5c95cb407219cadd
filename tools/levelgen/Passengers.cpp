/*
 * Reads the passengers on the platforms from JSON and turns them into scene objects. Reading
 * gathers faults as it goes, and loadPassengers throws them together before a spec can reach
 * buildPassengers. Content positions are in the platform's frame; toGroup converts them to the
 * frame of a turned group that holds the characters, their paths, the walkers and the optional
 * camera. Objects refer to one another by string ids, so the ids built in different functions have
 * to agree.
 */
#include "Passengers.h"

#include <algorithm>
#include <cmath>

#include "ContentFaults.h"
#include "ContentFile.h"

#include "Content.h"
#include "Figures.h"
#include "Stations.h"

namespace levelgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The group is turned inside its stage so that the fixed local heading of the idle and sit
// poses (127 deg) faces the track: local 127 + 143 = 270, towards the platform frame's -x.
constexpr double kGroupYaw = 143.0;
// buildPassengers indexes the character list up to this count without a check, and relies on
// readPassengers having refused any other size.
constexpr int kCharacters = 5;

using JsonIn = nlohmann::json;

const ContentFile kFile{"passengers.json"};

FigureLook readFigure(const JsonIn& j, const std::string& where) {
  FigureLook f;
  kFile.only(j, where, {"name", "skin", "hair", "top", "legs", "shoes", "hairStyle", "coat", "height"});
  f.name = kFile.name(j, "name", where);
  f.skin = kFile.vec<4>(j, "skin", where, 3);
  f.hair = kFile.vec<4>(j, "hair", where, 3);
  f.top = kFile.vec<4>(j, "top", where, 3);
  f.legs = kFile.vec<4>(j, "legs", where, 3);
  f.shoes = kFile.vec<4>(j, "shoes", where, 3);
  f.hair_style = kFile.text(j, "hairStyle", where, "short");
  if (f.hair_style != "short" && f.hair_style != "long" && f.hair_style != "bun" && f.hair_style != "cap")
    kFile.fail(where + ".hairStyle", "is \"short\", \"long\", \"bun\" or \"cap\"");
  f.coat = kFile.flag(j, "coat", where);
  f.height = kFile.number(j, "height", where, 1.0);
  if (f.height < 0.7 || f.height > 1.2) kFile.fail(where + ".height", "a scale from 0.7 to 1.2");
  return f;
}

CharacterSpec readCharacter(const JsonIn& j, const std::string& where) {
  CharacterSpec c;
  kFile.only(j, where, {"figure", "path", "speed", "loop", "events", "lookAtTrain", "phone"});
  c.figure = kFile.text(j, "figure", where);
  const JsonIn& path = kFile.need(j, "path", where);
  // Two points are the minimum because character() takes the starting heading from the first to
  // the second.
  if (!path.is_array() || path.size() < 2) kFile.fail(where + ".path", "at least two waypoints");
  for (std::size_t i = 0; i < path.size(); ++i) c.path.push_back(kFile.values<2>(path[i], at(where + ".path", i)));
  c.speed = kFile.number(j, "speed", where, 1.2);
  if (c.speed <= 0 || c.speed > 3) kFile.fail(where + ".speed", "a walking speed above 0 and up to 3");
  c.loop = kFile.text(j, "loop", where, "once");
  if (c.loop != "once" && c.loop != "loop" && c.loop != "pingPong") kFile.fail(where + ".loop", "is \"once\", \"loop\" or \"pingPong\"");
  if (j.contains("events")) {
    const JsonIn& ev = j.at("events");
    if (!ev.is_array()) kFile.fail(where + ".events", "not a list");
    for (std::size_t i = 0; i < ev.size(); ++i) {
      const std::string w = at(where + ".events", i);
      kFile.only(ev[i], w, {"at", "do", "seconds"});
      WaypointEventSpec e;
      e.at = kFile.integer(ev[i], "at", w);
      // Waypoints count from 0, so a path of three accepts 0, 1 and 2. The path has to be read
      // before the events for this test to work.
      if (e.at < 0 || e.at >= static_cast<int>(c.path.size())) kFile.fail(w + ".at", "not a waypoint of the path");
      e.action = kFile.text(ev[i], "do", w);
      if (e.action != "idle" && e.action != "walk" && e.action != "sit" && e.action != "pause")
        kFile.fail(w + ".do", "is \"idle\", \"walk\", \"sit\" or \"pause\"");
      e.seconds = kFile.number(ev[i], "seconds", w, 0);
      // Only a pause hands its seconds on to the scene. For the other actions the value is range
      // checked and goes no further.
      if (e.action == "pause" && e.seconds <= 0) kFile.fail(w + ".seconds", "a pause needs its seconds");
      if (e.seconds < 0 || e.seconds > 60) kFile.fail(w + ".seconds", "must lie between 0 and 60");
      c.events.push_back(e);
    }
  }
  c.lookAtTrain = kFile.flag(j, "lookAtTrain", where);
  c.phone = kFile.flag(j, "phone", where);
  return c;
}

// needsTo governs both the accepted keys and the reading of `to`, so a boarder with a `to` is
// refused rather than having it silently dropped.
NavWalkerSpec readWalker(const JsonIn& j, const std::string& where, bool needsTo) {
  NavWalkerSpec w;
  kFile.only(j, where, needsTo ? std::initializer_list<const char*>{"figure", "at", "to"}
                               : std::initializer_list<const char*>{"figure", "at"});
  w.figure = kFile.text(j, "figure", where);
  w.at = kFile.vec<2>(j, "at", where);
  if (needsTo) w.to = kFile.vec<2>(j, "to", where);
  return w;
}

// The result refers into s.figures, so it must not be kept across a change to that vector. The
// readers call this just for the fault it raises on an unknown name.
const FigureLook& lookOf(const PassengersSpec& s, const std::string& name, const std::string& where) {
  for (const FigureLook& f : s.figures)
    if (f.name == name) return f;
  kFile.fail(where, "no figure named \"" + name + "\"");
}

// A platform-frame point in the group's own frame.
glm::dvec3 toGroup(double x, double y, double z) {
  // The negative angle undoes the yaw that buildPassengers gives the group, so a converted point
  // lands back where the content put it. Platform (-1, 0, 0) becomes about (0.80, 0, -0.60) here,
  // which is heading 127, the one the poses face.
  const double a = -kGroupYaw * kPi / 180.0;
  // Yaw about +Y: x' = x cos a + z sin a, z' = -x sin a + z cos a.
  return {x * std::cos(a) + z * std::sin(a), y, -x * std::sin(a) + z * std::cos(a)};
}
// A pair from the content is x and z, with the height fixed at the deck's level, 0.
glm::dvec3 toGroup(const std::array<double, 2>& xz) { return toGroup(xz[0], 0.0, xz[1]); }

Json handleAnim(const std::string& figureId, const std::string& pose) {
  return binding(figureId, "Anim_Handler", "Handle_Anim", pose);
}

// Builds one child per waypoint, in path order, since SplineWalker refers to the path object and
// starts at index 0. The ids derive from the path's id, which keeps them distinct between
// characters.
Obj pathObject(const std::string& id, const std::string& figureId, const CharacterSpec& c) {
  Obj path(id, "Path");
  for (std::size_t i = 0; i < c.path.size(); ++i) {
    Obj w(id + "_w" + std::to_string(i), "Waypoint" + std::to_string(i));
    w.pos(toGroup(c.path[i]));
    Json bindings = Json::array();
    // Several events may name the same waypoint; their bindings keep the order of the content
    // file. A pause goes to the walker, while idle, walk and sit go to the animation handler.
    for (const WaypointEventSpec& e : c.events) {
      if (e.at != static_cast<int>(i)) continue;
      if (e.action == "pause") bindings.push_back(binding(figureId, "SplineWalker", "pause", e.seconds));
      else bindings.push_back(handleAnim(figureId, e.action));
    }
    // A waypoint without events gets no WaypointEvents component at all.
    if (!bindings.empty()) {
      Json ev = component("WaypointEvents");
      ev["onReach"] = std::move(bindings);
      w.add(std::move(ev));
    }
    path.child(std::move(w));
  }
  return path;
}

Json animHandler(bool idleStart) {
  Json h = component("Anim_Handler");
  h["Idle_Param_Name"] = "Idle";
  h["Move_Param_Name"] = "Move";
  h["Sit_Param_Name"] = "Sit";
  h["Is_Idle_start"] = idleStart;
  h["Is_Move_start"] = false;
  h["Is_Sit_start"] = false;
  return h;
}

Json navAgent() {
  Json a = component("NavMeshAgent");
  a["speed"] = 0.6;
  a["acceleration"] = 4.0;
  a["angularSpeed"] = 240.0;
  a["stoppingDistance"] = 0.2;
  a["radius"] = 0.3;
  a["height"] = 1.8;
  return a;
}

// Assembles a figure that starts hidden, idle and with its walker disabled, so it does not move
// along its path until something enables both. pathId and lookId must be the ids that
// buildPassengers gives to the path and the look target.
Obj character(const std::string& id, const CharacterSpec& c, const FigureLook& look, const std::string& pathId,
              const std::string& lookId) {
  BuiltFigure f = buildFigure(id, "Passenger_" + look.name, look);
  Obj& o = f.root;
  o.active(false).pos(toGroup(c.path.front()));
  // Facing along its first stretch of path while it waits.
  const glm::dvec3 a = toGroup(c.path[0]), b = toGroup(c.path[1]);
  // Heading is measured from +Z towards +X, so a first stretch along +X gives 90. Both points are
  // in the group's frame, as is this rotation, because the figure is a child of the group. Two
  // equal points give 0.
  o.rot({0, std::atan2(b.x - a.x, b.z - a.z) * 180.0 / kPi, 0});
  o.add(animHandler(true));
  Json walker = component("SplineWalker");
  walker["enabled"] = false;
  walker["path"] = ref(pathId);
  walker["startPoint"] = 0;
  walker["reverse"] = false;
  walker["onStart"] = false;
  walker["speed"] = c.speed;
  walker["loopType"] = c.loop;
  walker["faceAlongPath"] = true;
  o.add(std::move(walker));
  Json ik = component("IKControl");
  // Either feature needs the IK switched on. With both set, the phone branch below overwrites
  // lookObj, so the character looks at the phone and not at the train.
  ik["ikActive"] = c.lookAtTrain || c.phone;
  ik["lookObj"] = c.lookAtTrain ? ref(lookId) : Json(nullptr);
  ik["rightHandObj"] = nullptr;
  ik["leftHandObj"] = nullptr;
  if (c.phone) {
    const std::string hold = id + "_phoneHold";
    ik["rightHandObj"] = ref(hold);
    ik["lookObj"] = ref(hold);
    Json phone = component("MeshRenderer");
    phone["mesh"] = "box";
    phone["color"] = rgba(0.08, 0.08, 0.1);
    // The hold is a child of the figure, so phone, hand target and gaze target travel with the
    // walking character.
    o.child(Obj(hold, "PhoneHold").pos({0.12, 1.28, 0.3}).child(
        Obj(id + "_phone", "Phone").pos({0, 0.0, 0.0}).scale({0.07, 0.13, 0.015}).add(std::move(phone))));
  }
  o.add(std::move(ik));
  // The root is a member of a local, which a return does not move by itself; without std::move the
  // whole object tree would be copied.
  return std::move(f.root);
}

Obj navWalker(const std::string& id, const std::string& name, const NavWalkerSpec& w, const FigureLook& look,
              const std::string& exitId) {
  BuiltFigure f = buildFigure(id, name + "_" + look.name, look);
  Obj& o = f.root;
  o.pos(toGroup(w.at));
  o.add(navAgent());
  // An empty exitId marks a boarder, which gets no destination here. An alighting passenger gets
  // the drop controller, aimed at its exit object.
  if (exitId.empty()) {
    o.add(component("Agentcontroller"));
  } else {
    Json d = component("Agentcontroller_Drop");
    d["Destination"] = ref(exitId);
    o.add(std::move(d));
  }
  return std::move(f.root);
}

Obj camera(const PassengersSpec& s) {
  const glm::dvec3 from = toGroup(s.cameraAt[0], s.cameraAt[1], s.cameraAt[2]);
  const glm::dvec3 to = toGroup(s.cameraLookAt[0], s.cameraLookAt[1], s.cameraLookAt[2]);
  const glm::dvec3 d = to - from;
  const double yaw = std::atan2(d.x, d.z) * 180.0 / kPi;
  // The minus sign makes a downward look a positive pitch: a direction of (0, -1, 1) gives 45.
  // Using the horizontal length keeps the pitch independent of the yaw.
  const double pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * 180.0 / kPi;
  Json cam = component("Camera");
  cam["depth"] = 2.0;
  cam["fieldOfView"] = 55.0;
  cam["farClip"] = 1500.0;
  return Obj("passengers_camera", "PassengerCamera").pos(from).rot({pitch, yaw, 0}).add(std::move(cam));
}

}  // namespace

// Nested collect calls set how far a fault reaches: one bad entry loses itself, a bad list loses
// that list, and a file that fails to load ends the reading. The returned spec may therefore be
// partial, and is fit for building only when faults holds nothing.
PassengersSpec readPassengers(const std::string& dir, ContentFaults& faults) {
  PassengersSpec s;
  faults.collect([&] {
    const JsonIn j = kFile.load(dir);
    faults.collect([&] { kFile.only(j, "", {"figures", "characters", "boarding", "alighting", "camera"}); });
    const JsonIn& figures = kFile.list(j, "figures", "");
    const std::size_t before = faults.size();
    for (std::size_t i = 0; i < figures.size(); ++i)
      faults.collect([&] {
        FigureLook f = readFigure(figures[i], at("figures", i));
        // A figure joins the list only after passing this test, so the first holder of a name
        // stays and later ones are faults.
        for (const FigureLook& before : s.figures)
          if (before.name == f.name) kFile.fail(at("figures", i) + ".name", "\"" + f.name + "\" names another figure too");
        s.figures.push_back(std::move(f));
      });
    // A figure that did not read would make every use of its name a second fault.
    const bool figuresRead = faults.size() == before;
    faults.collect([&] {
      const JsonIn& chars = kFile.list(j, "characters", "");
      // Failing here skips the whole loop, so with a wrong count the single characters are not
      // checked.
      if (chars.size() != kCharacters) kFile.fail("characters", "exactly five: level setup picks two of them");
      for (std::size_t i = 0; i < chars.size(); ++i)
        faults.collect([&] {
          CharacterSpec c = readCharacter(chars[i], at("characters", i));
          if (figuresRead) lookOf(s, c.figure, at("characters", i));
          // The comparison covers the characters alone; boarding and alighting walkers may reuse
          // these figures and each other's.
          for (const CharacterSpec& before : s.characters)
            if (before.figure == c.figure) kFile.fail(at("characters", i), "the five are different people");
          s.characters.push_back(std::move(c));
        });
    });
    for (const char* group : {"boarding", "alighting"}) {
      faults.collect([&] {
        const JsonIn& list = kFile.list(j, group, "");
        // One loop serves both groups: this flag decides whether `to` is required and which list
        // receives the walker.
        const bool off = std::string(group) == "alighting";
        for (std::size_t i = 0; i < list.size(); ++i)
          faults.collect([&] {
            NavWalkerSpec w = readWalker(list[i], at(group, i), off);
            if (figuresRead) lookOf(s, w.figure, at(group, i));
            (off ? s.alighting : s.boarding).push_back(std::move(w));
          });
      });
    }
    if (j.contains("camera")) {
      faults.collect([&] {
        const JsonIn& cam = j.at("camera");
        kFile.only(cam, "camera", {"at", "lookAt"});
        s.camera = true;
        s.cameraAt = kFile.values<3>(kFile.need(cam, "at", "camera"), "camera.at");
        s.cameraLookAt = kFile.values<3>(kFile.need(cam, "lookAt", "camera"), "camera.lookAt");
      });
    }
  });
  return s;
}

// Throwing only after the whole read lets a designer see the collected faults in one run, and
// guarantees that a returned spec is complete.
PassengersSpec loadPassengers(const std::string& dir) {
  ContentFaults faults(dir);
  PassengersSpec s = readPassengers(dir, faults);
  faults.throwIfAny();
  return s;
}

// Lifts the origin to the deck's top and adds a half turn for a negative side: yaw 30 with side -1
// gives 210. The order of the stations is kept, which matters because buildPassengers starts at
// the first platform.
std::vector<PlatformPlacement> platformsOf(const std::vector<StationPlacement>& stations) {
  std::vector<PlatformPlacement> out;
  for (const StationPlacement& p : stations)
    out.push_back({p.platform + glm::dvec3(0, kDeckHeight, 0), p.yaw + (p.side < 0 ? 180.0 : 0.0), p.stationId, p.level});
  return out;
}

std::vector<Obj> buildPassengers(const PassengersSpec& s, const std::vector<PlatformPlacement>& platforms) {
  std::vector<Obj> out;
  Obj spots("passenger_spots", "PassengerSpots");
  Obj nav("station_navmesh", "StationNavMesh");
  int levels = 0;
  // The highest level sets the number of level nodes, so a level without platforms still gets an
  // empty one. With platforms on levels 1 and 3 there are three nodes, and level l stays at index
  // l - 1.
  for (const PlatformPlacement& p : platforms) levels = std::max(levels, p.level);
  std::vector<Obj> byLevel;
  std::vector<std::string> levelIds;
  for (int l = 1; l <= levels; ++l) {
    levelIds.push_back("passenger_spots_level" + std::to_string(l));
    byLevel.emplace_back(levelIds.back(), "Level_" + std::to_string(l));
  }
  for (std::size_t i = 0; i < platforms.size(); ++i) {
    const PlatformPlacement& p = platforms[i];
    // A platform with a level below 1 gets no spot, as there is no node for it, but its geometry
    // still joins the navigation mesh. Spot numbers follow the platform's index over all levels,
    // so they do not restart at each level.
    if (p.level >= 1)
      byLevel[static_cast<std::size_t>(p.level - 1)].child(
          Obj("passenger_spot" + std::to_string(i), "Spot" + std::to_string(i)).pos(p.deckTop).rot({0, p.yaw, 0}));
    Json src = component("NavMeshSource");
    src["walkable"] = true;
    src["geometry"] = ref(p.geometryId);
    nav.child(Obj("station_nav" + std::to_string(i), "Nav_" + p.geometryId).add(std::move(src)));
  }

  Obj group("pickanim_group", "Passengers");
  // This yaw and the one undone in toGroup have to stay equal, or the content's positions would
  // swing round the platform's origin.
  group.active(false).rot({0, kGroupYaw, 0});
  // The level objects are moved out here; the stage below refers to them through levelIds, which
  // stays intact.
  for (Obj& l : byLevel) spots.child(std::move(l));
  Json stage = component("PassengerStage");
  stage["levels"] = refs(levelIds);
  group.add(std::move(stage));
  const std::string lookId = "passengers_look";
  Obj paths("passenger_paths", "Paths");
  for (int i = 0; i < kCharacters; ++i) {
    const CharacterSpec& c = s.characters[static_cast<std::size_t>(i)];
    const std::string id = "passenger" + std::to_string(i);
    const std::string pathId = id + "_path";
    group.child(character(id, c, lookOf(s, c.figure, "characters"), pathId, lookId));
    paths.child(pathObject(pathId, id, c));
  }
  group.child(std::move(paths));
  // The look target sits 3.6 from the origin towards the track, since -x is the track's side, and
  // 1.9 above the deck.
  group.child(Obj(lookId, "TrainDoorLook").pos(toGroup(-3.6, 1.9, 0.0)));
  Obj boarding("passengers_boarding", "Boarding");
  for (std::size_t i = 0; i < s.boarding.size(); ++i)
    boarding.child(navWalker("boarder" + std::to_string(i), "Boarder", s.boarding[i], lookOf(s, s.boarding[i].figure, "boarding"), ""));
  group.child(std::move(boarding));
  Obj alighting("passengers_alighting", "Alighting");
  for (std::size_t i = 0; i < s.alighting.size(); ++i) {
    const std::string exit = "alighter" + std::to_string(i) + "_exit";
    // The exit is a sibling of its walker, not a child, so the destination stays put while the
    // passenger walks to it.
    alighting.child(Obj(exit, "Exit" + std::to_string(i)).pos(toGroup(s.alighting[i].to)));
    alighting.child(navWalker("alighter" + std::to_string(i), "Alighter", s.alighting[i],
                              lookOf(s, s.alighting[i].figure, "alighting"), exit));
  }
  group.child(std::move(alighting));
  if (s.camera) group.child(camera(s));

  Obj root("pickanim", "PassengerPick");
  root.tag("pickAnim");
  // The root stands on the first platform at the start, carrying the group with it. Without
  // platforms it keeps its default place and no spots are made.
  if (!platforms.empty()) root.pos(platforms.front().deckTop).rot({0, platforms.front().yaw, 0});
  root.child(std::move(group));
  out.push_back(std::move(root));
  out.push_back(std::move(spots));
  out.push_back(std::move(nav));
  return out;
}

}  // namespace levelgen
