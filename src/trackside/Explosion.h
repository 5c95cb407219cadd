#pragma once
// The fireball a crash leaves behind. Its first child straight above the centre is the flash:
// white, swelling and gone within `flash` seconds. The other children are puffs that fly out
// along their starting offset, grow, turn from orange to grey and fade out over about `burn`
// seconds, rising as they go; children named "Debris" are thrown out and tumble down to the
// ground. The fire stands upright whichever way it was turned. Time runs on the scaled clock, so a paused game freezes the fire.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace trackside {

class Explosion : public engine::Component {
 public:
  float radius = 4.0f;  // [world units] the puffs fly out to
  float flash = 0.25f;  // [s] the flash lasts
  float burn = 1.1f;    // [s] a puff lives, about
  float groundBelow = 0.0f;  // [world units] from the centre down to where the wreckage lands

  float age() const { return age_; }  // [s] since the first frame

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<Explosion>& t) {
    t.field("radius", &Explosion::radius, engine::rules::range(0))
        .field("flash", &Explosion::flash, engine::rules::range(0.01))
        .field("burn", &Explosion::burn, engine::rules::range(0))
        .field("groundBelow", &Explosion::groundBelow, engine::rules::range(0));
  }

 private:
  enum class Part { kFlash, kPuff, kDebris };
  struct Flame {
    engine::GameObject* object;
    engine::Vec3 direction;  // unit, from the centre
    float size;              // [world units] at full swell
    Part part;
    float life;              // [s] of a puff
  };
  std::vector<Flame> flames_;
  float age_ = 0.0f;  // [s]
  void place(Flame& f, float t) const;
  void placeDebris(Flame& f, float t) const;
};

}  // namespace trackside
