#pragma once
// The little life on a moving train, a handful of blended puffs and sparks, all children of
// the car it sits on:
//  - children named "Puff" are its steam or exhaust: each in turn leaves the point where the
//    scene put it, rises `rise`, swells and fades over `puffSeconds`, a little quicker as the
//    car gets faster; with `puffColor` and white it blends from one to the other;
//  - children named "Spark" fly back and down from where the scene put them (at the wheels)
//    while the car brakes hard (losing more than `hardBraking` units/s a second), and are
//    hidden otherwise.
// The car's speed comes from the WayPath on the same object. Time runs on the scaled clock.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace driving {

class WayPath;

class EngineBreath : public engine::Component {
 public:
  float puffSeconds = 1.6f;   // [s] a puff lives at a standstill
  float rise = 3.0f;          // [world units] a puff climbs in its life
  engine::Color puffColor{0.92f, 0.92f, 0.92f, 0.75f};
  float hardBraking = 2.5f;   // [world units/s per s] of lost speed that throws sparks

  void start() override;
  void update() override;

  bool sparking() const { return sparking_; }

  static void reflect(engine::TypeBuilder<EngineBreath>& t) {
    t.field("puffSeconds", &EngineBreath::puffSeconds, engine::rules::range(0.1))
        .field("rise", &EngineBreath::rise)
        .field("puffColor", &EngineBreath::puffColor)
        .field("hardBraking", &EngineBreath::hardBraking, engine::rules::range(0));
  }

 private:
  struct Part {
    engine::GameObject* object;
    engine::Vec3 home;  // where the scene put it, local
    float size;         // [world units] its scale in the scene
  };
  std::vector<Part> puffs_, sparks_;
  WayPath* path_ = nullptr;
  float clock_ = 0.0f;      // [s] puff time, faster with speed
  float lastSpeed_ = 0.0f;  // [world units/s]
  float braking_ = 0.0f;    // [world units/s per s], smoothed
  float sparkClock_ = 0.0f;  // [s]
  bool sparking_ = false;
  void placePuffs();
  void placeSparks(float speed);
};

}  // namespace driving
