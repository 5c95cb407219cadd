// The lookups by type keep their last answer while the structure stands still: after every kind
// of change between two lookups, they must give what a fresh walk of the hierarchy gives.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

struct Marker : Component {};

// The pointers are filled while scene "T" is built. plain has no Marker of its own but is the
// parent of second, so hiding it takes a Marker out of the lookups from above.
struct Rig {
  Engine e;
  GameObject* first = nullptr;   // holds a Marker
  GameObject* second = nullptr;  // holds a Marker
  GameObject* hidden = nullptr;  // inactive, holds a Marker
  GameObject* plain = nullptr;
};

// Depth first, an object's own markers before those of its children. An inactive object ends the
// walk for its whole branch.
void walk(GameObject* o, std::vector<Marker*>& out) {
  if (!o->activeInHierarchy()) return;
  for (Marker* m : o->getComponents<Marker>()) out.push_back(m);
  for (GameObject* c : o->children()) walk(c, out);
}

// The active scene comes before the persistent one, and this order is part of what is compared.
// There may be no active scene, hence the null check.
std::vector<Marker*> freshWalk(SceneManager& sm) {
  std::vector<Marker*> out;
  for (Scene* s : {sm.activeScene(), &sm.persistentScene()})
    if (s)
      for (GameObject* r : s->roots()) walk(r, out);
  return out;
}

// The list must agree in order as well as in content, and the single lookup must give the first
// element of that list, or null when it is empty.
void expectFresh(SceneManager& sm) {
  const std::vector<Marker*> fresh = freshWalk(sm);
  EXPECT_EQ(sm.findObjectsOfType<Marker>(), fresh);
  EXPECT_EQ(sm.findObjectOfType<Marker>(), fresh.empty() ? nullptr : fresh.front());
}

struct Change {
  const char* name;
  std::function<void(Rig&)> apply;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class TypeLookupCase : public ::testing::TestWithParam<Change> {};

// Checks three times: before the change, so that there is an old answer to go stale; straight
// after it; and once more after a frame, for effects that arrive late, such as a scene load that
// was only asked for.
TEST_P(TypeLookupCase, MatchesAFreshWalkAfterTheChange) {
  // The "Test" prefix also keeps this type out of the suite that runs each registered component
  // bare.
  Registry::global().add<Marker>("TestLookupMarker");  // so that a copy carries one
  Rig r;
  r.e.scenes().registerScene("T", [&](Scene& s) {
    r.first = s.createObject("First");
    r.first->addComponent<Marker>();
    r.plain = s.createObject("Plain");
    r.second = s.createObject("Second", r.plain);
    r.second->addComponent<Marker>();
    r.hidden = s.createObject("Hidden");
    r.hidden->addComponent<Marker>();
    r.hidden->setActive(false);
  });
  r.e.scenes().registerScene("Other", [](Scene& s) { s.createObject("Elsewhere")->addComponent<Marker>(); });
  std::string err;
  ASSERT_TRUE(r.e.scenes().loadSceneNow("T", err)) << err;
  SceneManager& sm = r.e.scenes();
  expectFresh(sm);  // both lookups now kept

  GetParam().apply(r);
  expectFresh(sm);
  r.e.frame(1.0 / 60);
  expectFresh(sm);
}

// Each entry alters something the lookups depend on: which markers exist, whether they are active,
// where they hang or which scene holds them. FirstMovedAfterTheSecond keeps the same markers and
// can change only their order, which a comparison of counts would miss.
const Change kChanges[] = {
    {"MarkerAdded", [](Rig& r) { r.plain->addComponent<Marker>(); }},
    {"MarkerDestroyed", [](Rig& r) { SceneManager::instance().destroy(*r.first->getComponent<Marker>()); }},
    {"HolderDestroyed", [](Rig& r) { SceneManager::instance().destroy(*r.first); }},
    {"HolderHidden", [](Rig& r) { r.first->setActive(false); }},
    {"ParentHidden", [](Rig& r) { r.plain->setActive(false); }},
    {"HiddenShown", [](Rig& r) { r.hidden->setActive(true); }},
    {"HolderMovedUnderTheHidden", [](Rig& r) { r.first->setParent(r.hidden); }},
    {"FirstMovedAfterTheSecond", [](Rig& r) { r.first->setParent(r.plain); }},
    {"HolderCopied",
     [](Rig& r) { SceneManager::instance().instantiate(*r.second, Vec3(0.0f), Quat(1, 0, 0, 0)); }},
    {"KeptAcrossLoads", [](Rig& r) { SceneManager::instance().dontDestroyOnLoad(*r.first); }},
    {"AnotherSceneLoaded",
     [](Rig& r) {
       // After this load the pointers in the rig belong to a scene that is gone, so the checks
       // that follow go through the manager alone. A failed ASSERT here leaves the lambda, not the
       // test that called it.
       std::string err;
       ASSERT_TRUE(r.e.scenes().loadSceneNow("Other", err)) << err;
     }},
    {"LoadAsked", [](Rig&) { SceneManager::instance().loadScene("Other"); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, TypeLookupCase, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
