#pragma once
// Gives a named clip of the Animation on the same object its motion: while the clip plays the
// object slides from where it stood when the clip began by `offset` (local units, eased), and
// it stays at the end when the clip is over. Doors of the animated trains and passengers
// walking off a platform use it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace passengers {

class ClipMotion : public engine::Component {
 public:
  std::string clip;               // the clip that moves the object; empty: any clip
  engine::Vec3 offset{0.0f};      // local position change over the clip [units]

  void update() override;
  void onDisable() override { playing_ = false; }

  static void reflect(engine::TypeBuilder<ClipMotion>& t) {
    t.field("clip", &ClipMotion::clip).field("offset", &ClipMotion::offset);
  }

 private:
  bool playing_ = false;
  float length_ = 0.0f;     // [s] of the clip being played
  engine::Vec3 from_{0.0f};  // local position when the clip began
  void place(float f);
};

}  // namespace passengers
