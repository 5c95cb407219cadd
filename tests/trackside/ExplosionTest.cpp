// The crash's fire as the player sees it: a flash that is gone at once, puffs that grow, turn
// grey and fade out within about a second and a half, wreckage that lands and lies still.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "trackside/Explosion.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// A small scene with one part of each sort under the explosion's root. The component gets no
// pointers to them, only its radius and times.
struct Fire {
  Engine e;
  GameObject *flash = nullptr, *puff = nullptr, *debris = nullptr;
  Fire() {
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      GameObject* root = s.createObject("Explosion");
      // With the root at the origin, the parts' world positions can be read as offsets from the
      // blast.
      root->setLocalPosition({0, 0, 0});
      auto* x = root->addComponent<trackside::Explosion>();
      x->radius = 4.0f;
      x->flash = 0.25f;
      x->burn = 1.0f;
      auto part = [&](const char* name, Vec3 at, float size) {
        GameObject* o = s.createObject(name, root);
        o->setLocalPosition(at);
        o->setLocalScale(Vec3(size));
        o->addComponent<MeshRenderer>()->mesh = "sphere";
        return o;
      };
      flash = part("Core", {0, 1, 0}, 4.0f);
      puff = part("Flame", {1, 0.4f, 0}, 2.0f);
      debris = part("Debris", {0, 0, 1}, 0.4f);
    });
  }
  // Adding 0.5 rounds to the nearest frame, so that 0.35 s gives 21 frames even if the division
  // lands just below 21.
  void seconds(double s) { fixtures::step(e, static_cast<int>(s / kDt + 0.5), kDt); }
  static Color color(const GameObject* o) { return o->getComponent<MeshRenderer>()->color; }
};

// The steps add up: the checks come at 0.05, 0.35, 0.7, 1.7 and 2.2 s, and each relies on the ones
// before having run.
TEST(Explosion, FlashThenPuffsThatGrowGreyAndFadeThenWreckageLying) {
  Fire f;
  f.seconds(0.05);
  EXPECT_GT(f.flash->localScale().x, 2.0f) << "the flash swells at once";
  // Kept from the first three frames, as the baseline for the growth checked later.
  const float early = f.puff->localScale().x;
  const Color hot = Fire::color(f.puff);
  EXPECT_GT(hot.r, hot.b + 0.5f) << "a fresh puff is orange";

  f.seconds(0.3);
  // 0.35 s in, past the 0.25 s set as the flash time.
  EXPECT_LT(f.flash->localScale().x, 0.01f) << "the flash is over";
  EXPECT_GT(f.puff->localScale().x, early) << "the puff grows";
  EXPECT_GT(f.puff->position().y, 0.4f) << "and rises";

  f.seconds(0.35);  // 0.7 s in
  const Color grey = Fire::color(f.puff);
  // Grey means red and blue have drawn close: the gap was above 0.5 when fresh and must now be
  // below 0.3.
  EXPECT_LT(grey.r - grey.b, 0.3f) << "it has turned grey";
  EXPECT_LT(grey.a, 1.0f) << "and is fading";
  EXPECT_GT(grey.a, 0.0f);
  const Vec3 flying = f.debris->position();
  EXPECT_GT(flying.y, 0.5f) << "wreckage in the air";

  f.seconds(1.0);  // 1.7 s in: everything has settled
  EXPECT_LT(f.puff->localScale().x, 0.01f) << "the puff is gone";
  const Vec3 landed = f.debris->position();
  EXPECT_NEAR(landed.y, 0.0f, 1e-4f) << "wreckage on the ground";
  // Height is left out, so this is the distance along the ground: from 1 at the start to beyond
  // the radius of 4.
  EXPECT_GT(glm::length(Vec3(landed.x, 0, landed.z)), 4.0f) << "thrown clear";
  f.seconds(0.5);
  // Compared exactly, without tolerance: 30 more frames must not move it at all.
  EXPECT_EQ(f.debris->position(), landed) << "and lying still";
}

}  // namespace
