#pragma once
// The fireball a crash leaves behind: its children are the flames. Each flame flies out from
// the centre along its starting offset, swells and then shrinks, its colour going from white
// heat through orange to soot; the core keeps burning and flickering for `burn` seconds.
// Time runs on the scaled clock, so a paused game freezes the fire.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace trackside {

class Explosion : public engine::Component {
 public:
  float radius = 4.0f;  // [world units] the flames fly out to
  float flash = 0.6f;   // [s] of the first burst
  float burn = 6.0f;    // [s] the fire keeps flickering

  float age() const { return age_; }  // [s] since the first frame

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<Explosion>& t) {
    t.field("radius", &Explosion::radius, engine::rules::range(0))
        .field("flash", &Explosion::flash, engine::rules::range(0.01))
        .field("burn", &Explosion::burn, engine::rules::range(0));
  }

 private:
  struct Flame {
    engine::GameObject* object;
    engine::Vec3 direction;  // unit, from the centre
    float size;              // [world units] at full swell
  };
  std::vector<Flame> flames_;
  float age_ = 0.0f;  // [s]
  void place(Flame& f, float t) const;
};

}  // namespace trackside
