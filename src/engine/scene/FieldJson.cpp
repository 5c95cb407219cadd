/*
 * Turns the value held by a registered field into JSON by visiting the variant and choosing a form
 * for the type it holds. Objects and components become reference objects, vectors become arrays,
 * and lists go through the same helpers one entry at a time. componentToJson builds on this: it
 * asks the registry for the component's type and reads each field through that field's getter.
 * Nothing is kept between calls.
 */
#include "engine/scene/FieldJson.h"

#include <charconv>
#include <cstdlib>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The shortest decimal that reads back as the same float, so 0.1f is not 0.10000000149.
json floatJson(float f) {
  char buf[32];
  // to_chars writes no terminator, so one byte is held back for the one strtod needs.
  auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
  if (r.ec != std::errc()) return static_cast<double>(f);
  *r.ptr = '\0';
  // Reading the short text back as a double gives the double nearest to 0.1 for 0.1f, which the
  // JSON library then prints as 0.1.
  return std::strtod(buf, nullptr);
}

json objectRef(const GameObject* o) {
  if (!o) return nullptr;
  return json{{"ref", referenceId(*o)}, {"path", o->path()}};
}

json componentRef(const Component* c) {
  if (!c) return nullptr;
  return json{{"ref", referenceId(c->gameObject())}, {"component", c->typeName()}, {"path", c->gameObject().path()}};
}

template <class V> json vecJson(const V& v) {
  json out = json::array();
  for (int i = 0; i < V::length(); ++i) out.push_back(floatJson(v[i]));
  return out;
}

json bindingJson(const Binding& b) {
  // The target is a bare id here, not a {"ref": id} object; the scene loader accepts both forms.
  json out{{"target", b.target ? json(referenceId(*b.target)) : json(nullptr)},
           {"component", b.component},
           {"method", b.method}};
  if (b.target) out["path"] = b.target->path();
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        // No stored argument leaves "arg" out altogether. A null object pointer is a different
        // case: it writes "arg": null, which the loader reads back as an explicit null object.
        if constexpr (std::is_same_v<A, std::monostate>) return;
        else if constexpr (std::is_same_v<A, GameObject*>) out["arg"] = objectRef(a);
        else if constexpr (std::is_same_v<A, float>) out["arg"] = floatJson(a);
        else out["arg"] = a;
      },
      b.arg);
  return out;
}

}  // namespace

std::string referenceId(const GameObject& o) {
  // An object with instance id 42 and no file id is written as "#42".
  return o.fileId().empty() ? "#" + std::to_string(o.instanceId()) : o.fileId();
}

json fieldToJson(const FieldValue& value) {
  return std::visit(
      [](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<V, float>) return floatJson(v);
        else if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4>)
          return vecJson(v);
        else if constexpr (std::is_same_v<V, GameObject*>) return objectRef(v);
        else if constexpr (std::is_same_v<V, Component*>) return componentRef(v);
        else if constexpr (std::is_same_v<V, std::vector<GameObject*>>) {
          json out = json::array();
          for (const GameObject* o : v) out.push_back(objectRef(o));
          return out;
        } else if constexpr (std::is_same_v<V, std::vector<Component*>>) {
          json out = json::array();
          for (const Component* c : v) out.push_back(componentRef(c));
          return out;
        } else if constexpr (std::is_same_v<V, std::vector<float>>) {
          json out = json::array();
          for (float f : v) out.push_back(floatJson(f));
          return out;
        } else if constexpr (std::is_same_v<V, std::vector<Binding>>) {
          json out = json::array();
          for (const Binding& b : v) out.push_back(bindingJson(b));
          return out;
        } else if constexpr (std::is_same_v<V, std::vector<AnimClip>>) {
          json out = json::array();
          for (const AnimClip& c : v) out.push_back(json{{"name", c.name}, {"length", floatJson(c.length)}});
          return out;
        } else {
          // A type added to the variant also lands here unless it gets a branch above, and
          // compiles only if the JSON library can convert it.
          return v;  // int, bool, string, list of strings
        }
      },
      value);
}

json componentToJson(const Component& c) {
  json out{{"type", c.typeName()}, {"enabled", c.enabled()}};
  // A component whose type is not registered still yields its type name and enabled flag, just no
  // fields.
  if (const TypeInfo* t = Registry::global().typeOf(c))
    for (const FieldInfo& f : t->fields) out[f.name] = fieldToJson(f.get(c));
  return out;
}

}  // namespace engine
