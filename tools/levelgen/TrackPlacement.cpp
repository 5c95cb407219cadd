/*
 * Turns headings in degrees into unit ground directions and shifts points sideways from the track
 * with them; heading 0 runs along +Z with +X on its right, heading 90 along +X.
 */
#include "TrackPlacement.h"

#include <cmath>

namespace levelgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

glm::dvec3 forwardOf(double yawDeg) {
  const double y = yawDeg * kPi / 180.0;
  return {std::sin(y), 0, std::cos(y)};
}

glm::dvec3 rightOf(double yawDeg) {
  const double y = yawDeg * kPi / 180.0;
  return {std::cos(y), 0, -std::sin(y)};
}

glm::dvec3 besideTrack(const TrackPoint& p, double offset) { return p.position + rightOf(p.yaw) * offset; }

Obj& placeBeside(Obj& o, const TrackPoint& p, double offset) {
  return o.pos(besideTrack(p, offset)).rot({0, p.yaw, 0});
}

}  // namespace levelgen
