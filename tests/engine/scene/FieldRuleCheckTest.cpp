// Field rules on a value of each kind they apply to, the type's own check(), and the misfits
// the registry walk refuses.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/scene/FieldRuleCheck.h"

using namespace engine;

namespace {

// A fresh Ruled breaks two of its own rules: target is null and stops is empty. A test must fill
// both before a single change can be judged by itself.
struct Ruled : Component {
  GameObject* target = nullptr;
  std::vector<GameObject*> stops;
  std::vector<float> weights;
  std::string label = "x";
  int index = 0;
  float ratio = 0.5f;
  bool tooFast = false;
  void check(const FaultSink& fault) const {
    if (tooFast) fault("ratio", "is too fast for the index");
  }
  // A rule on a list can act on the list or on its entries: minCount counts the entries of stops,
  // required also refuses null ones, and min on weights applies to each number.
  static void reflect(TypeBuilder<Ruled>& t) {
    t.field("target", &Ruled::target, {.required = true})
        .field("stops", &Ruled::stops, {.required = true, .minCount = 2})
        .field("weights", &Ruled::weights, {.min = 0})
        .field("label", &Ruled::label, {.required = true})
        .field("index", &Ruled::index, {.min = 0, .max = 2})
        .field("ratio", &Ruled::ratio, {.max = 1});
  }
};

// The type must be registered under this name before the call, since the find result is
// dereferenced. The field text already carries the type name, as in "RuleCheckRuled.target".
std::vector<std::string> faultsOf(const Ruled& r) {
  std::vector<std::string> out;
  for (const RuleFault& f : checkFieldRules(*Registry::global().find("RuleCheckRuled"), r))
    out.push_back(f.field + ": " + f.message);
  return out;
}

TEST(FieldRuleCheck, EachBrokenRuleIsOneFault) {
  Registry::global().add<Ruled>("RuleCheckRuled");
  Scene scene("Rules", "");
  GameObject& a = *scene.createObject("A");
  GameObject& b = *scene.createObject("B");
  struct Case {
    const char* name;
    std::function<void(Ruled&)> change;
    std::vector<std::string> want;
  };
  // Each row gives the complete list of faults. With {nullptr, &a, nullptr} the count of 3
  // satisfies minCount 2, and the two nulls share one line that names indices 0 and 2. The lower
  // end of index, 0, is covered by the clean row.
  const std::vector<Case> cases = {
      {"clean", [](Ruled&) {}, {}},
      {"missing reference", [](Ruled& r) { r.target = nullptr; }, {"RuleCheckRuled.target: is missing"}},
      {"short list", [&](Ruled& r) { r.stops = {&a}; }, {"RuleCheckRuled.stops: has 1 entry, at least 2 expected"}},
      {"empty list entries", [&](Ruled& r) { r.stops = {nullptr, &a, nullptr}; },
       {"RuleCheckRuled.stops: entries 0, 2 are empty"}},
      {"empty required string", [](Ruled& r) { r.label.clear(); }, {"RuleCheckRuled.label: is empty"}},
      {"index below", [](Ruled& r) { r.index = -1; }, {"RuleCheckRuled.index: is -1, expected 0..2"}},
      {"index above", [](Ruled& r) { r.index = 3; }, {"RuleCheckRuled.index: is 3, expected 0..2"}},
      {"index at the ends", [](Ruled& r) { r.index = 2; }, {}},
      {"float above", [](Ruled& r) { r.ratio = 1.5f; }, {"RuleCheckRuled.ratio: is 1.5, expected at most 1"}},
      {"float list entry", [](Ruled& r) { r.weights = {1, -0.25f}; },
       {"RuleCheckRuled.weights[1]: is -0.25, expected at least 0"}},
      {"type check", [](Ruled& r) { r.tooFast = true; }, {"RuleCheckRuled.ratio: is too fast for the index"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per row keeps one row's change out of the next. With the target and two stops
    // set below it has no fault until change() runs.
    Ruled r;
    r.target = &a;
    r.stops = {&a, &b};
    c.change(r);
    EXPECT_EQ(faultsOf(r), c.want);
  }
}

TEST(FieldRuleCheck, RulesThatDoNotFitTheirFieldAreNamed) {
  struct Case {
    FieldKind kind;
    FieldRules rules;
    bool fits;
  };
  // The misfits are rules on a kind they do not apply to, such as minCount on a single float, a
  // range no value can meet (min 3, max 1) and a negative count.
  const Case cases[] = {
      {FieldKind::Object, {.required = true}, true},
      {FieldKind::ComponentList, {.required = true, .minCount = 4}, true},
      {FieldKind::Int, {.min = 0, .max = 2}, true},
      {FieldKind::FloatList, {.min = 0}, true},
      {FieldKind::Int, {.required = true}, false},
      {FieldKind::Float, {.minCount = 1}, false},
      {FieldKind::ObjectList, {.min = 0}, false},
      {FieldKind::Int, {.min = 3, .max = 1}, false},
      {FieldKind::StringList, {.minCount = -1}, false},
  };
  for (const Case& c : cases) {
    FieldInfo f;
    f.kind = c.kind;
    f.rules = c.rules;
    // ruleMisfit returns an empty text for rules that fit and a description otherwise.
    EXPECT_EQ(ruleMisfit(f).empty(), c.fits) << fieldKindName(c.kind) << ": " << ruleMisfit(f);
  }
}

}  // namespace
