// TEMPORARY: a minimal scene-file loader and field writer so the runner can be tested before
// the real loader lands in src/engine/scene/. Delete this file (and its commit) then.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

using nlohmann::json;

// A missing key arrives here as a null value and so takes the fallback, as does an array that does
// not hold exactly three entries. An entry that is not a number throws, and loadSceneJson turns
// that into a fault.
Vec3 vec3Of(const json& j, Vec3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// One field value waiting to be written. `value` is a copy because object() walks temporary arrays
// that are gone by the time apply() runs; `c` points into the scene being built, so the scene must
// outlive the list.
struct Pending {
  Component* c;
  const FieldInfo* f;
  json value;
};

// Loads in two passes. object() and component() build the whole tree while filling `ids` and
// `refs`, then apply() writes the fields. The split lets a field refer to an object that stands
// further down in the file. `error` keeps the first problem met while building.
struct Loader {
  std::string file;
  std::map<std::string, GameObject*> ids;
  std::vector<Pending> refs;
  std::string error;

  // An id that no object carries gives null without setting `error`, so a dangling reference loads
  // as an empty one.
  GameObject* byRef(const json& j) {
    if (!j.is_object() || !j.contains("ref")) return nullptr;
    auto it = ids.find(j["ref"].get<std::string>());
    return it == ids.end() ? nullptr : it->second;
  }

  // Depth first: the object, its components, then its children with this object as their parent.
  // Transform values are local to that parent.
  void object(Scene& s, const json& o, GameObject* parent) {
    GameObject* g = s.createObject(o.value("name", "Object"), parent);
    if (o.contains("id")) {
      g->setFileId(o["id"].get<std::string>());
      ids[g->fileId()] = g;
    }
    g->setTag(o.value("tag", "Untagged"));
    g->setLocalPosition(vec3Of(o.value("position", json()), Vec3(0)));
    g->setLocalEulerAngles(vec3Of(o.value("rotation", json()), Vec3(0)));
    g->setLocalScale(vec3Of(o.value("scale", json()), Vec3(1)));
    if (!o.value("active", true)) g->setActive(false);
    for (const json& cj : o.value("components", json::array())) component(*g, cj);
    for (const json& ch : o.value("children", json::array())) object(s, ch, g);
  }

  void component(GameObject& g, const json& cj) {
    const std::string type = cj.value("type", "");
    const TypeInfo* t = Registry::global().find(type);
    if (!t || !t->create) {
      // Building goes on after an unknown type or field, but one recorded error is enough for
      // loadSceneJson to reject the scene.
      if (error.empty()) error = file + ": " + g.path() + ": unknown component type '" + type + "'";
      return;
    }
    Component* c = g.addComponent(t->create());
    if (!cj.value("enabled", true)) c->setEnabled(false);
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      // These two keys are handled above and are not reflected fields; looking them up would
      // report them as unknown.
      if (it.key() == "type" || it.key() == "enabled") continue;
      const FieldInfo* f = t->field(it.key());
      if (!f) {
        if (error.empty()) error = file + ": " + g.path() + ": unknown field '" + it.key() + "'";
        continue;
      }
      // Only queued here: the object that a reference names may not have been created yet.
      refs.push_back({c, f, *it});
    }
  }

  // Call it only after the last object() call, when `ids` is complete. The field's declared kind,
  // not the JSON type, chooses the conversion, and a value that cannot be converted throws.
  void apply(const Pending& p) {
    const json& v = p.value;
    switch (p.f->kind) {
      case FieldKind::Int: p.f->set(*p.c, v.get<int>()); break;
      case FieldKind::Float: p.f->set(*p.c, v.get<float>()); break;
      case FieldKind::Bool: p.f->set(*p.c, v.get<bool>()); break;
      case FieldKind::String: p.f->set(*p.c, v.get<std::string>()); break;
      case FieldKind::Vec2: p.f->set(*p.c, Vec2(v[0].get<float>(), v[1].get<float>())); break;
      case FieldKind::Vec3: p.f->set(*p.c, vec3Of(v, Vec3(0))); break;
      case FieldKind::Vec4:
        p.f->set(*p.c, Vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()));
        break;
      case FieldKind::Object: p.f->set(*p.c, byRef(v)); break;
      case FieldKind::Bindings: {
        std::vector<Binding> out;
        for (const json& b : v) {
          Binding x;
          // A binding gives its target as a bare id, so it is wrapped in the {"ref": id} form that
          // byRef expects.
          x.target = byRef(json{{"ref", b.value("target", "")}});
          x.component = b.value("component", "");
          x.method = b.value("method", "");
          if (b.contains("arg")) {
            const json& a = b["arg"];
            // The integer test has to come before the general number test, which is true for
            // integers as well: 3 stays an int and 3.5 becomes a float. An object is taken as a
            // reference.
            if (a.is_boolean()) x.arg = a.get<bool>();
            else if (a.is_number_integer()) x.arg = a.get<int>();
            else if (a.is_number()) x.arg = a.get<float>();
            else if (a.is_string()) x.arg = a.get<std::string>();
            else if (a.is_object()) x.arg = byRef(a);
          }
          out.push_back(std::move(x));
        }
        p.f->set(*p.c, std::move(out));
        break;
      }
      default: break;  // the stub leaves other kinds at their defaults
    }
  }
};

}  // namespace

std::string SceneFault::line() const { return file + ": " + path + ": " + field + ": " + message; }

// The first fatal fault decides the text; faults that are not fatal are passed over, and without a
// fatal one the result is empty.
std::string SceneLoadResult::error() const {
  for (const auto& f : faults)
    if (f.fatal) return f.line();
  return {};
}

// The result holds either a scene or one fatal fault, never both.
SceneLoadResult loadSceneJson(std::string_view text, const std::string& file, const std::string& sceneName,
                              bool) {
  SceneLoadResult r;
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is tested below. The conversions further on do throw, hence the try block.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects")) {
    r.faults.push_back({true, file, "", "", "not a scene file"});
    return r;
  }
  auto scene = std::make_unique<Scene>(sceneName, file);
  Loader l;
  l.file = file;
  try {
    for (const json& o : doc["objects"]) l.object(*scene, o, nullptr);
    // Runs after the whole tree exists, so forward references resolve.
    for (const Pending& p : l.refs) l.apply(p);
  } catch (const json::exception& e) {
    l.error = file + ": " + e.what();
  }
  if (!l.error.empty()) {
    r.faults.push_back({true, file, "", "", l.error});
    // Returning here destroys the half-filled scene together with the objects built so far.
    return r;
  }
  r.scene = std::move(scene);
  return r;
}

// The path also serves as the file name in fault lines.
SceneLoadResult loadSceneFile(const std::string& path, const std::string& sceneName, bool log) {
  std::ifstream in(path);
  if (!in) {
    SceneLoadResult r;
    r.faults.push_back({true, path, "", "", "cannot open"});
    return r;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return loadSceneJson(buf.str(), path, sceneName, log);
}

bool loadBuildSettings(const std::string& path, BuildSettings& out, std::string& error) {
  std::ifstream in(path);
  json doc = json::parse(in, nullptr, false);
  // A file that cannot be opened ends here too: parsing the failed stream yields a discarded
  // value. A document that is not an object contains no key and is refused the same way.
  if (doc.is_discarded() || !doc.contains("scenes")) {
    error = path + ": not a build file";
    return false;
  }
  out.scenes = doc["scenes"].get<std::vector<std::string>>();
  return true;
}

// When the build file cannot be read, `scenes` is left untouched. Each name in it becomes a path:
// "Menu" gives assetsDir/scenes/Menu.json.
bool installSceneFiles(SceneManager& scenes, const std::string& assetsDir, std::string& error,
                       BuildSettings* settings) {
  BuildSettings b;
  if (!loadBuildSettings(assetsDir + "/build.json", b, error)) return false;
  std::vector<BuildScene> build;
  for (const auto& n : b.scenes) build.push_back({n, assetsDir + "/scenes/" + n + ".json"});
  scenes.setBuild(std::move(build));
  // The loader captures nothing and takes the path from the BuildScene it is handed, so it stays
  // valid after this function returns. On failure it returns null with `err` set.
  scenes.setFileLoader([](const BuildScene& which, std::string& err) -> std::unique_ptr<Scene> {
    SceneLoadResult r = loadSceneFile(which.path, which.name);
    if (!r.scene) err = r.error();
    return std::move(r.scene);
  });
  if (settings) *settings = b;
  return true;
}

// An object reference is written with its id and its path, but byRef reads only "ref"; a null
// reference becomes JSON null. Kinds without a branch are written as "?", which cannot be read
// back.
json fieldToJson(const FieldValue& value) {
  return std::visit(
      [](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int> || std::is_same_v<V, bool> || std::is_same_v<V, std::string> ||
                      std::is_same_v<V, std::vector<std::string>>)
          return v;
        else if constexpr (std::is_same_v<V, float>) return static_cast<double>(v);
        else if constexpr (std::is_same_v<V, Vec3>) return json{v.x, v.y, v.z};
        else if constexpr (std::is_same_v<V, GameObject*>)
          return v ? json{{"ref", v->fileId()}, {"path", v->path()}} : json();
        else return json("?");
      },
      value);
}

// Uses the same "type" and "enabled" keys that Loader::component reads. A component whose type is
// not in the registry still gets these two, without fields.
json componentToJson(const Component& c) {
  json j;
  j["type"] = c.typeName();
  j["enabled"] = c.enabled();
  if (const TypeInfo* t = Registry::global().typeOf(c))
    for (const FieldInfo& f : t->fields) j[f.name] = fieldToJson(f.get(c));
  return j;
}

}  // namespace engine
