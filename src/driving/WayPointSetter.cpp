/*
 * Adds the offset to yValue once in start(), then writes that height back every frame: 1 holds at
 * 5.
 */
#include "driving/WayPointSetter.h"

namespace driving {

namespace {
constexpr float kHeightOffset = 4.0f;  // [world units]
}

void WayPointSetter::start() { yValue += kHeightOffset; }

void WayPointSetter::update() {
  engine::GameObject& o = gameObject();
  const engine::Vec3 p = o.position();
  o.setPosition({p.x, yValue, p.z});
}

}  // namespace driving
