/*
 * Holds the record of each registered component type and finds it by name, by C++ type or from a
 * live component. types_ owns the records while the two maps only point at them; each record has
 * its own allocation, so those pointers survive growth of the list. Registry::add inserts a record
 * first and fills in its fields and methods afterwards through a TypeBuilder.
 */
#include "engine/core/Registry.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// With no default case, compilers can warn when a new kind lacks a name here.
const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Vec4: return "vec4";
    case FieldKind::Object: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::ObjectList: return "list of object references";
    case FieldKind::ComponentList: return "list of component references";
    case FieldKind::FloatList: return "list of floats";
    case FieldKind::StringList: return "list of strings";
    case FieldKind::Bindings: return "list of bindings";
    case FieldKind::Clips: return "list of clips";
  }
  return "?";
}

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
    case ArgKind::ComponentRef: return "component";
  }
  return "?";
}

// The first match wins if a name was declared twice. The pointer leads into the vector, so adding
// fields can invalidate it.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

Registry& Registry::global() {
  static Registry r;
  return r;
}

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> t) {
  TypeInfo* raw = t.get();
  types_.push_back(std::move(t));
  byType_[raw->type] = raw;
  // A second type under the same name takes over the name lookup; the earlier one is still found
  // by type.
  byName_[raw->name] = raw;
  return *raw;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Looks up the exact runtime type, so an unregistered subclass gives nullptr even if its base is
// registered.
const TypeInfo* Registry::typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

namespace detail {
Component* componentOn(GameObject* o, std::type_index type) {
  if (!o) return nullptr;
  const TypeInfo* t = Registry::global().find(type);
  for (const auto& c : o->components()) {
    if (c->isDestroyed()) continue;
    // A registered type also accepts derived components; an unregistered one has no isInstance to
    // ask, so only an exact match counts.
    if (t ? t->isInstance(*c) : std::type_index(typeid(*c)) == type) return c.get();
  }
  return nullptr;
}
}  // namespace detail

}  // namespace engine
