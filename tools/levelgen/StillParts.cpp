#include "StillParts.h"

#include <regex>
#include <set>
#include <string>

namespace levelgen {
namespace {

// Every id the scene refers to: object and component references, and the targets of bindings.
void collectReferred(const Json& v, std::set<std::string>& out) {
  if (v.is_object()) {
    for (const char* key : {"ref", "target"})
      if (auto it = v.find(key); it != v.end() && it->is_string()) out.insert(it->get<std::string>());
    for (const Json& x : v) collectReferred(x, out);
  } else if (v.is_array()) {
    for (const Json& x : v) collectReferred(x, out);
  }
}

bool solidMesh(const std::string& m) {
  static const std::set<std::string> kSolid{"box",     "cube", "cylinder", "sphere", "crown", "cone",
                                            "roof",    "hip",  "slab",     "carbody", "carroof"};
  return kSolid.count(m) > 0;
}

// The components a parent may carry and still have its children folded: none of them looks
// at the children.
bool passiveParent(const Json& o) {
  for (const Json& c : o.value("components", Json::array())) {
    const std::string type = c.value("type", "");
    if (type != "MeshRenderer" && type != "MeshGroup" && type != "BoxCollider") return false;
  }
  return true;
}

bool foldable(const Json& c, const std::set<std::string>& referred) {
  if (c.contains("children") && !c["children"].empty()) return false;
  if (c.contains("tag") || c.value("active", true) == false) return false;
  if (referred.count(c.value("id", ""))) return false;
  const Json comps = c.value("components", Json::array());
  if (comps.size() != 1) return false;
  const Json& mr = comps[0];
  if (mr.value("type", "") != "MeshRenderer" || mr.value("enabled", true) == false) return false;
  if (!mr.value("texture", std::string()).empty()) return false;
  if (!solidMesh(mr.value("mesh", std::string("box")))) return false;
  const Json color = mr.value("color", Json::array({1.0, 1.0, 1.0, 1.0}));
  return color.is_array() && color.size() == 4 && color[3].get<double>() >= 0.999;
}

// The scenery this pass folds: buildings and stations (their deck, canopy and props). Trees and
// the waiting people keep their parts: each differs in size or colours, so folded they would be
// a draw each, where their parts drawn instanced are a handful of draws for all of them.
// Anything else keeps its objects, whoever builds it and whatever looks for them.
bool foldedKind(const Json& o) {
  static const std::regex kKinds("building[0-9]+|st[0-9]+_[0-9]+_station");
  return std::regex_match(o.value("id", std::string()), kKinds);
}

bool keptKind(const Json& o) {
  static const std::regex kKept(".*_crowd[0-9]+");
  return std::regex_match(o.value("id", std::string()), kKept);
}

void fold(Json& o, const std::set<std::string>& referred, bool inside) {
  if (!o.contains("children") || keptKind(o)) return;
  inside = inside || foldedKind(o);
  for (Json& k : o["children"]) fold(k, referred, inside);
  if (!inside || !passiveParent(o)) return;
  int n = 0;
  for (const Json& k : o["children"]) n += foldable(k, referred) ? 1 : 0;
  if (n < 2) return;
  // Keys are added before any reference into the object is held: a new key moves the rest.
  if (!o.contains("components")) o["components"] = Json::array();
  Json& comps = o["components"];
  std::size_t at = comps.size();
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (comps[i].value("type", "") == "MeshGroup") at = i;
  if (at == comps.size()) {
    Json g = component("MeshGroup");
    g["meshes"] = Json::array();
    g["placements"] = Json::array();
    comps.push_back(std::move(g));
  }
  Json& group = comps[at];
  Json& kids = o["children"];
  Json kept = Json::array();
  for (Json& k : kids) {
    if (!foldable(k, referred)) {
      kept.push_back(std::move(k));
      continue;
    }
    const Json& mr = k["components"][0];
    group["meshes"].push_back(mr.value("mesh", std::string("box")));
    Json& p = group["placements"];
    for (const char* key : {"position", "rotation", "scale"}) {
      const Json v = k.value(key, key == std::string("scale") ? Json::array({1.0, 1.0, 1.0}) : Json::array({0.0, 0.0, 0.0}));
      for (const Json& x : v) p.push_back(x);
    }
    for (const Json& x : mr.value("color", Json::array({1.0, 1.0, 1.0, 1.0}))) p.push_back(x);
  }
  kids = std::move(kept);
  if (kids.empty()) o.erase("children");
}

}  // namespace

void foldStillParts(Json& scene) {
  std::set<std::string> referred;
  collectReferred(scene, referred);
  for (Json& o : scene["objects"]) fold(o, referred, false);
}

}  // namespace levelgen
