#pragma once
// Grows an interface widget from nothing to the size the scene gave it, after a delay, each
// time its object is switched on: the stars of the result screen pop in one after another.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace flow {

class PopIn : public engine::Component {
 public:
  float delay = 0.0f;      // [s] before it starts growing
  float duration = 0.25f;  // [s] to full size
  float overshoot = 1.2f;  // peak size as a multiple of the full size, halfway through

  void onEnable() override;
  void update() override;
  bool done() const { return age_ >= delay + duration; }

  static void reflect(engine::TypeBuilder<PopIn>& t) {
    t.field("delay", &PopIn::delay, engine::rules::range(0))
        .field("duration", &PopIn::duration, engine::rules::range(0.01))
        .field("overshoot", &PopIn::overshoot, engine::rules::range(1, 2));
  }

 private:
  bool measured_ = false;
  engine::Vec2 full_{0.0f};  // [px]
  float age_ = 0.0f;         // [s]
  void apply();
};

}  // namespace flow
