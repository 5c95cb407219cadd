/*
 * Turns the stop list in stations.json into checked stop specs, fixes each stop to a spot on its
 * level's track, and builds the scene objects that stand there. The data passes through three
 * steps in order: loading, placeStations, then levelStationObjects once per level. Faults are
 * gathered along the way and thrown together at the end of a step, so one run reports as many as
 * it can. Buildings are modelled in one local frame and turned to suit the side of the track,
 * while the zone and its end markers sit in a separate group per stop that is switched on in turn.
 */
#include "Stations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "ContentFaults.h"
#include "ContentFile.h"

#include "Content.h"
#include "NameCheck.h"
#include "StationStaging.h"
#include "TrackPlacement.h"

namespace levelgen {
namespace {

constexpr double kStartClearance = 30;  // first zone's near end from the lead car's start [units]
constexpr double kZoneGap = 40;         // between one zone's far end and the next's near end [units]
constexpr double kZoneLift = 0.13;      // the marker band just above the sleepers [units]
constexpr double kZoneWidth = 3.4;      // marker band across the track [units]
constexpr double kTriggerWidth = 5.0;   // [units]
constexpr double kTriggerHeight = 5.0;  // [units]

const Rgba kConcrete{0.72, 0.71, 0.68, 1};
const Rgba kSafetyLine{0.95, 0.80, 0.15, 1};
const Rgba kRoofGrey{0.30, 0.32, 0.36, 1};
const Rgba kPostGrey{0.42, 0.44, 0.47, 1};
const Rgba kWood{0.55, 0.36, 0.20, 1};
const Rgba kSignWhite{1, 1, 1, 1};  // the sign texture carries the board's blue
const Rgba kLampLight{1.0, 0.92, 0.62, 1};
const Rgba kZoneGreen{0.30, 0.85, 0.35, 0.45};

using JsonIn = nlohmann::json;

// Names the source in every fault raised here, including those placeStations adds long after the
// file was read.
const ContentFile kFile{"stations.json"};

// A missing side keeps StopSpec's own default. The kind is checked against its three words here
// because kindValue treats whatever is not pickup or drop as none. The distance ahead is only
// read; checkRoute and placeStations judge whether it fits.
StopSpec readStop(const JsonIn& j, const std::string& where) {
  kFile.only(j, where, {"name", "ahead", "kind", "side"});
  StopSpec s;
  s.name = kFile.name(j, "name", where);
  s.kind = kFile.text(j, "kind", where);
  if (s.kind != "pickup" && s.kind != "drop" && s.kind != "none") kFile.fail(where + ".kind", "is not pickup, drop or none");
  s.ahead = kFile.number(j, "ahead", where);
  if (j.contains("side")) {
    s.side = kFile.integer(j, "side", where);
    if (s.side != 1 && s.side != -1) kFile.fail(where + ".side", "is 1 (the +X side of the heading) or -1");
  }
  return s;
}

// Brings a distance onto one lap. std::fmod keeps the sign of its first argument, so a negative
// remainder needs the extra lap: on a loop of 100, -5 becomes 95 and 250 becomes 50.
double wrap(double s, double length) {
  s = std::fmod(s, length);
  return s < 0 ? s + length : s;
}

// Smallest angle between two headings in degrees, whichever way round. For 359.9 and 0.1 the plain
// difference is 359.8, and the second term turns that into 0.2, so a straight heading about north
// does not look like a bend.
double headingGap(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

// The platform needs one heading along its whole length (a straight, level or graded).
bool onStraight(const Track& t, double from, double to) {
  // Every sample is compared with the yaw at the near end, not with the sample before it, so a
  // gentle curve cannot creep through in small steps. The range is not wrapped by the caller:
  // close to the loop's seam, from can be below zero or to can pass the loop's length.
  const double yaw = t.at(from).yaw;
  for (double s = from; s <= to + 1e-9; s += 0.5) {
    if (headingGap(t.at(s).yaw, yaw) > 1e-6) return false;
  }
  return true;
}

// The reference points into the caller's vector, which has to outlive it. Nothing is returned
// after the loop, so this relies on fail leaving by exception.
const Track& trackNamed(const std::vector<Track>& tracks, const std::string& name) {
  for (const Track& t : tracks)
    if (t.name() == name) return t;
  kFile.fail("", "no path named \"" + name + "\"");
}

Json mesh(const std::string& shape, const Rgba& color, const std::string& texture = "") {
  Json m = component("MeshRenderer");
  m["mesh"] = shape;
  m["color"] = rgba(color);
  if (!texture.empty()) m["texture"] = texture;
  return m;
}

// One leaf of a model: position is its centre and scale its full size. The groups that hold such
// parts (board, lamp, bench, kiosk) carry no scale of their own, so sizes stay in plain units.
Obj part(const std::string& id, const std::string& name, const glm::dvec3& at, const glm::dvec3& size, Json m) {
  return Obj(id, name).pos(at).scale(size).add(std::move(m));
}

// The common stem of a stop's object ids, with the stop counted from 0. The underscore keeps level
// 1 stop 12 (st1_12) apart from level 11 stop 2 (st11_2).
std::string idOf(const StationPlacement& p) {
  return "st" + std::to_string(p.level) + "_" + std::to_string(p.stop);
}

// In the station's own frame the track runs along Z at x = -kPlatformOffset and the deck's
// top is at y = kDeckHeight.
void addPlatform(Obj& s, const std::string& id, double length) {
  // The strip's centre lies 0.2 in from the deck's track-side edge. Being 0.3 wide, it leaves 0.05
  // of bare deck outside it, and its top stands 0.025 above the deck so the two faces do not
  // coincide.
  const double edge = -(kPlatformWidth / 2 - 0.2);
  s.child(part(id + "_deck", "Deck", {0, kDeckHeight / 2, 0}, {kPlatformWidth, kDeckHeight, length}, mesh("box", kConcrete)));
  s.child(part(id + "_edge", "SafetyLine", {edge, kDeckHeight + 0.01, 0}, {0.3, 0.03, length}, mesh("box", kSafetyLine)));
}

void addCanopy(Obj& s, const std::string& id, double length, const Rgba& accent) {
  const double roofLength = length * 0.55;
  // About one post per 8 units of roof, and never fewer than two, because the spacing below
  // divides by posts - 1. A platform of 60 has a roof of 33 and so 5 posts, from z = -15.5 to 15.5
  // at steps of 7.75.
  const int posts = std::max(2, static_cast<int>(roofLength / 8) + 1);
  for (int i = 0; i < posts; ++i) {
    const double z = -roofLength / 2 + 1 + (roofLength - 2) * i / (posts - 1);
    s.child(part(id + "_post" + std::to_string(i), "Post", {0.9, kDeckHeight + 1.6, z}, {0.18, 3.2, 0.18},
                 mesh("cylinder", kPostGrey)));
  }
  s.child(part(id + "_roof", "Canopy", {0.3, kDeckHeight + 3.3, 0}, {3.6, 0.18, roofLength}, mesh("box", kRoofGrey)));
  s.child(part(id + "_fascia", "Fascia", {-1.45, kDeckHeight + 3.15, 0}, {0.1, 0.36, roofLength}, mesh("box", accent)));
}

// Big enough to read from the cab at the zone's start, some 30 units off: a face 1.6 high
// gives letters about 14 px tall at 1280 x 720 there. It stands under the canopy's back edge.
// `towards`: the side of the station's z the train comes from (-1 or 1); the face turns 35
// degrees to it, so the cab sees the letters rather than the board's edge.
void addNameBoard(Obj& s, const std::string& id, const std::string& name, double z, double towards) {
  // The length follows from the height at 16 to 3, here about 8.53, so a change of height alone
  // does not stretch the letters.
  constexpr double kFaceHeight = 1.6, kFaceLength = kFaceHeight * 16.0 / 3.0;  // the sign texture's shape
  Obj board(id + "_board", "NameBoard");
  board.pos({1.5, kDeckHeight, z}).rot({0, 35.0 * towards, 0});
  // Steps over 0, so k is -1 and then 1, one post near each end of the face. The ids end in k + 1,
  // giving 0 and 2; the bench legs and shelter sides are numbered the same way.
  for (int k = -1; k <= 1; k += 2) {
    board.child(part(id + "_boardpost" + std::to_string(k + 1), "Post", {0, 1.55, k * (kFaceLength / 2 - 0.6)},
                     {0.12, 3.1, 0.12}, mesh("cylinder", kPostGrey)));
  }
  board.child(part(id + "_boardface", name, {0, 2.3, 0}, {0.12, kFaceHeight, kFaceLength},
                   mesh("slab", kSignWhite, "sign:" + name)));
  s.child(std::move(board));
}

void addLamps(Obj& s, const std::string& id, double length) {
  const double zs[] = {-length / 2 + 3, length / 2 - 3};
  for (int i = 0; i < 2; ++i) {
    const std::string lid = id + "_lamp" + std::to_string(i);
    Obj lamp(lid, "Lamp");
    lamp.pos({1.6, kDeckHeight, zs[i]});
    lamp.child(part(lid + "_pole", "Pole", {0, 1.7, 0}, {0.12, 3.4, 0.12}, mesh("cylinder", kPostGrey)));
    // The arm and light reach towards -x, which is the track side in the station's frame, so the
    // light hangs over the platform and not behind it.
    lamp.child(part(lid + "_arm", "Arm", {-0.3, 3.35, 0}, {0.6, 0.08, 0.08}, mesh("box", kPostGrey)));
    lamp.child(part(lid + "_light", "Light", {-0.55, 3.2, 0}, {0.35, 0.3, 0.35}, mesh("sphere", kLampLight)));
    s.child(std::move(lamp));
  }
}

void addBench(Obj& s, const std::string& id, double z) {
  Obj bench(id, "Bench");
  bench.pos({1.25, kDeckHeight, z});
  bench.child(part(id + "_seat", "Seat", {0, 0.45, 0}, {0.5, 0.08, 1.8}, mesh("box", kWood)));
  // The back rest is on the +x side, so whoever sits here looks towards the track.
  bench.child(part(id + "_back", "Back", {0.25, 0.75, 0}, {0.08, 0.5, 1.8}, mesh("box", kWood)));
  for (int k = -1; k <= 1; k += 2)
    bench.child(part(id + "_leg" + std::to_string(k + 1), "Leg", {0, 0.22, k * 0.75}, {0.4, 0.44, 0.08}, mesh("box", kPostGrey)));
  s.child(std::move(bench));
}

void addKiosk(Obj& s, const std::string& id, double z, const Rgba& accent) {
  Obj k(id, "TicketKiosk");
  k.pos({1.0, kDeckHeight, z});
  k.child(part(id + "_walls", "Walls", {0, 1.2, 0}, {1.6, 2.4, 2.6}, mesh("box", accent)));
  // The wall's outer face is at x = -0.8. The pane, 0.04 thick and centred at -0.81, stands 0.03
  // proud of it; centred any deeper than -0.78 it would vanish inside the wall.
  k.child(part(id + "_window", "Window", {-0.81, 1.4, 0}, {0.04, 0.8, 1.6}, mesh("box", {0.15, 0.2, 0.28, 1})));
  k.child(part(id + "_roof", "Roof", {0, 2.5, 0}, {2.0, 0.2, 3.0}, mesh("box", kRoofGrey)));
  s.child(std::move(k));
}

// A halt for a plain checkpoint: a short platform with a shelter and the name board.
void addShelter(Obj& s, const std::string& id, double z, const Rgba& accent) {
  Obj sh(id, "Shelter");
  sh.pos({1.1, kDeckHeight, z});
  sh.child(part(id + "_back", "Back", {0.6, 1.2, 0}, {0.1, 2.4, 4.0}, mesh("box", {0.55, 0.70, 0.78, 1})));
  sh.child(part(id + "_roof", "Roof", {0, 2.45, 0}, {1.6, 0.12, 4.4}, mesh("box", accent)));
  for (int k = -1; k <= 1; k += 2)
    sh.child(part(id + "_side" + std::to_string(k + 1), "Side", {0, 1.2, k * 2.0}, {1.2, 2.4, 0.08},
                  mesh("box", {0.55, 0.70, 0.78, 1})));
  s.child(std::move(sh));
}

// People waiting on the platform before the train comes: small groups in front of the benches,
// clear of the middle where the boarding passengers gather, facing the track. Three parts each
// (legs, coat, head): a rigged figure is some twenty objects, and a hundred of them on every
// level's platforms cost the game about 30 MB.
void addWaitingPeople(Obj& s, const std::string& id, const StationPlacement& p) {
  static const Rgba kSkins[] = {{0.96, 0.80, 0.66, 1}, {0.80, 0.60, 0.45, 1}, {0.55, 0.38, 0.26, 1}, {0.36, 0.25, 0.18, 1}};
  static const Rgba kTops[] = {{0.85, 0.30, 0.20, 1}, {0.95, 0.65, 0.20, 1}, {0.30, 0.45, 0.70, 1},
                               {0.55, 0.25, 0.45, 1}, {0.25, 0.55, 0.40, 1}, {0.90, 0.85, 0.75, 1}};
  static const Rgba kLegs[] = {{0.20, 0.22, 0.30, 1}, {0.35, 0.30, 0.25, 1}, {0.15, 0.15, 0.17, 1}};
  const double half = p.platformLength / 2;
  const std::vector<std::pair<double, int>> groups =
      p.kind == "none" ? std::vector<std::pair<double, int>>{{-half * 0.45, 2}, {half * 0.7, 2}}
                       : std::vector<std::pair<double, int>>{{-half * 0.55, 2}, {half * 0.45, 3}};
  // Runs on across both groups instead of restarting, since it makes the object ids unique within
  // the station as well as feeding the seed.
  int n = 0;
  for (const auto& [z, count] : groups) {
    for (int k = 0; k < count; ++k, ++n) {
      // Looks come from the level, stop and person number, not from a random source, so the same
      // content gives the same people on each build. Level 1, stop 0, person 0 has seed 7: height
      // factor 0.9 + 0.05 * 3 = 1.05, no extra turn, and the last skin tone.
      const int seed = p.level * 7 + p.stop * 5 + n;
      const double h = 0.9 + 0.05 * (seed % 4);
      const std::string pid = id + "_crowd" + std::to_string(n);
      Obj f(pid, "Waiting" + std::to_string(n));
      // Turned to the track (at -x), a little each their own way.
      f.pos({-0.4 + 0.45 * (k % 2), kDeckHeight, z + 0.8 * k}).rot({0, -90.0 + 25.0 * ((seed % 3) - 1), 0});
      // The legs are 0.84 h tall and centred at half that, so the feet meet the deck at each
      // height. The coat starts at 0.8 h, overlapping them slightly so no gap shows at the waist.
      f.child(part(pid + "_legs", "Legs", {0, 0.42 * h, 0}, {0.36, 0.84 * h, 0.26}, mesh("box", kLegs[seed % 3])));
      f.child(part(pid + "_body", "Body", {0, 1.15 * h, 0}, {0.5, 0.7 * h, 0.32}, mesh("box", kTops[(seed * 3) % 6])));
      f.child(part(pid + "_head", "Head", {0, 1.68 * h, 0}, {0.32, 0.36, 0.32}, mesh("sphere", kSkins[seed % 4])));
      s.child(std::move(f));
    }
  }
}

Obj stationBuilding(const StationPlacement& p, std::vector<Obj> extras) {
  const std::string id = p.stationId;
  Obj s(id, p.name + " Station");
  // A station on the -1 side is turned half round, which keeps the track at local -x for both
  // sides. The helpers can then ignore the side, except for the name board: the turn also swaps
  // the end the train comes from, hence the sign passed to it below.
  s.pos(p.platform).rot({0, p.yaw + (p.side < 0 ? 180.0 : 0.0), 0});
  addPlatform(s, id, p.platformLength);
  if (p.kind == "none") {
    addShelter(s, id + "_shelter", 0, p.accent);
    addNameBoard(s, id, p.name, 7.0, p.side < 0 ? 1.0 : -1.0);
    addLamps(s, id, p.platformLength);
    addBench(s, id + "_bench0", -p.platformLength * 0.2);
  } else {
    addCanopy(s, id, p.platformLength, p.accent);
    addNameBoard(s, id, p.name, 0.0, p.side < 0 ? 1.0 : -1.0);
    addLamps(s, id, p.platformLength);
    addBench(s, id + "_bench0", -p.platformLength * 0.12);
    addBench(s, id + "_bench1", p.platformLength * 0.12);
    addKiosk(s, id + "_kiosk", -p.platformLength * 0.36, p.accent);
    // The waiting passengers' murmur, from the back of the platform.
    Json hubbub = component("AudioSource");
    hubbub["clip"] = ref("clip_hubbub", "AudioClip");
    hubbub["loop"] = true;
    hubbub["volume"] = 1.0;
    hubbub["playOnAwake"] = true;
    s.child(Obj(id + "_hubbub", "Hubbub").pos({1.5, 1.6, 0}).add(std::move(hubbub)));
  }
  addWaitingPeople(s, id, p);
  // The extras are moved out of the argument and become children of the building, so their
  // positions are read in the station's turned frame, not in the world's.
  for (Obj& o : extras) s.child(std::move(o));
  return s;
}

// These numbers are written into Enum_Vlaue as they are, so they must stay in step with the enum
// order the game component expects.
int kindValue(const std::string& kind) {
  if (kind == "pickup") return 0;
  if (kind == "drop") return 1;
  return 2;
}

// The marker band lies flat across the track just above the sleepers; the trigger volume is
// the collider, scaled with it, standing kTriggerHeight tall over the band.
Obj zone(const StationPlacement& p, const std::string& nextGroup, const std::string& throttleId,
         const std::string& pickUpAnim) {
  Json z = component("LevelObjectives");
  // The last stop has no group after it and gets an explicit null here; PickUpAnim does the same
  // when the stop brings no passenger group.
  z["NextTarget"] = nextGroup.empty() ? Json(nullptr) : ref(nextGroup);
  z["PickUpAnim"] = pickUpAnim.empty() ? Json(nullptr) : ref(pickUpAnim);
  z["isLatTraget"] = p.last;
  z["Slider_Refrence"] = ref(throttleId, "Slider");
  z["Enum_Vlaue"] = kindValue(p.kind);
  Json box = component("BoxCollider");
  box["isTrigger"] = true;
  // The band's thickness, and also the divisor for the collider's height. The collider is given in
  // the object's scaled frame, so world sizes are divided by the scale: 5 units tall becomes 5 /
  // 0.02 = 250, centred at 125, and 5 wide becomes 5 / 3.4, about 1.47. Its length of 1 is
  // stretched to the zone's length.
  const double h = 0.02;
  box["center"] = vec(glm::dvec3(0, kTriggerHeight / 2 / h, 0));
  box["size"] = vec(glm::dvec3(kTriggerWidth / kZoneWidth, kTriggerHeight / h, 1));
  // Turned to face the platform, so the zone's +X points at it whichever side it stands.
  return Obj(p.zoneId, p.name).pos(p.trackPoint + glm::dvec3(0, kZoneLift, 0))
      .rot({0, p.yaw + (p.side < 0 ? 180.0 : 0.0), 0}).scale({kZoneWidth, h, p.zoneLength})
      .add(std::move(z)).add(std::move(box)).add(mesh("box", kZoneGreen));
}

// The zone's two ends, so a driver sees where it starts and stops from every view: a solid
// bar across the sleepers at each end and a post with a green board on the side away from the
// platform, its white bar upright at the near end (run on) and across at the far end (stop
// before it). They show with their stop, as the band does.
Obj zoneEnds(const StationPlacement& p) {
  // Kept apart from the zone object, whose scale would flatten anything hung under it. The root
  // has no position or turn, so the ends are placed in the same frame as trackPoint.
  const Rgba edgeGreen{0.30, 0.88, 0.38, 1}, board{0.16, 0.62, 0.26, 1}, white{0.96, 0.97, 0.96, 1};
  // Multiplying by -side picks the side opposite the platform: with side 1 the posts stand to the
  // left of the heading.
  const glm::dvec3 ahead = forwardOf(p.yaw), across = rightOf(p.yaw) * static_cast<double>(-p.side);
  const glm::dvec3 turn{0, p.yaw, 0};
  Obj ends(p.zoneId + "_ends", "ZoneEnds");
  for (int e = 0; e < 2; ++e) {
    const std::string id = p.zoneId + (e == 0 ? "_near" : "_far");
    const glm::dvec3 at = p.trackPoint + ahead * ((e == 0 ? -0.5 : 0.5) * p.zoneLength);
    ends.child(Obj(id + "_bar", "EndBar").pos(at + glm::dvec3(0, kZoneLift + 0.03, 0)).rot(turn)
                   .scale({kZoneWidth + 0.6, 0.06, 0.45}).add(mesh("box", edgeGreen)));
    // 2.7 from the centre line clears the bar, which reaches 2.0 to each side.
    const glm::dvec3 foot = at + across * 2.7;
    ends.child(Obj(id + "_post", "EndPost").pos(foot + glm::dvec3(0, 1.3, 0)).scale({0.16, 2.6, 0.16})
                   .add(mesh("cylinder", kPostGrey)));
    // The post is 2.6 tall and the face 1.0 high, so centring the board at 3.1 rests its lower
    // edge on the post's top.
    Obj sign = Obj(id + "_board", "EndBoard").pos(foot + glm::dvec3(0, 3.1, 0)).rot(turn);
    sign.child(Obj(id + "_face", "Face").scale({1.3, 1.0, 0.06}).add(mesh("box", board)));
    // At 0.08 the mark is thicker than the 0.06 face and shows 0.01 proud on both sides, so it can
    // be seen from in front and behind.
    const glm::dvec3 bar = e == 0 ? glm::dvec3(0.22, 0.76, 0.08) : glm::dvec3(1.04, 0.22, 0.08);
    sign.child(Obj(id + "_mark", "Mark").scale(bar).add(mesh("box", white)));
    ends.child(std::move(sign));
  }
  return ends;
}

// Stops must come in driving order, since each is measured against the far end of the one before
// it. The distance ahead is to the zone's middle: with zones of 40, the first stop must be at 50
// or more, and a stop at 50 allows the next from 130 (130 - 20 = 70 + 40).
void checkRoute(const LevelStationsSpec& l, double zoneLength, const std::string& where) {
  if (l.stops.size() < 2) kFile.fail(where, "a level needs at least two stops");
  double end = 0;
  for (std::size_t i = 0; i < l.stops.size(); ++i) {
    const StopSpec& s = l.stops[i];
    const double nearEnd = s.ahead - zoneLength / 2;
    if (i == 0 && nearEnd < kStartClearance) kFile.fail(at(where + ".stops", i), "is too near the start");
    if (i > 0 && nearEnd < end + kZoneGap) kFile.fail(at(where + ".stops", i), "is too near the stop before it");
    end = s.ahead + zoneLength / 2;
  }
}

// A set, so two levels that visit the same stations in a different order still compare as equal.
std::set<std::string> names(const LevelStationsSpec& l) {
  std::set<std::string> out;
  for (const StopSpec& s : l.stops) out.insert(s.name);
  return out;
}

}  // namespace

// Reads the file and checks it, leaving faults in the collector. The specs are returned even when
// faults were found, so the caller has to look at the collector before using them. With a null
// table only the checks that need nothing but this file are made.
StationsSpec readStations(const std::string& dir, const progress::data::LevelTable* table, ContentFaults& faults) {
  StationsSpec s;
  faults.collect([&] {
    const JsonIn j = kFile.load(dir);
    // Each part is collected on its own, so a fault in one does not hide the faults in the next.
    // The levels list below is read directly in the outer block, because without it there is
    // nothing further to check.
    faults.collect([&] { kFile.only(j, "", {"zoneLength", "platformExtra", "levels"}); });
    faults.collect([&] {
      s.zoneLength = kFile.vec<2>(j, "zoneLength", "", 2);
      for (double z : s.zoneLength)
        if (z < 20) kFile.fail("zoneLength", "a zone must be at least 20 long");
    });
    faults.collect([&] { s.platformExtra = kFile.number(j, "platformExtra", ""); });
    const JsonIn& levels = kFile.list(j, "levels", "");
    bool clean = true;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const std::string where = at("levels", i);
      LevelStationsSpec l;
      bool levelClean = faults.collect([&] {
        kFile.only(levels[i], where, {"level", "accent", "stops"});
        l.level = kFile.integer(levels[i], "level", where);
        if (l.level != static_cast<int>(i) + 1) kFile.fail(where + ".level", "levels must run from 1 in order");
        l.accent = kFile.vec<4>(levels[i], "accent", where, 3);
      });
      // Stays null when the list cannot be read, which makes the loop below skip the level's
      // stops.
      const JsonIn* stops = nullptr;
      // The collect call has to stand to the left of &&. The other way round, a level already at
      // fault would short-circuit it and its stops would never be read; the same holds for each
      // stop below.
      levelClean = faults.collect([&] { stops = &kFile.list(levels[i], "stops", where); }) && levelClean;
      for (std::size_t k = 0; stops && k < stops->size(); ++k) {
        StopSpec stop;
        levelClean = faults.collect([&] {
          const std::string w = at(where + ".stops", k);
          stop = readStop((*stops)[k], w);
          for (const StopSpec& before : l.stops)
            if (before.name == stop.name) kFile.fail(w + ".name", "\"" + stop.name + "\" is a stop of this level already");
        }) && levelClean;
        // A stop at fault is still added, so positions in the vector keep matching those in the
        // file.
        l.stops.push_back(std::move(stop));
      }
      // Numbered by position whatever the file said, so a wrong number does not upset the checks
      // that follow.
      l.level = static_cast<int>(i) + 1;
      // The route is measured only on a level read without fault; half-read distances would raise
      // further faults that merely follow from the first.
      if (levelClean && table)
        levelClean = faults.collect([&] {
          checkRoute(l, s.zoneLength[static_cast<std::size_t>(table->modeOfLevel(l.level))], where);
        });
      clean = clean && levelClean;
      s.levels.push_back(std::move(l));
    }
    if (!table) return;
    // A wrong count ends the outer block here, so the comparison below can take its indexes from
    // the table without running past the levels.
    if (s.levels.size() != static_cast<std::size_t>(table->levelCount()))
      kFile.fail("levels", "holds " + std::to_string(s.levels.size()) + " levels; layouts.json's levelsPerMode makes " +
                               std::to_string(table->levelCount()));
    if (!clean) return;
    // Mode 1's level on a layout is the harder one of the two that share it.
    const int shared = std::min(table->levelsPerMode[0], table->levelsPerMode[1]);
    for (int l = 0; l < shared; ++l) {
      faults.collect([&] {
        const LevelStationsSpec& easy = s.levels[static_cast<std::size_t>(l)];
        // Level numbers start at 1 and indexes at 0. If mode 1 starts at level 11, the first pair
        // is index 0 with index 10.
        const std::size_t hardIndex = static_cast<std::size_t>(table->firstLevelOfMode(1) - 1 + l);
        const LevelStationsSpec& hard = s.levels[hardIndex];
        if (names(easy) == names(hard))
          kFile.fail(at("levels", hardIndex), "has the same stations as level " + std::to_string(l + 1));
        // More stops pass at any length and fewer are refused. With equal counts the last stops
        // decide: if the easy level ends at 800, the hard one must end beyond 600.
        if (hard.stops.size() < easy.stops.size() ||
            (hard.stops.size() == easy.stops.size() && hard.stops.back().ahead <= easy.stops.back().ahead * 0.75)) {
          kFile.fail(at("levels", hardIndex), "must be longer or have more stops than level " + std::to_string(l + 1));
        }
      });
    }
  });
  return s;
}

// The strict way in: throws when the read left any fault, so a returned value has passed the
// checks against the table.
StationsSpec loadStations(const std::string& dir, const progress::data::LevelTable& table) {
  ContentFaults faults(dir);
  StationsSpec s = readStations(dir, &table, faults);
  faults.throwIfAny();
  return s;
}

// A plain stop's platform may be shorter than its zone: a zone of 50 gives 30, and one of 30 gives
// the minimum of 24 instead of 18. The other kinds cover the zone plus the extra from the file.
double platformLengthFor(const StationsSpec& s, int mode, const std::string& kind) {
  const double zone = s.zoneLength[static_cast<std::size_t>(mode)];
  return kind == "none" ? std::max(24.0, zone * 0.6) : zone + s.platformExtra;
}

// Where a platform's middle may lie, as distances ahead of the start within one lap, sorted. Each
// straight loses half a platform at both ends. On a loop of 1000 with a platform of 60, the
// straight 50 to 250 allows 80 to 220; from a start at 900 that is 180 to 320.
std::vector<Track::Stretch> stationRoom(const Track& t, double start, double length) {
  const double loop = t.length();
  std::vector<Track::Stretch> out;
  for (const Track::Stretch& s : t.straights()) {
    if (s.to - s.from < length) continue;
    double from = wrap(s.from + length / 2 - start, loop);
    const double span = s.to - s.from - length;
    if (from + span <= loop) {
      out.push_back({from, from + span});
    } else {
      // The range crosses the start point, so it is cut in two there. With the start at 150 the
      // same straight gives 930 to 1070, stored as 930 to 1000 and 0 to 70.
      out.push_back({from, loop});
      out.push_back({0, from + span - loop});
    }
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
  return out;
}

// The nearest fitting distances before and after the wanted one, with -1 for a side that has none;
// a distance that already fits comes back as both. A route can be longer than a lap, so the laps
// on either side are searched too: with room 180 to 320 on a loop of 1000, 1100 gives 320 and
// 1180.
std::pair<double, double> nearestRoom(const std::vector<Track::Stretch>& room, double loop, double ahead) {
  double below = -1, above = -1;
  const double base = std::floor(ahead / loop);
  for (double k = base - 1; k <= base + 1; ++k) {
    for (const Track::Stretch& r : room) {
      const double from = r.from + k * loop, to = r.to + k * loop;
      // Room wholly behind the start cannot be reached by driving ahead, so it is not offered.
      if (to < 0) continue;
      if (from <= ahead && ahead <= to) return {ahead, ahead};
      if (to < ahead && to > below) below = std::max(0.0, to);
      if (from > ahead && (above < 0 || from < above)) above = from;
    }
  }
  return {below, above};
}

namespace {

std::string shownAhead(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }

// Rounded inwards, so a value the message names does fit.
std::string notOnAStraight(const StopSpec& s, const LayoutSpec& layout, double length,
                           const std::pair<double, double>& near) {
  std::string msg = "\"" + s.name + "\" is not on a straight of " + layout.path + ": its platform is " +
                    shownAhead(length) + " long";
  if (near.first < 0 && near.second < 0) return msg + ", and no straight of the path is that long";
  msg += "; the nearest that fit are";
  if (near.first >= 0) msg += " ahead " + std::to_string(static_cast<long long>(std::floor(near.first)));
  if (near.first >= 0 && near.second >= 0) msg += " and";
  if (near.second >= 0) msg += " ahead " + std::to_string(static_cast<long long>(std::ceil(near.second)));
  return msg + " (levelgen --where shows them all)";
}

}  // namespace

std::vector<StationPlacement> placeStations(const Content& c, const std::vector<Track>& tracks) {
  std::vector<StationPlacement> out;
  ContentFaults faults(c.dir);
  for (const LevelStationsSpec& l : c.stations.levels) {
    const int mode = c.levels.modeOfLevel(l.level);
    const LayoutSpec& layout = c.layouts[static_cast<std::size_t>(*c.levels.layoutOfLevel(l.level))];
    const Track& t = trackNamed(tracks, layout.path);
    // Layouts count nodes from 1 and the track from 0. The result is the point from which all of
    // the level's distances ahead are measured.
    const double start = t.nodeDistance(layout.startNode - 1);
    for (std::size_t i = 0; i < l.stops.size(); ++i) {
      const StopSpec& s = l.stops[i];
      StationPlacement p;
      p.level = l.level;
      p.mode = mode;
      // With 10 levels in mode 0 this is 7; with 4 or fewer it stays at 1.
      p.dropTable = std::max(1, c.levels.levelsInMode(0) - 3);  // an empty table ends nothing
      p.stop = static_cast<int>(i);
      p.last = i + 1 == l.stops.size();
      p.name = s.name;
      p.kind = s.kind;
      p.path = layout.path;
      p.ahead = s.ahead;
      // The position on the loop, while ahead keeps the full driving distance: on a loop of 1000,
      // a start at 900 and 250 ahead give 150.
      p.along = wrap(start + s.ahead, t.length());
      p.zoneLength = c.stations.zoneLength[static_cast<std::size_t>(mode)];
      p.platformLength = platformLengthFor(c.stations, mode, s.kind);
      // A misplaced stop is noted and the loop carries on, so all such stops are reported
      // together. Its placement is still filled in, but throwIfAny below keeps it from reaching
      // the caller.
      if (!onStraight(t, p.along - p.platformLength / 2, p.along + p.platformLength / 2)) {
        const auto near = nearestRoom(stationRoom(t, start, p.platformLength), t.length(), s.ahead);
        faults.add(ContentError(kFile.name(), at(at("levels", static_cast<std::size_t>(l.level - 1)) + ".stops", i),
                                notOnAStraight(s, layout, p.platformLength, near)));
      }
      const TrackPoint tp = t.at(p.along);
      p.trackPoint = tp.position;
      p.yaw = tp.yaw;
      p.side = s.side;
      p.platform = besideTrack(tp, s.side * kPlatformOffset) - glm::dvec3(0, 0.1, 0);
      p.accent = l.accent;
      const std::string id = idOf(p);
      p.zoneId = id + "_zone";
      p.stopGroupId = id + "_stop";
      p.stationId = id + "_station";
      out.push_back(std::move(p));
    }
  }
  faults.throwIfAny();
  return out;
}

std::vector<Obj> levelStationObjects(const std::vector<StationPlacement>& all, int level, const StagingIds& ids) {
  // Pointers into the caller's vector, in the order placeStations made them, which is the driving
  // order. The links to the next stop and the choice of the first one rest on that order.
  std::vector<const StationPlacement*> mine;
  for (const StationPlacement& p : all)
    if (p.level == level) mine.push_back(&p);
  std::vector<Obj> out;
  Obj buildings("level" + std::to_string(level) + "_stations", "Stations");
  std::vector<Obj> stops;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    const StationPlacement& p = *mine[i];
    const std::string next = i + 1 < mine.size() ? mine[i + 1]->stopGroupId : "";
    StopExtras extras = stopExtras(p, next, ids);
    Obj group(p.stopGroupId, "Stop_" + std::to_string(i + 1));
    // Only the first stop starts active; each zone names the group after it as its next target.
    // The buildings hang under their own root, so all stations stand from the start whichever stop
    // is on.
    group.active(i == 0).add(stationStage(p, extras.onStop, ids));
    group.child(zone(p, next, ids.throttle, extras.pickUpAnim));
    group.child(zoneEnds(p));
    stops.push_back(std::move(group));
    // Moves the objects out of extras, so it comes after the uses of onStop and pickUpAnim and is
    // the last use of extras.
    buildings.child(stationBuilding(p, std::move(extras.objects)));
  }
  out.push_back(std::move(buildings));
  for (Obj& o : stops) out.push_back(std::move(o));
  return out;
}

}  // namespace levelgen
