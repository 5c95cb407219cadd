#include "engine/core/Math.h"

#include <glm/gtx/euler_angles.hpp>

#include <cmath>
#include <charconv>
#include <cstdio>

namespace engine {

Quat quatFromEuler(const Vec3& d) {
  const Mat4 m = glm::eulerAngleYXZ(glm::radians(d.y), glm::radians(d.x), glm::radians(d.z));
  return glm::normalize(glm::quat_cast(m));
}

static float wrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}

Vec3 eulerFromQuat(const Quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (!(len > 1e-6f)) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);  // looking straight up or down
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  Quat bb = b;
  if (glm::dot(a, bb) < 0) bb = -bb;
  return glm::normalize(glm::slerp(a, bb, t));
}

int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

namespace {
// The shortest text that reads back as the same number: plain digits for the sizes a player
// meets (12345678 coins, not 1.234568e+07), an exponent only far outside them.
template <class F>
std::string shortestText(F v) {
  if (v == 0) return "0";  // no "-0"
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  const F a = std::fabs(v);
  const bool plain = a >= F(1e-6) && a < F(1e21);
  char buf[512];
  const auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                       : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

std::string formatGeneral(double v) { return shortestText(v); }
std::string formatGeneral(float v) { return shortestText(v); }

}  // namespace engine
