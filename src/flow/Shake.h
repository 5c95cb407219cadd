#pragma once
// Shakes an interface widget side to side for a moment, dying away, then puts it back where
// the scene had it: a locked card that was pressed. A second play() while it shakes starts
// over from the same resting place. Runs on unscaled time, so a paused screen still answers.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Math.h"

namespace flow {

class Shake : public engine::Component {
 public:
  float duration = 0.35f;   // [s]
  float amplitude = 10.0f;  // [reference px] at the start
  float frequency = 16.0f;  // [Hz]

  void play();
  void update() override;
  void onDisable() override;
  bool shaking() const { return shaking_; }

  static void reflect(engine::TypeBuilder<Shake>& t) {
    t.field("duration", &Shake::duration, engine::rules::range(0.05, 2))
        .field("amplitude", &Shake::amplitude, engine::rules::range(0, 100))
        .field("frequency", &Shake::frequency, engine::rules::range(1, 60))
        .method("play", &Shake::play);
  }

 private:
  bool shaking_ = false;
  float age_ = 0.0f;           // [s]
  engine::Vec2 rest_{0.0f};    // [px] the position it returns to
  void stop();
};

}  // namespace flow
