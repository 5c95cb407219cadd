// Puffs keep leaving the chimney whether the train stands or runs; sparks show only while it
// brakes hard, not while it runs evenly or coasts to a stop.
#include <gtest/gtest.h>

#include "driving/EngineBreath.h"
#include "driving/WayPath.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "fixtures/gameplay/GameplayFixtures.h"

using namespace engine;

namespace {

// Keeps pointers to objects that live in the scene of its own engine, so use them only while the
// rig exists and that scene stays loaded.
struct Car {
  Engine e;
  driving::WayPath* path = nullptr;
  driving::EngineBreath* breath = nullptr;
  std::vector<GameObject*> puffs, sparks;
  Car() {
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      GameObject* car = s.createObject("Car");
      path = car->addComponent<driving::WayPath>();
      breath = car->addComponent<driving::EngineBreath>();
      for (int i = 0; i < 3; ++i) {
        GameObject* p = s.createObject("Puff", car);
        p->setLocalPosition({0, 4, 5});
        p->setLocalScale(Vec3(0.8f));
        p->addComponent<MeshRenderer>()->mesh = "sphere";
        puffs.push_back(p);
      }
      for (int i = 0; i < 2; ++i) {
        GameObject* p = s.createObject("Spark", car);
        p->setLocalPosition({0, 0.1f, 3});
        p->setLocalScale(Vec3(0.08f));
        p->addComponent<MeshRenderer>()->mesh = "box";
        sparks.push_back(p);
      }
    });
  }
  // `frames` frames of 1/60 s, the speed changed by `change` [units/s] each.
  void run(int frames, float change) {
    // The speed changes before the step, so the frame already runs with the new value. The clamp
    // at 0 lets a negative change go on after the car has stopped without driving it backwards.
    for (int i = 0; i < frames; ++i) {
      path->speed = std::max(path->speed + change, 0.0f);
      fixtures::step(e, 1, 1.0 / 60);
    }
  }
  bool sparksShow() const {
    // Visibility is read from the scale: a spark is created at 0.08, so it counts as showing until
    // something shrinks it to 0.01 or less. One visible spark is enough.
    for (const GameObject* s : sparks)
      if (s->localScale().x > 0.01f) return true;
    return false;
  }
};

TEST(EngineBreath, PuffsRiseAndFadeInTurn) {
  Car c;
  c.run(30, 0.0f);  // standing
  int risen = 0;
  for (const GameObject* p : c.puffs) {
    EXPECT_GE(p->localPosition().y, 4.0f);
    const float a = p->getComponent<MeshRenderer>()->color.a;
    EXPECT_LT(a, 0.76f);
    EXPECT_GE(a, 0.0f);
    // Half a unit above the starting height of 4 counts as risen.
    risen += p->localPosition().y > 4.5f ? 1 : 0;
  }
  EXPECT_GE(risen, 1) << "staggered: some have climbed already";
  const float y = c.puffs[0]->localPosition().y;
  c.run(10, 0.0f);
  EXPECT_NE(c.puffs[0]->localPosition().y, y) << "they keep moving";
}

TEST(EngineBreath, SparksOnlyUnderHardBraking) {
  Car c;
  c.path->speed = 15.0f;
  c.run(60, 0.0f);
  EXPECT_FALSE(c.sparksShow()) << "running evenly";
  // 60 frames of 0.2 take the speed from 15 to 3, so the car is still rolling when the sparks are
  // checked.
  c.run(60, -0.2f);  // 12 units/s lost a second
  EXPECT_TRUE(c.breath->sparking());
  EXPECT_TRUE(c.sparksShow());
  c.run(60, 0.0f);
  EXPECT_FALSE(c.sparksShow()) << "steady again";
  c.path->speed = 8.0f;
  // Ends at 8 - 120 * 0.02 = 5.6, still faster than the 3 at which sparks showed above, so low
  // speed cannot be what hides them.
  c.run(120, -0.02f);  // a gentle 1.2 units/s a second
  EXPECT_FALSE(c.sparksShow()) << "gentle braking";
  c.path->speed = 0.5f;
  // 0.1 a frame is 6 units/s lost a second, five times the gentle case, but from 0.5 the car
  // stands after about five frames.
  c.run(30, -0.1f);
  EXPECT_FALSE(c.sparksShow()) << "no sparks at walking pace";
}

}  // namespace
