/*
 * Runs the scene loader over a scene's text for its faults, then parses the text again and walks
 * the raw JSON for null entries in reference lists. The second walk is needed because the loader
 * accepts a null as a valid empty reference and says nothing about it. Its findings are appended
 * after the loader's, in the same SceneFault form, and are not fatal.
 */
#include "engine/scene/SceneCheck.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/Registry.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

bool isListOfReferences(const TypeInfo* type, const std::string& field) {
  // An unknown component type or field counts as no list; the loader has reported it already.
  const FieldInfo* f = type ? type->field(field) : nullptr;
  return f && (f->kind == FieldKind::ObjectList || f->kind == FieldKind::ComponentList);
}

// Walks the objects the way the loader names them; anything malformed was reported by it.
void findEmptySlots(const json& objects, const std::string& parentPath, const std::string& file,
                    std::vector<SceneFault>& out, int depth) {
  // The depth counts from 1 as in the loader and stops at the same limit, which also bounds the
  // recursion.
  if (!objects.is_array() || depth > kMaxSceneDepth) return;
  for (const json& o : objects) {
    if (!o.is_object()) continue;
    auto n = o.find("name");
    const std::string path = parentPath + "/" + (n != o.end() && n->is_string() ? n->get<std::string>() : "?");
    if (auto cs = o.find("components"); cs != o.end() && cs->is_array()) {
      for (std::size_t i = 0; i < cs->size(); ++i) {
        const json& c = (*cs)[i];
        // For an entry that is not an object, end() only gives the iterator a value; the next line
        // tests is_object() again before relying on it.
        auto t = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || t == c.end() || !t->is_string()) continue;
        const TypeInfo* type = Registry::global().find(t->get<std::string>());
        for (auto it = c.begin(); it != c.end(); ++it) {
          if (!it->is_array() || !isListOfReferences(type, it.key())) continue;
          for (std::size_t k = 0; k < it->size(); ++k) {
            if (!(*it)[k].is_null()) continue;
            // A null first entry of "views" on the second component gives the field
            // "components[1].views[0]".
            out.push_back(SceneFault{false, file, path,
                                     "components[" + std::to_string(i) + "]." + it.key() + "[" + std::to_string(k) + "]",
                                     "empty slot"});
          }
        }
      }
    }
    if (auto ch = o.find("children"); ch != o.end()) findEmptySlots(*ch, path, file, out, depth + 1);
  }
}

}  // namespace

std::vector<SceneFault> checkSceneJson(std::string_view text, const std::string& file) {
  // A file "scenes/Menu.json" is loaded under the scene name "Menu".
  const std::string name = std::filesystem::path(file).stem().string();
  SceneLoadResult r = loadSceneJson(text, file, name, false);
  std::vector<SceneFault> out = std::move(r.faults);
  // This parse does not throw: bad text gives a discarded value, which fails the object test, and
  // the loader's syntax fault stands alone.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_object()) {
    if (auto objects = doc.find("objects"); objects != doc.end()) findEmptySlots(*objects, "", file, out, 1);
  }
  return out;
}

std::vector<SceneFault> checkSceneFile(const std::string& path) {
  std::string text;
  if (!readSceneText(path, text)) return {SceneFault{true, path, "", "", "cannot read the file"}};
  return checkSceneJson(text, path);
}

}  // namespace engine
