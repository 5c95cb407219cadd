#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 Camera::viewMatrix() const {
  const GameObject& o = gameObject();
  const Vec3 eye = o.position();
  return glm::lookAt(eye, eye + o.forward(), o.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
  Mat4 p = glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
  // y' = y + shift * w in clip space: the whole picture moves up by the shift.
  if (std::isfinite(lensShift)) p[2][1] -= std::clamp(lensShift, -1.0f, 1.0f);
  return p;
}

}  // namespace engine
