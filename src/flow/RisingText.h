#pragma once
// A floating text that rises and fades, then switches its object off: the coins just paid on
// the result screen. Each time its object is switched on it starts again from where the scene
// placed it.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "flow/Rules.h"

namespace flow {

class RisingText : public engine::Component {
 public:
  float riseSpeed = 60.0f;  // reference [px] per [s]
  float lifetime = 1.5f;    // [s] from fully shown to gone

  void onEnable() override;
  void update() override;

  static void reflect(engine::TypeBuilder<RisingText>& t) {
    t.field("riseSpeed", &RisingText::riseSpeed).field("lifetime", &RisingText::lifetime, rules::atLeast(0.05));
  }

 private:
  bool placed_ = false;
  engine::Vec2 home_{0.0f};  // anchored position the scene gave, [px]
  float alpha_ = 1.0f;       // the text's own opacity
  float age_ = 0.0f;         // [s]
};

}  // namespace flow
