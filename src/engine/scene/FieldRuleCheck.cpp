/*
 * Compares a component's current field values with the limits declared for them and collects a
 * readable message for each breach. checkFieldRules reads each ruled field once, applies the
 * count, required and range rules in that order, and finally hands the component to the type's own
 * check. ruleMisfit looks at the declaration instead of a value: it tells whether a rule can mean
 * anything for that kind of field. The small helpers above them only judge values or build message
 * text.
 */
#include "engine/scene/FieldRuleCheck.h"

#include <charconv>

namespace engine {
namespace {

template <class X>
std::string number(X v) {  // shortest round-trip text
  // The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308, so 32
  // always leave enough room.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Needs at least one bound to be set, since the last line reads max without testing it. A min of 0
// with a max of 1 gives "0..1".
std::string rangeText(const FieldRules& r) {
  if (r.min && r.max) return number(*r.min) + ".." + number(*r.max);
  if (r.min) return "at least " + number(*r.min);
  return "at most " + number(*r.max);
}

// Both bounds are inclusive, and a bound that is not set excludes nothing.
bool outside(const FieldRules& r, double v) { return (r.min && v < *r.min) || (r.max && v > *r.max); }

bool isList(FieldKind k) {
  switch (k) {
    case FieldKind::ObjectList:
    case FieldKind::ComponentList:
    case FieldKind::FloatList:
    case FieldKind::StringList:
    case FieldKind::Bindings:
    case FieldKind::Clips:
      return true;
    default:
      return false;
  }
}

std::size_t listSize(const FieldValue& v) {
  return std::visit(
      [](const auto& x) -> std::size_t {
        using X = std::decay_t<decltype(x)>;
        // A string has a size() as well but is a single value, so it counts as 0 like every other
        // value that is not a list.
        if constexpr (requires { x.size(); } && !std::is_same_v<X, std::string>) return x.size();
        else return 0;
      },
      v);
}

// Indices of the unset entries of a reference or string list.
template <class L>
std::vector<std::size_t> emptyEntries(const L& list) {
  // Indices are collected instead of a mere yes or no, so that the message can say which slots to
  // fill.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if constexpr (std::is_same_v<typename L::value_type, std::string>) {
      if (list[i].empty()) out.push_back(i);
    } else if (!list[i]) {
      out.push_back(i);
    }
  }
  return out;
}

// Indices 0 and 2 give "entries 0, 2 are empty"; index 1 alone gives "entry 1 is empty".
std::string entriesText(const std::vector<std::size_t>& idx) {
  std::string s = idx.size() == 1 ? "entry " : "entries ";
  for (std::size_t i = 0; i < idx.size(); ++i) s += (i ? ", " : "") + std::to_string(idx[i]);
  return s + (idx.size() == 1 ? " is empty" : " are empty");
}

// The message for a required field's value, or empty when it is set.
std::string missing(const FieldValue& v) {
  if (auto* o = std::get_if<GameObject*>(&v)) return *o ? "" : "is missing";
  if (auto* c = std::get_if<Component*>(&v)) return *c ? "" : "is missing";
  if (auto* s = std::get_if<std::string>(&v)) return s->empty() ? "is empty" : "";
  // A list is judged entry by entry, so one with no entries at all passes; its length is the
  // business of minCount.
  std::vector<std::size_t> empty;
  if (auto* l = std::get_if<std::vector<GameObject*>>(&v)) empty = emptyEntries(*l);
  else if (auto* l = std::get_if<std::vector<Component*>>(&v)) empty = emptyEntries(*l);
  else if (auto* l = std::get_if<std::vector<std::string>>(&v)) empty = emptyEntries(*l);
  return empty.empty() ? "" : entriesText(empty);
}

}  // namespace

// Checks run in a fixed order and the first misfit is the one returned, so a declaration with two
// mistakes shows the second only after the first is gone.
std::string ruleMisfit(const FieldInfo& f) {
  const FieldRules& r = f.rules;
  // These are the kinds missing() can judge. On any other kind "required" could never raise a
  // fault, so it is reported as a misfit.
  const bool ref = f.kind == FieldKind::Object || f.kind == FieldKind::ComponentRef ||
                   f.kind == FieldKind::ObjectList || f.kind == FieldKind::ComponentList ||
                   f.kind == FieldKind::String || f.kind == FieldKind::StringList;
  const bool numeric = f.kind == FieldKind::Int || f.kind == FieldKind::Float || f.kind == FieldKind::FloatList;
  if (r.required && !ref) return std::string("required on a ") + fieldKindName(f.kind);
  if (r.minCount < 0) return "negative minCount";
  if (r.minCount > 0 && !isList(f.kind)) return std::string("minCount on a ") + fieldKindName(f.kind);
  if ((r.min || r.max) && !numeric) return std::string("a range on a ") + fieldKindName(f.kind);
  if (r.min && r.max && *r.min > *r.max) return "min above max";
  return {};
}

std::vector<RuleFault> checkFieldRules(const TypeInfo& type, const Component& c) {
  std::vector<RuleFault> out;
  auto fault = [&](std::string_view field, std::string message) {
    out.push_back(RuleFault{type.name + "." + std::string(field), std::move(message)});
  };
  for (const FieldInfo& f : type.fields) {
    const FieldRules& r = f.rules;
    // Fields without rules are skipped before their getter is called.
    if (!r.required && r.minCount == 0 && !r.min && !r.max) continue;
    const FieldValue v = f.get(c);
    if (r.minCount > 0) {
      const std::size_t n = listSize(v);
      // The test for a count above 0 keeps the cast away from negative numbers, which would become
      // huge as unsigned values.
      if (n < static_cast<std::size_t>(r.minCount))
        fault(f.name, "has " + std::to_string(n) + (n == 1 ? " entry" : " entries") + ", at least " +
                          std::to_string(r.minCount) + " expected");
    }
    if (r.required) {
      if (std::string m = missing(v); !m.empty()) fault(f.name, std::move(m));
    }
    if (r.min || r.max) {
      if (auto* i = std::get_if<int>(&v); i && outside(r, *i))
        fault(f.name, "is " + std::to_string(*i) + ", expected " + rangeText(r));
      if (auto* x = std::get_if<float>(&v); x && outside(r, *x))
        fault(f.name, "is " + number(*x) + ", expected " + rangeText(r));
      // Each list element out of range gets a fault of its own, named with its index, as in
      // "Type.field[2]".
      if (auto* l = std::get_if<std::vector<float>>(&v)) {
        for (std::size_t k = 0; k < l->size(); ++k)
          if (outside(r, (*l)[k]))
            fault(f.name + "[" + std::to_string(k) + "]", "is " + number((*l)[k]) + ", expected " + rangeText(r));
      }
    }
  }
  // The type's own check runs even when rules above have failed. Its texts are copied into the
  // fault, so it may pass temporary strings.
  if (type.check) type.check(c, [&](std::string_view field, std::string_view message) { fault(field, std::string(message)); });
  return out;
}

}  // namespace engine
