// Walks every registered component type for the invariants the scene loader, the script and
// instantiate rely on, and runs each one bare on an object: with none of its scene data set,
// a component must log its faults and go on, never crash.
#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldRuleCheck.h"
#include "app/registry/Registry.h"

using namespace engine;

namespace {

// Gives the position that a field's kind must have among the alternatives of FieldValue. Numbering
// starts at 1, so a value holding the first alternative, index 0, matches no declared kind. A new
// kind, or a new order of the alternatives, must be followed here. The switch has no default,
// which lets the compiler warn about a kind left out.
std::size_t kindIndex(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return 1;
    case FieldKind::Float: return 2;
    case FieldKind::Bool: return 3;
    case FieldKind::String: return 4;
    case FieldKind::Vec2: return 5;
    case FieldKind::Vec3: return 6;
    case FieldKind::Vec4: return 7;
    case FieldKind::Object: return 8;
    case FieldKind::ComponentRef: return 9;
    case FieldKind::ObjectList: return 10;
    case FieldKind::ComponentList: return 11;
    case FieldKind::FloatList: return 12;
    case FieldKind::StringList: return 13;
    case FieldKind::Bindings: return 14;
    case FieldKind::Clips: return 15;
  }
  return 0;
}

TEST(RegistryInvariants, EveryTypeHasUniqueNamesAndFieldsThatReadBackTheirKind) {
  const auto& types = Registry::global().types();
  ASSERT_FALSE(types.empty());
  std::set<std::string> names;
  for (const auto& t : types) {
    SCOPED_TRACE(t->name);
    EXPECT_FALSE(t->name.empty());
    // insert() reports false in second when the name is already in the set, so the later of two
    // equal names is the one that fails.
    EXPECT_TRUE(names.insert(t->name).second) << "duplicate type name";
    // Compares addresses: the lookup by name must lead to this very entry, not to another one of
    // the same name.
    EXPECT_EQ(Registry::global().find(t->name), t.get());
    // Without create there is no instance to read fields from. The method names of such a type are
    // not checked either.
    if (!t->create) continue;  // abstract base
    auto c = t->create();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(t->isInstance(*c));
    std::set<std::string> fields;
    for (const FieldInfo& f : t->fields) {
      SCOPED_TRACE(f.name);
      EXPECT_TRUE(fields.insert(f.name).second) << "duplicate field";
      EXPECT_NE(f.name, "enabled") << "'enabled' is common to every component";
      EXPECT_EQ(ruleMisfit(f), "") << "a rule that does not fit the field";
      FieldValue v = f.get(*c);
      EXPECT_EQ(v.index(), kindIndex(f.kind)) << "get() returns another kind than declared";
      // Feeds the setter what the getter just gave, then looks at the kind again. The value itself
      // is not compared.
      f.set(*c, v);
      EXPECT_EQ(f.get(*c).index(), v.index());
    }
    std::set<std::string> methods;
    for (const MethodInfo& m : t->methods) EXPECT_TRUE(methods.insert(m.name).second) << "duplicate method " << m.name;
  }
}

class BareComponent : public ::testing::TestWithParam<std::string> {};

// Takes one component through thirty frames, a frame while inactive, a reactivation, a copy where
// the type has clone, five more frames and its destruction. Beyond the set-up nothing is asserted:
// getting to the end is the result.
TEST_P(BareComponent, SurvivesALifeWithoutSceneData) {
  const TypeInfo* t = Registry::global().find(GetParam());
  ASSERT_NE(t, nullptr);
  LogCapture quiet;
  Engine engine;
  engine.scenes().registerScene("Bare", [&](Scene& s) { s.createObject("Holder")->addComponent(t->create()); });
  std::string err;
  ASSERT_TRUE(engine.scenes().loadSceneNow("Bare", err)) << err;
  GameObject* holder = engine.scenes().find("Holder");
  ASSERT_NE(holder, nullptr);
  for (int i = 0; i < 30; ++i) engine.frame(1.0 / 30);
  holder->setActive(false);
  engine.frame(1.0 / 30);
  holder->setActive(true);
  if (t->clone) engine.scenes().instantiate(*holder, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
  for (int i = 0; i < 5; ++i) engine.frame(1.0 / 30);
  engine.scenes().destroy(*holder);
  engine.frame(1.0 / 30);
}

// The parameter list is built before main() runs, so register here too (it is idempotent).
std::vector<std::string> concreteTypes() {
  app::registerAllTypes();
  std::vector<std::string> out;
  // rfind with start 0 can match only at the very beginning, so this skips names that start with
  // "Test", such as the TestLookupMarker another test registers, and keeps a name that has the
  // word further in.
  for (const auto& t : Registry::global().types())
    if (t->create && t->name.rfind("Test", 0) != 0) out.push_back(t->name);
  return out;
}

// The type name becomes part of the test name, and GoogleTest accepts only letters, digits and
// underscores there, without duplicates.
INSTANTIATE_TEST_SUITE_P(AllTypes, BareComponent, ::testing::ValuesIn(concreteTypes()),
                         [](const auto& info) { return info.param; });

}  // namespace
