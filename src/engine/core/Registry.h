#pragma once
// The registry of component types: for each type its name, a factory, a copier, its fields
// (name, kind, accessors) and its callable methods (name, argument kind). The scene loader,
// button bindings, named messages, the headless script and instantiate all go through it.
//
// A component declares what it exposes in a static member, next to its class:
//
//   static void reflect(TypeBuilder<WayPath>& t) {
//     t.field("speed", &WayPath::speed)
//      .method("setCustomStartNode", &WayPath::setCustomStartNode);
//   }
//
// and src/app/ lists every type once: registry.add<WayPath>("WayPath").
// Plain templates: the field kind is deduced from the member's C++ type.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;
struct TypeInfo;

// One call bound in scene data: a button click or a slider change runs it.
struct Binding {
  GameObject* target = nullptr;
  std::string component;  // type name
  std::string method;
  std::variant<std::monostate, int, float, bool, std::string, GameObject*> arg;
};

// A named clip of an Animation component, `length` in [s].
struct AnimClip {
  std::string name;
  float length = 1.0f;
};

enum class FieldKind {
  Int, Float, Bool, String, Vec2, Vec3, Vec4,
  Object, ComponentRef, ObjectList, ComponentList,
  FloatList, StringList, Bindings, Clips,
};
const char* fieldKindName(FieldKind k);

using FieldValue = std::variant<std::monostate, int, float, bool, std::string, Vec2, Vec3, Vec4,
                                GameObject*, Component*, std::vector<GameObject*>,
                                std::vector<Component*>, std::vector<float>,
                                std::vector<std::string>, std::vector<Binding>, std::vector<AnimClip>>;

// Rules on a field's scene data. The loader logs a broken rule once (scene, object path,
// field) and goes on; scenecheck lists every one.
//   t.field("views", &Camera_Views::views, {.minCount = 4})
//   t.field("Slider_Refrence", &X::Slider_Refrence, {.required = true})
//   t.field("firstIndex", &X::firstIndex, {.min = 0, .max = 2})
struct FieldRules {
  bool required = false;      // a reference (or every entry of a reference list) must be set
  int minCount = 0;           // lists: at least this many entries
  std::optional<double> min = std::nullopt;  // numbers (and every entry of a float list): inclusive range
  std::optional<double> max = std::nullopt;
};

// The common rules in a form that names only what it sets (-Wextra warns about designated
// initializers that leave members out).
namespace rules {
inline FieldRules required() { FieldRules r; r.required = true; return r; }
inline FieldRules atLeast(int count, bool required = true) {
  FieldRules r;
  r.required = required;
  r.minCount = count;
  return r;
}
inline FieldRules range(std::optional<double> min, std::optional<double> max = std::nullopt) {
  FieldRules r;
  r.min = min;
  r.max = max;
  return r;
}
}  // namespace rules

// A type's own check of its data as a whole, beyond single fields: a component may declare
//   void check(const engine::FaultSink& fault) const;
// and call fault("field", "message") for each fault it finds.
using FaultSink = std::function<void(std::string_view field, std::string_view message)>;

struct FieldInfo {
  std::string name;
  FieldRules rules;
  FieldKind kind = FieldKind::Int;
  std::type_index refType = typeid(void);  // ComponentRef / ComponentList: the component's type
  std::function<FieldValue(const Component&)> get;
  std::function<void(Component&, FieldValue)> set;  // the value holds the alternative of `kind`
};

enum class ArgKind { None, Int, Float, Bool, String, Object, ComponentRef };
const char* argKindName(ArgKind k);
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::type_index refType = typeid(void);  // ArgKind::ComponentRef: the parameter's component type
  // Converts `arg` to the parameter type (int and float both ways; an object to its
  // component) and calls. Returns false, doing nothing, when the argument does not fit.
  std::function<bool(Component&, const MethodArg&)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::function<bool(const Component&)> isInstance;  // true for this type or one derived from it
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::function<void(const Component&, const FaultSink&)> check;  // empty when the type has none
  std::uint8_t hooks = 15;  // the HookBits (core/Component.h) of the per-frame hooks it overrides

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

namespace detail {
template <class M, class = void> struct FieldTraits;  // defined below for every supported type
template <class T> GameObject* objectOf(T* c);
Component* componentOn(GameObject* o, std::type_index type);  // first component that is of `type`
}  // namespace detail

template <class T> class TypeBuilder;

namespace detail {
// Which of start, fixedUpdate, update and lateUpdate T (or a base between it and Component)
// overrides: &T::update names Component's own only when nobody overrides it. A hook that is
// not accessible counts as overridden.
template <class T> constexpr std::uint8_t hooksOf() {
  using Hook = void (Component::*)();
  std::uint8_t bits = 0;
  if constexpr (!requires { &T::start; }) bits |= 1;
  else if constexpr (!std::is_same_v<decltype(&T::start), Hook>) bits |= 1;
  if constexpr (!requires { &T::fixedUpdate; }) bits |= 2;
  else if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Hook>) bits |= 2;
  if constexpr (!requires { &T::update; }) bits |= 4;
  else if constexpr (!std::is_same_v<decltype(&T::update), Hook>) bits |= 4;
  if constexpr (!requires { &T::lateUpdate; }) bits |= 8;
  else if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Hook>) bits |= 8;
  return bits;
}
}  // namespace detail

// The process-wide list of component types (a documented singleton: types are static facts).
class Registry {
 public:
  static Registry& global();

  template <class T> TypeInfo& add(const std::string& name);

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

  // The most derived registered type of a live component (nullptr when unregistered).
  const TypeInfo* typeOf(const Component& c) const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  TypeInfo& insert(std::unique_ptr<TypeInfo> t);
};

template <class T> class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A data member of T or of one of its bases.
  template <class M, class B>
  TypeBuilder& field(const char* name, M B::*member, FieldRules rules = {}) {
    static_assert(std::is_base_of_v<B, T>);
    using Tr = detail::FieldTraits<M>;
    FieldInfo f;
    f.name = name;
    f.rules = rules;
    f.kind = Tr::kind;
    f.refType = Tr::refType();
    f.get = [member](const Component& c) -> FieldValue {
      return Tr::toValue(static_cast<const T&>(c).*member);
    };
    f.set = [member](Component& c, FieldValue v) { Tr::fromValue(static_cast<T&>(c).*member, std::move(v)); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A value read and written through member functions (a setter with side effects, such as
  // a slider's value that counts as a move).
  template <class G, class S>
  TypeBuilder& property(const char* name, G getter, S setter, FieldRules rules = {}) {
    using M = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    using Tr = detail::FieldTraits<M>;
    FieldInfo f;
    f.name = name;
    f.rules = rules;
    f.kind = Tr::kind;
    f.refType = Tr::refType();
    f.get = [getter](const Component& c) -> FieldValue {
      return Tr::toValue(std::invoke(getter, static_cast<const T&>(c)));
    };
    f.set = [setter](Component& c, FieldValue v) {
      M tmp{};
      Tr::fromValue(tmp, std::move(v));
      std::invoke(setter, static_cast<T&>(c), tmp);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class B>
  TypeBuilder& method(const char* name, R (B::*fn)()) {
    static_assert(std::is_base_of_v<B, T>);
    MethodInfo m;
    m.name = name;
    m.invoke = [fn](Component& c, const MethodArg&) {
      (static_cast<T&>(c).*fn)();
      return true;
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <class R, class B, class A>
  TypeBuilder& method(const char* name, R (B::*fn)(A)) {
    static_assert(std::is_base_of_v<B, T>);
    using P = std::remove_cvref_t<A>;
    MethodInfo m;
    m.name = name;
    if constexpr (std::is_same_v<P, int>) m.arg = ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>) m.arg = ArgKind::Float;
    else if constexpr (std::is_same_v<P, bool>) m.arg = ArgKind::Bool;
    else if constexpr (std::is_same_v<P, std::string>) m.arg = ArgKind::String;
    else if constexpr (std::is_same_v<P, GameObject*>) m.arg = ArgKind::Object;
    else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Component, std::remove_pointer_t<P>>) {
      m.arg = ArgKind::ComponentRef;
      m.refType = typeid(std::remove_pointer_t<P>);
    } else {
      static_assert(sizeof(P) == 0, "method argument must be int, float, bool, string, object or component");
    }
    m.invoke = [fn, kind = m.arg, ref = m.refType](Component& c, const MethodArg& a) -> bool {
      P p{};
      if (!convertArg(a, kind, ref, p)) return false;
      (static_cast<T&>(c).*fn)(p);
      return true;
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class P>
  static bool convertArg(const MethodArg& a, ArgKind, std::type_index ref, P& out) {
    if constexpr (std::is_same_v<P, int> || std::is_same_v<P, float>) {
      if (auto* i = std::get_if<int>(&a)) { out = static_cast<P>(*i); return true; }
      if (auto* f = std::get_if<float>(&a)) { out = static_cast<P>(*f); return true; }
      return false;
    } else if constexpr (std::is_same_v<P, bool>) {
      if (auto* b = std::get_if<bool>(&a)) { out = *b; return true; }
      return false;
    } else if constexpr (std::is_same_v<P, std::string>) {
      if (auto* s = std::get_if<std::string>(&a)) { out = *s; return true; }
      return false;
    } else if constexpr (std::is_same_v<P, GameObject*>) {
      if (std::holds_alternative<std::monostate>(a)) { out = nullptr; return true; }
      if (auto* o = std::get_if<GameObject*>(&a)) { out = *o; return true; }
      return false;
    } else {
      if (std::holds_alternative<std::monostate>(a)) { out = nullptr; return true; }
      auto* o = std::get_if<GameObject*>(&a);
      if (!o) return false;
      out = *o ? dynamic_cast<P>(detail::componentOn(*o, ref)) : nullptr;
      return true;
    }
  }

  TypeInfo& info_;
};

template <class T> TypeInfo& Registry::add(const std::string& name) {
  static_assert(std::is_base_of_v<Component, T>);
  if (const TypeInfo* existing = find(std::type_index(typeid(T)))) return const_cast<TypeInfo&>(*existing);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(T);
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info->create = [] { return std::unique_ptr<Component>(new T()); };
  }
  if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
    info->clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
  }
  info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  info->hooks = detail::hooksOf<T>();
  TypeInfo& ref = insert(std::move(info));
  if constexpr (requires(TypeBuilder<T>& b) { T::reflect(b); }) {
    TypeBuilder<T> b(ref);
    T::reflect(b);
  }
  if constexpr (requires(const T& c, const FaultSink& s) { c.check(s); }) {
    ref.check = [](const Component& c, const FaultSink& s) { static_cast<const T&>(c).check(s); };
  }
  return ref;
}

// ---- field kinds -------------------------------------------------------------------------

namespace detail {

template <class M, FieldKind K> struct PlainTraits {
  static constexpr FieldKind kind = K;
  static std::type_index refType() { return typeid(void); }
  static FieldValue toValue(const M& m) { return m; }
  static void fromValue(M& m, FieldValue v) {
    if (auto* p = std::get_if<M>(&v)) m = std::move(*p);
  }
};

template <> struct FieldTraits<int> : PlainTraits<int, FieldKind::Int> {};
template <> struct FieldTraits<float> : PlainTraits<float, FieldKind::Float> {};
template <> struct FieldTraits<bool> : PlainTraits<bool, FieldKind::Bool> {};
template <> struct FieldTraits<std::string> : PlainTraits<std::string, FieldKind::String> {};
template <> struct FieldTraits<Vec2> : PlainTraits<Vec2, FieldKind::Vec2> {};
template <> struct FieldTraits<Vec3> : PlainTraits<Vec3, FieldKind::Vec3> {};
template <> struct FieldTraits<Vec4> : PlainTraits<Vec4, FieldKind::Vec4> {};
template <> struct FieldTraits<GameObject*> : PlainTraits<GameObject*, FieldKind::Object> {};
template <> struct FieldTraits<std::vector<GameObject*>> : PlainTraits<std::vector<GameObject*>, FieldKind::ObjectList> {};
template <> struct FieldTraits<std::vector<float>> : PlainTraits<std::vector<float>, FieldKind::FloatList> {};
template <> struct FieldTraits<std::vector<std::string>> : PlainTraits<std::vector<std::string>, FieldKind::StringList> {};
template <> struct FieldTraits<std::vector<Binding>> : PlainTraits<std::vector<Binding>, FieldKind::Bindings> {};
template <> struct FieldTraits<std::vector<AnimClip>> : PlainTraits<std::vector<AnimClip>, FieldKind::Clips> {};

template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static std::type_index refType() { return typeid(C); }
  static FieldValue toValue(C* m) { return static_cast<Component*>(m); }
  static void fromValue(C*& m, FieldValue v) {
    if (auto* p = std::get_if<Component*>(&v)) m = dynamic_cast<C*>(*p);
  }
};

template <class C>
struct FieldTraits<std::vector<C*>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr FieldKind kind = FieldKind::ComponentList;
  static std::type_index refType() { return typeid(C); }
  static FieldValue toValue(const std::vector<C*>& m) {
    return std::vector<Component*>(m.begin(), m.end());
  }
  static void fromValue(std::vector<C*>& m, FieldValue v) {
    auto* p = std::get_if<std::vector<Component*>>(&v);
    if (!p) return;
    m.clear();
    for (Component* c : *p) m.push_back(dynamic_cast<C*>(c));  // a wrong type becomes an empty slot
  }
};

}  // namespace detail
}  // namespace engine
