// Objects keep their world transform between reads: after every kind of change to an object or
// one of its parents, what they give must equal the transform worked out afresh from the locals.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// root, mid and leaf form a chain, so a change at the top has to reach two levels down. other
// stands apart, as a new parent and as an object that most changes leave alone.
struct Rig {
  Engine e;
  GameObject* root = nullptr;
  GameObject* mid = nullptr;
  GameObject* leaf = nullptr;
  GameObject* other = nullptr;
};

// Scale applies first, then rotation, then translation, and the parent's matrix multiplies from
// the left, up to the root. The results are compared exactly, so the order and grouping of these
// products matter: another grouping could differ in the last bit.
Mat4 freshWorld(const GameObject& o) {
  const Mat4 local = glm::translate(Mat4(1.0f), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
                     glm::scale(Mat4(1.0f), o.localScale());
  return o.parent() ? freshWorld(*o.parent()) * local : local;
}

// Multiplies the quaternions along the chain instead of taking the rotation out of the matrix, so
// scale has no part in it.
Quat freshRotation(const GameObject& o) {
  return o.parent() ? freshRotation(*o.parent()) * o.localRotation() : o.localRotation();
}

void expectFresh(const GameObject& o) {
  SCOPED_TRACE(o.path());
  EXPECT_EQ(o.localToWorld(), freshWorld(o));
  EXPECT_EQ(o.rotation(), freshRotation(o));
  // The 1 in the fourth component makes the parent's translation count. In the rig, mid at (0, 0,
  // 5) under a root at (1, 2, 3) that is not turned comes out at (1, 2, 8). A root object gives
  // its local position as it is.
  const Vec3 p = o.parent() ? Vec3(freshWorld(*o.parent()) * Vec4(o.localPosition(), 1.0f)) : o.localPosition();
  EXPECT_EQ(o.position(), p);
}

struct Change {
  const char* name;
  std::function<void(Rig&)> apply;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class WorldTransformCase : public ::testing::TestWithParam<Change> {};

TEST_P(WorldTransformCase, MatchesAFreshTransformAfterTheChange) {
  Rig r;
  // Turns, a scale and offsets are spread over the levels, so a parent left out of the product, or
  // taken in the wrong order, shows in the result.
  r.e.scenes().registerScene("T", [&](Scene& s) {
    r.root = s.createObject("Root");
    r.mid = s.createObject("Mid", r.root);
    r.leaf = s.createObject("Leaf", r.mid);
    r.other = s.createObject("Other");
    r.root->setLocalPosition(Vec3(1, 2, 3));
    r.mid->setLocalEulerAngles(Vec3(0, 90, 0));
    r.mid->setLocalPosition(Vec3(0, 0, 5));
    r.leaf->setLocalScale(Vec3(2.0f));
    r.leaf->setLocalPosition(Vec3(1, 0, 0));
    r.other->setLocalEulerAngles(Vec3(30, 0, 10));
    r.other->setLocalPosition(Vec3(-4, 0, 7));
  });
  std::string err;
  ASSERT_TRUE(r.e.scenes().loadSceneNow("T", err)) << err;
  // Reading everything first is what gives the test its point: with nothing kept, no change could
  // leave an old value behind.
  for (GameObject* o : {r.root, r.mid, r.leaf, r.other}) expectFresh(*o);  // every one now kept
  struct Seen {
    std::uint64_t stamp;
    Mat4 world;
  };
  std::map<const GameObject*, Seen> before;
  for (GameObject* o : {r.root, r.mid, r.leaf, r.other}) {
    before[o] = {o->worldStamp(), o->localToWorld()};
    EXPECT_NE(o->worldStamp(), 0u) << o->path() << ": kept, so stamped";
  }

  GetParam().apply(r);
  // The list is built anew from the rig, because a change may have replaced one of its pointers.
  for (GameObject* o : {r.root, r.mid, r.leaf, r.other}) {
    expectFresh(*o);
    // What keeps a world stamp (a static collider's placement) must see every move.
    const auto seen = before.find(o);
    // Works in one direction: an object that moved must have a new stamp, while one that stayed
    // where it was may have either.
    if (seen != before.end() && freshWorld(*o) != seen->second.world) {
      EXPECT_NE(o->worldStamp(), seen->second.stamp) << o->path() << " moved under the same stamp";
    }
  }
}

const Change kChanges[] = {
    {"RootMoved", [](Rig& r) { r.root->setLocalPosition(Vec3(9, 8, 7)); }},
    {"RootPlacedInTheWorld", [](Rig& r) { r.root->setPosition(Vec3(-1, 0, 2)); }},
    {"MidTurned", [](Rig& r) { r.mid->setLocalRotation(quatFromEuler(Vec3(10, 20, 30))); }},
    {"MidTurnedByAngles", [](Rig& r) { r.mid->setLocalEulerAngles(Vec3(0, -45, 0)); }},
    {"MidTurnedInTheWorld", [](Rig& r) { r.mid->setRotation(quatFromEuler(Vec3(0, 0, 60))); }},
    {"MidScaled", [](Rig& r) { r.mid->setLocalScale(Vec3(1, 3, 1)); }},
    {"LeafPlacedInTheWorld", [](Rig& r) { r.leaf->setPosition(Vec3(0, 1, 0)); }},
    {"LeafMovedToAnotherParentKeepingItsPlace", [](Rig& r) { r.leaf->setParent(r.other); }},
    {"LeafMovedToAnotherParentKeepingItsLocals", [](Rig& r) { r.leaf->setParent(r.other, false); }},
    {"MidMadeARoot", [](Rig& r) { r.mid->setParent(nullptr, false); }},
    {"RootMovedUnderTheOther", [](Rig& r) { r.root->setParent(r.other, false); }},
    {"OtherMovedAfterTheRootWentUnderIt",
     [](Rig& r) {
       r.root->setParent(r.other);
       // Reading the positions makes the three keep their transforms under the new parent. Without
       // it they could still be waiting for an update from setParent(), and the move of other
       // would prove nothing.
       for (GameObject* o : {r.root, r.mid, r.leaf}) o->position();
       r.other->setLocalPosition(Vec3(0, 10, 0));
     }},
    {"MidCopiedUnderTheOther",
     [](Rig& r) {
       // The copy is not among the rig's four objects, so it is checked here, together with its
       // only child, the copy of leaf.
       GameObject* copy = SceneManager::instance().instantiate(*r.mid, Vec3(3, 0, 0), Quat(1, 0, 0, 0), r.other);
       expectFresh(*copy);
       expectFresh(*copy->child(0));
     }},
    {"LeafDestroyed",
     [](Rig& r) {
       SceneManager::instance().destroy(*r.leaf);
       r.e.frame(1.0 / 60);
       // The loop after the change goes over r.leaf too, so it has to point at a living object;
       // mid is simply checked twice.
       r.leaf = r.mid;  // freed; check the survivors only
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, WorldTransformCase, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
