/*
 * Parses the scene text, walks its object tree depth first and adds a fault for each AdCacheTimer
 * holder whose tag differs from the build's. The fault list and the timer count are shared by
 * reference through the recursion, so the count is complete once the outermost walk returns.
 */
#include "AdvertTag.h"

#include <nlohmann/json.hpp>

namespace scenecheck {
namespace {

using json = nlohmann::ordered_json;

bool holdsTimer(const json& o) {
  auto cs = o.find("components");
  if (cs == o.end() || !cs->is_array()) return false;
  for (const json& c : *cs)
    if (c.is_object() && c.value("type", "") == "AdCacheTimer") return true;
  return false;
}

// Object paths as the loader names them; a malformed scene was reported by the loader.
void walk(const json& objects, const std::string& parent, const std::string& tag, const std::string& file,
          std::vector<engine::SceneFault>& out, int& timers, int depth) {
  if (!objects.is_array() || depth > engine::kMaxSceneDepth) return;
  for (const json& o : objects) {
    if (!o.is_object()) continue;
    auto n = o.find("name");
    // A child "Ads" of a top-level "Root" gets "/Root/Ads"; a missing or non-string name gives
    // "/Root/?".
    const std::string path = parent + "/" + (n != o.end() && n->is_string() ? n->get<std::string>() : "?");
    if (holdsTimer(o)) {
      ++timers;
      auto t = o.find("tag");
      // A missing or non-string tag is compared as "Untagged".
      const std::string got = t != o.end() && t->is_string() ? t->get<std::string>() : "Untagged";
      if (got != tag)
        out.push_back({false, file, path, "tag",
                       "is \"" + got + "\", but the build setting advertManagerTag is \"" + tag + "\""});
    }
    if (auto ch = o.find("children"); ch != o.end()) walk(*ch, path, tag, file, out, timers, depth + 1);
  }
}

}  // namespace

std::vector<engine::SceneFault> checkAdvertTag(const std::string& text, const std::string& file,
                                               const engine::BuildSettings& build, bool first) {
  std::vector<engine::SceneFault> out;
  if (build.advertManagerTag.empty()) return out;
  // With exceptions off, malformed text yields a discarded value, which the object test below
  // turns into an empty result.
  const json doc = json::parse(text, nullptr, false);
  if (!doc.is_object()) return out;
  int timers = 0;
  if (auto objects = doc.find("objects"); objects != doc.end()) walk(*objects, "", build.advertManagerTag, file, out, timers, 1);
  // Wrongly tagged timers were counted too, so they don't also raise this fault.
  if (first && timers == 0)
    out.push_back({false, file, "", "", "the first scene of the build holds no AdCacheTimer"});
  return out;
}

}  // namespace scenecheck
