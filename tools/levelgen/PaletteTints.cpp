/*
 * Appends a PaletteTint to the objects of a generated scene whose id or name stands in a fixed
 * table. The walk edits the JSON in place, parent before children. It does not look for an
 * existing tint, so run it once per scene.
 */
#include "PaletteTints.h"

#include <string_view>

namespace levelgen {

namespace {

// By object id, else by object name.
struct Rule {
  const char* id;
  const char* name;
  const char* role;
};
const Rule kRules[] = {
    {"ts_sig2d_green", nullptr, "go"},   {"ts_sig2d_yellow", nullptr, "warn"}, {"ts_sig2d_red", nullptr, "stop"},
    {nullptr, "GreenLamp", "go"},        {nullptr, "RedLamp", "stop"},         {"star0", nullptr, "star"},
    {"star1", nullptr, "star"},          {"star2", nullptr, "star"},
};

const char* roleOf(const Json& o) {
  const std::string id = o.value("id", ""), name = o.value("name", "");
  // A null field is skipped, so each rule tests just one key.
  for (const Rule& r : kRules)
    if ((r.id && id == r.id) || (r.name && name == r.name)) return r.role;
  return nullptr;
}

void walk(Json& objects) {
  for (Json& o : objects) {
    if (const char* role = roleOf(o)) {
      Json tint = component("PaletteTint");
      tint["role"] = role;
      checkComponent(tint, o.value("id", ""));
      // Indexing creates the components entry if the object has none.
      o["components"].push_back(std::move(tint));
    }
    if (o.contains("children")) walk(o["children"]);
  }
}

}  // namespace

void addPaletteTints(Json& scene) { walk(scene["objects"]); }

}  // namespace levelgen
