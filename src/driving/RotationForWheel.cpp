/*
 * Reads the reference wheel's local angles once a frame, chooses the form with the least yaw and
 * roll, and writes it to the followers. A null follower is reported and skipped, so the others
 * still turn.
 */
#include "driving/RotationForWheel.h"

#include <cmath>

namespace driving {
namespace {

// Distance of an angle [deg] from 0 on the circle.
float offZero(float a) {
  // 350 degrees counts as 10 away from zero.
  const float m = std::fmod(std::fabs(a), 360.0f);
  return std::min(m, 360.0f - m);
}

float wrap(float a) {
  // fmod keeps the sign: -120 stays -120, and the next line makes it 240.
  float m = std::fmod(a, 360.0f);
  if (m < 0) m += 360.0f;
  return m;
}

}  // namespace

engine::Vec3 RotationForWheel::wheelAngles(const engine::GameObject& wheel) {
  const engine::Vec3 e = wheel.localEulerAngles();
  // Yaw-pitch-roll angles have two forms: (x, y, z) and (180 - x, y + 180, z + 180).
  const engine::Vec3 other(wrap(180.0f - e.x), wrap(e.y + 180.0f), wrap(e.z + 180.0f));
  // (60, 180, 180) scores 360 and its other form (120, 0, 0) scores 0, so the latter wins. The
  // small margin keeps `e` on a near tie, where rounding could otherwise flip the form.
  return offZero(other.y) + offZero(other.z) + 1e-3f < offZero(e.y) + offZero(e.z) ? other : e;
}

void RotationForWheel::update() {
  if (!Wheeeel) {
    faults_.report(*this, "Wheeeel", "is missing");
    return;
  }
  const engine::Vec3 e = wheelAngles(*Wheeeel);
  for (std::size_t i = 0; i < wheeelarray.size(); ++i) {
    if (wheeelarray[i]) wheeelarray[i]->setLocalEulerAngles(engine::Vec3(e.x, 0.0f, 0.0f));
    else faults_.report(*this, "wheeelarray[" + std::to_string(i) + "]", "is missing");
  }
  for (std::size_t i = 0; i < FrontWheelArray.size(); ++i) {
    if (FrontWheelArray[i]) FrontWheelArray[i]->setLocalEulerAngles(e);
    else faults_.report(*this, "FrontWheelArray[" + std::to_string(i) + "]", "is missing");
  }
}

}  // namespace driving
