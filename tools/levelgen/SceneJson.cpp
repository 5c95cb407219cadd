/*
 * Turns scene descriptions into JSON text in two stages. Small helpers make rounded vectors,
 * references, bindings and components as ordered JSON values, and Obj gathers them into a tree,
 * checking each component against the engine's registry as it is added or changed. Obj::json then
 * flattens the tree recursively, and sceneText writes the result with a layout of its own. The
 * registry has to be filled before the first component is added, or the lookup of its type fails
 * and throws.
 */
#include "SceneJson.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Registry.h"

namespace levelgen {

// Rounding -0.0004 gives -0.0, which would be written with its sign; the comparison treats both
// zeros as equal and returns the plain one.
double tidy(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;
}

Json vec(const glm::dvec2& v) { return Json::array({tidy(v.x), tidy(v.y)}); }
Json vec(const glm::dvec3& v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
Json rgba(const std::array<double, 4>& c) { return Json::array({tidy(c[0]), tidy(c[1]), tidy(c[2]), tidy(c[3])}); }
Json rgba(double r, double g, double b, double a) { return rgba(std::array<double, 4>{r, g, b, a}); }

Json ref(const std::string& id) { return Json{{"ref", id}}; }
Json ref(const std::string& id, const std::string& component) { return Json{{"ref", id}, {"component", component}}; }

// An empty id becomes null instead of being dropped, so the later entries keep their positions in
// the list.
Json refs(const std::vector<std::string>& ids) {
  Json out = Json::array();
  for (const auto& id : ids) out.push_back(id.empty() ? Json(nullptr) : ref(id));
  return out;
}

Json refs(const std::vector<std::string>& ids, const std::string& comp) {
  Json out = Json::array();
  for (const auto& id : ids) out.push_back(id.empty() ? Json(nullptr) : ref(id, comp));
  return out;
}

Json binding(const std::string& target, const std::string& comp, const std::string& method) {
  return Json{{"target", target}, {"component", comp}, {"method", method}};
}

Json binding(const std::string& target, const std::string& comp, const std::string& method, Json arg) {
  Json b = binding(target, comp, method);
  b["arg"] = std::move(arg);
  return b;
}

// Both keys are set first, so in the ordered JSON they precede the fields a caller assigns
// afterwards.
Json component(const std::string& type) { return Json{{"type", type}, {"enabled", true}}; }

namespace {

// Appends `v` to `out`, the caller having already written any padding before it. Only a value that
// itself has "children" or "objects" is spread over lines; the recursion ends at the compact ones.
void writeScene(const Json& v, int indent, std::string& out) {
  const bool spread = v.is_object() && (v.contains("children") || v.contains("objects"));
  if (!spread) {
    out += v.dump();
    return;
  }
  // Members sit one space deeper than their braces, and array elements one deeper again. At indent
  // 0 that is 1 for a key and 2 for a child, which is why the recursive call passes indent + 2:
  // the child's closing brace then lines up with its opening one.
  const std::string pad(std::size_t(indent + 1), ' ');
  out += "{\n";
  bool first = true;
  // An object's children (and the scene's objects) come last: the game builds each object from
  // what precedes them while it reads on.
  for (const bool nested : {false, true}) {
    // Each pass skips the other's keys, so every member is written once and keeps its insertion
    // order within its pass.
    for (auto it = v.begin(); it != v.end(); ++it) {
      if ((it.key() == "children" || it.key() == "objects") != nested) continue;
      if (!first) out += ",\n";
      first = false;
      out += pad + Json(it.key()).dump() + ": ";
      if (nested && it->is_array() && !it->empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < it->size(); ++i) {
          out += pad + " ";
          writeScene((*it)[i], indent + 2, out);
          out += i + 1 < it->size() ? ",\n" : "\n";
        }
        out += pad + "]";
      } else {
        out += it->dump();
      }
    }
  }
  out += "\n" + std::string(std::size_t(indent), ' ') + "}";
}

}  // namespace

std::string sceneText(const Json& scene) {
  std::string out;
  writeScene(scene, 0, out);
  return out + "\n";
}

namespace {

// Null counts as a reference to nothing, which is what refs() writes for an empty id. Only the
// shape is tested here, not whether the id exists.
bool isRef(const Json& v) { return v.is_null() || (v.is_object() && v.contains("ref")); }

bool numbers(const Json& v, std::size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (const Json& x : v)
    if (!x.is_number()) return false;
  return true;
}

template <class P> bool all(const Json& v, P p) {
  if (!v.is_array()) return false;
  for (const Json& x : v)
    if (!p(x)) return false;
  return true;
}

bool fits(engine::FieldKind k, const Json& v) {
  using engine::FieldKind;
  switch (k) {
    case FieldKind::Int:
      // A whole number held as a double passes too: 3.0 fits an Int field, 3.5 does not.
      return v.is_number_integer() || (v.is_number() && std::nearbyint(v.get<double>()) == v.get<double>());
    case FieldKind::Float: return v.is_number();
    case FieldKind::Bool: return v.is_boolean();
    case FieldKind::String: return v.is_string();
    case FieldKind::Vec2: return numbers(v, 2);
    case FieldKind::Vec3: return numbers(v, 3);
    case FieldKind::Vec4: return numbers(v, 4);
    case FieldKind::Object:
    case FieldKind::ComponentRef: return isRef(v);
    case FieldKind::ObjectList:
    case FieldKind::ComponentList: return all(v, isRef);
    case FieldKind::FloatList: return all(v, [](const Json& x) { return x.is_number(); });
    case FieldKind::StringList: return all(v, [](const Json& x) { return x.is_string(); });
    case FieldKind::Bindings:
    case FieldKind::Clips: return all(v, [](const Json& x) { return x.is_object(); });
  }
  return false;
}

}  // namespace

void checkComponent(const Json& c, const std::string& object) {
  // Throws on every call, so the code after a failed test can rely on what was tested, such as `t`
  // not being null.
  const auto fail = [&](const std::string& what) {
    throw std::runtime_error("object '" + object + "': " + what);
  };
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) fail("a component without a type name");
  const std::string type = c["type"].get<std::string>();
  const engine::TypeInfo* t = engine::Registry::global().find(type);
  if (!t) fail("unknown component type '" + type + "'");
  for (auto it = c.begin(); it != c.end(); ++it) {
    if (it.key() == "type") continue;
    if (it.key() == "enabled") {
      if (!it->is_boolean()) fail(type + ".enabled: not a bool");
      continue;
    }
    const engine::FieldInfo* f = t->field(it.key());
    if (!f) fail(type + " has no field '" + it.key() + "'");
    if (!fits(f->kind, *it)) fail(type + "." + it.key() + ": expected " + engine::fieldKindName(f->kind) + ", got " + it->dump());
  }
}

Obj::Obj(std::string id, std::string name) : id_(std::move(id)) {
  head_["id"] = id_;
  head_["name"] = std::move(name);
}

Obj& Obj::tag(const std::string& t) {
  head_["tag"] = t;
  return *this;
}
Obj& Obj::active(bool a) {
  head_["active"] = a;
  return *this;
}
Obj& Obj::pos(const glm::dvec3& p) {
  head_["position"] = vec(p);
  return *this;
}
// Brings each angle into one turn before rounding. fmod keeps the sign of its input, so -30 stays
// -30 and needs the added 360 to become 330, while 725 becomes 5.
Obj& Obj::rot(const glm::dvec3& e) {
  const auto wrap = [](double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
  };
  head_["rotation"] = vec(glm::dvec3(wrap(e.x), wrap(e.y), wrap(e.z)));
  return *this;
}
Obj& Obj::scale(const glm::dvec3& s) {
  head_["scale"] = vec(s);
  return *this;
}
Obj& Obj::add(Json c) {
  // Checked before it is stored, so a rejected component never joins the object. An object with an
  // empty id is named in the error by its name instead.
  checkComponent(c, id_.empty() ? head_["name"].get<std::string>() : id_);
  components_.push_back(std::move(c));
  return *this;
}
Obj& Obj::set(const std::string& type, const std::string& field, Json value) {
  // Only the first component of the type is changed, even if the object holds several.
  for (Json& c : components_) {
    if (c.value("type", "") != type) continue;
    c[field] = std::move(value);
    checkComponent(c, id_);
    return *this;
  }
  throw std::runtime_error(id_ + ": no " + type + " to set " + field + " on");
}
Obj& Obj::child(Obj c) {
  children_.push_back(std::move(c));
  return *this;
}

// Empty lists are left out altogether. That matters to writeScene, which spreads an object when
// the "children" key is present, so a leaf stays on one line.
Json Obj::json() const {
  Json j = head_;
  if (!components_.empty()) j["components"] = components_;
  if (!children_.empty()) {
    Json kids = Json::array();
    for (const Obj& c : children_) kids.push_back(c.json());
    j["children"] = std::move(kids);
  }
  return j;
}

}  // namespace levelgen
