/*
 * Adds extras to a generated scene's JSON: a screenshot object, staged reveals and an advert hook
 * for the menus, and a sky with fairground props for the gameplay scene. Both public functions
 * append to the scene's object list in place, using small helpers that search the object tree by
 * id and build new parts. Reveals are checked against the tree as it stands at that moment, so a
 * menu's own objects and references must be in the scene before addSceneTouches runs.
 */
#include "Touches.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>

#include "ContentFile.h"
#include "Track.h"
#include "TrackPlacement.h"

namespace levelgen {
namespace {


// Searches depth first and returns the first match, or null. The pointer leads into the JSON
// arrays themselves, so adding to an array on its path can leave it dangling.
Json* findObject(Json& objects, const std::string& id) {
  for (Json& o : objects) {
    if (o.value("id", "") == id) return &o;
    if (o.contains("children"))
      if (Json* f = findObject(o["children"], id)) return f;
  }
  return nullptr;
}

// Gives the first component of that type, or null when there is none or the object has no
// component list.
Json* findComponent(Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (Json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// Looks through the whole subtree, so a plain panel with a button deep inside counts as a control
// too.
bool holdsControl(const Json& o) {
  for (const Json& c : o.value("components", Json::array())) {
    const std::string type = c.value("type", "");
    if (type == "Button" || type == "Slider") return true;
  }
  for (const Json& child : o.value("children", Json::array()))
    if (holdsControl(child)) return true;
  return false;
}

// Takes string values under "ref" at any depth, so references inside lists and nested settings are
// found as well.
void collectRefs(const Json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (j.contains("ref") && j["ref"].is_string()) out.insert(j["ref"].get<std::string>());
    for (const auto& [key, value] : j.items()) collectRefs(value, out);
  } else if (j.is_array()) {
    for (const Json& v : j) collectRefs(v, out);
  }
}

// Ids some component of the scene points at.
std::set<std::string> referenced(const Json& objects) {
  std::set<std::string> out;
  std::function<void(const Json&)> walk = [&](const Json& o) {
    for (const Json& c : o.value("components", Json::array())) collectRefs(c, out);
    for (const Json& child : o.value("children", Json::array())) walk(child);
  };
  for (const Json& o : objects) walk(o);
  return out;
}

// A UiAnimation on `holder` revealing the objects `ids` (those that exist), in order. A reveal
// hides its objects first, so it takes only what nothing else switches and no control: a
// button under it could not be clicked until it shows, and a screen's own switching (stars,
// outcome captions) would be undone.
void reveal(Json& objects, const std::string& holder, const std::vector<std::string>& ids) {
  // Without the holder nothing is added and the ids are not checked either.
  Json* h = findObject(objects, holder);
  if (!h) return;
  // Gathered before the new component is attached, so the reveal's own list does not count as
  // somebody else switching these objects.
  const std::set<std::string> pointedAt = referenced(objects);
  std::vector<std::string> present;
  for (const std::string& id : ids) {
    const Json* o = findObject(objects, id);
    if (!o) continue;
    if (holdsControl(*o)) throw ContentError("reveal: \"" + id + "\" holds a button or slider");
    if (pointedAt.count(id)) throw ContentError("reveal: \"" + id + "\" is switched by another component");
    present.push_back(id);
  }
  // The component is added even when none of the ids exist; its list is then empty.
  Json anim = component("UiAnimation");
  anim["uiObjects"] = refs(present);
  (*h)["components"].push_back(std::move(anim));
}

Json mesh(const std::string& shape, double r, double g, double b) {
  Json m = component("MeshRenderer");
  m["mesh"] = shape;
  m["color"] = rgba(r, g, b);
  return m;
}

Obj part(const std::string& id, const std::string& name, const std::string& shape, glm::dvec3 at, glm::dvec3 size,
         std::array<double, 3> c, glm::dvec3 rot = glm::dvec3(0.0)) {
  Obj o(id, name);
  o.pos(at).scale(size).add(mesh(shape, c[0], c[1], c[2]));
  if (rot != glm::dvec3(0.0)) o.rot(rot);
  return o;
}

// Three striped marquees and a bunting line between two masts.
Obj fair(const std::string& id) {
  Obj f(id, "Fair");
  const std::array<double, 3> stripes[] = {{0.85, 0.15, 0.15}, {0.15, 0.35, 0.80}, {0.95, 0.70, 0.10}};
  for (int i = 0; i < 3; ++i) {
    const std::string t = id + "_tent" + std::to_string(i);
    // The tents stand at z -9, 0 and 9; being 5 deep, they leave gaps of 4 between their walls.
    const double z = -9.0 + 9.0 * i;
    f.child(part(t + "_walls", "Marquee", "box", {0, 1.3, z}, {5, 2.6, 5}, {0.96, 0.95, 0.92}));
    // A square beam turned 45 degrees makes the gable: its diagonal is 3.7 * 1.414 = 5.2, just
    // wider than the 5 of the walls, and its ridge is near 3.0 + 2.6 = 5.6. Most of the lower half
    // is hidden inside the walls.
    f.child(part(t + "_roof", "MarqueeRoof", "box", {0, 3.0, z}, {3.7, 3.7, 5.2}, stripes[i], {0, 0, 45}));
  }
  for (int i = 0; i < 2; ++i)
    f.child(part(id + "_mast" + std::to_string(i), "Mast", "cylinder", {-4, 3, -14.0 + 28.0 * i}, {0.2, 6, 0.2},
                 {0.35, 0.30, 0.25}));
  // Nine flags from z -12 to 12, inside the masts at -14 and 14, with the colours repeating after
  // three.
  for (int i = 0; i < 9; ++i)
    f.child(part(id + "_flag" + std::to_string(i), "Flag", "box", {-4, 5.6, -12.0 + 3.0 * i}, {0.05, 0.7, 0.9},
                 stripes[i % 3], {0, 0, 0}));
  return f;
}

}  // namespace

void addSceneTouches(const std::string& sceneName, Json& scene) {
  Json& objects = scene["objects"];
  if (sceneName == "LevelEnd") {
    Obj adverts("adverts", "Adverts");
    adverts.add(component("AdsShow"));
    // Pushed before the button is looked up, because growing the array could move the objects that
    // findObject points to.
    objects.push_back(adverts.json());
    // The advert goes to the front of the click list, ahead of what the button already does.
    // Without a "home" object or a Button on it, no binding is made.
    if (Json* home = findObject(objects, "home"))
      if (Json* button = findComponent(*home, "Button"))
        (*button)["onClick"].insert((*button)["onClick"].begin(), binding("adverts", "AdsShow", "ShowAd"));
  }
  // What comes in turn on each menu screen; the controls are there from the first frame.
  if (sceneName == "Home") reveal(objects, "canvas", {"title", "tagline", "coins"});
  if (sceneName == "ModeSelection") reveal(objects, "canvas", {"title", "mode0_about", "mode1_about"});
  if (sceneName == "TrainSelection") reveal(objects, "canvas", {"title", "coins"});
  if (sceneName == "LevelSelection") reveal(objects, "canvas", {"title"});
  if (sceneName == "LevelEnd") reveal(objects, "canvas", {"starslot0", "starslot1", "starslot2", "coins"});
  Obj shots("screenshots", "Screenshots");
  shots.add(component("TakeScreenshot"));
  objects.push_back(shots.json());
}

void addGamePlayTouches(Json& scene, const Content& c, const std::filesystem::path& contentDir) {
  const std::filesystem::path file = contentDir / "touches.json";
  const ContentFile r{"touches.json"};
  const Json doc = r.load(contentDir.string());
  if (!doc.is_object()) r.fail("", "not a JSON object");
  r.only(doc, "", {"skies", "propAhead", "propSide", "propLevels"});
  const Json& skies = r.list(doc, "skies", "");
  if (skies.empty()) r.fail("skies", "needs at least one sky");
  for (std::size_t i = 0; i < skies.size(); ++i)
    if (!skies[i].is_string() || skies[i].get<std::string>().empty()) r.fail(at("skies", i), "each sky is a name");
  const double ahead = r.number(doc, "propAhead", "", 70.0);
  const double side = r.number(doc, "propSide", "", 16.0);
  // Written as a negated range, so a NaN would be refused as well.
  if (!(ahead >= 0 && ahead <= 10000)) r.fail("propAhead", "must lie between 0 and 10000");
  if (!(side >= -1000 && side <= 1000)) r.fail("propSide", "must lie between -1000 and 1000");
  // The levels the fair shows in: enableComponent's list.
  std::vector<int> propLevels;
  const Json& levels = r.list(doc, "propLevels", "");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Json& l = levels[i];
    // The type is tested before the value is read, and the range is checked as long long, so a
    // huge number is refused before it is narrowed to int.
    if (!l.is_number_integer() || l.get<long long>() < 1 || l.get<long long>() > c.levels.levelCount())
      r.fail(at("propLevels", i), "must be a level number, 1 to " + std::to_string(c.levels.levelCount()));
    const int level = l.get<int>();
    // A repeated level would build two objects with the same "levelprops" id.
    if (std::find(propLevels.begin(), propLevels.end(), level) != propLevels.end())
      r.fail(at("propLevels", i), "level " + std::to_string(level) + " is listed twice");
    propLevels.push_back(level);
  }

  Json terrian = component("Terrian");
  terrian["skybox"] = skies;
  Obj sky("sky", "Sky");
  sky.add(std::move(terrian));
  Json& objects = scene["objects"];
  objects.push_back(sky.json());

  // Each holder gets the whole list, not just its own level: with levels 3 and 5, both fairs carry
  // [3, 5].
  Json shows = Json::array();
  for (int level : propLevels) shows.push_back(level);
  for (int level : propLevels) {
    // The layout is dereferenced without a test, which relies on the level range check above.
    const LayoutSpec& l = c.layouts.at(static_cast<std::size_t>(*c.levels.layoutOfLevel(level)));
    const PathSpec* path = nullptr;
    for (const PathSpec& p : c.track.paths)
      if (p.name == l.path) path = &p;
    if (!path) throw ContentError("touches.json: level " + std::to_string(level) + ": no path " + l.path);
    const Track t = Track::build(*path, c.track.nodeSpacing);
    // Track::at wraps, so a distance past the end of the loop carries on from node 0.
    const TrackPoint at = t.at(t.nodeDistance(l.startNode) + ahead);
    const std::string id = "levelprops" + std::to_string(level);
    Obj holder(id, "LevelProps" + std::to_string(level));
    Json show = component("enableComponent");
    show["levels"] = shows;
    placeBeside(holder, at, side).add(std::move(show));
    Obj group(id + "_group", "Group");
    group.child(Obj(id + "_anchor", "Anchor")).child(fair(id + "_fair"));
    holder.child(std::move(group));
    objects.push_back(holder.json());
  }
}

}  // namespace levelgen
