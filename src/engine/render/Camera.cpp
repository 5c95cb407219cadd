/*
 * Builds both matrices afresh from the object's pose and the lens fields.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 Camera::viewMatrix() const {
  const GameObject& o = gameObject();
  const Vec3 eye = o.position();
  return glm::lookAt(eye, eye + o.forward(), o.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
  // An aspect of 0 or less becomes 1, avoiding a division by zero.
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

}  // namespace engine
