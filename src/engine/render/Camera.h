#pragma once
// A camera. Enabled cameras of active objects draw in order of depth (lowest first) into their
// viewport rectangle (normalised x, y, width, height; y from the bottom).
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Camera : public Component {
 public:
  float depth = 0.0f;
  float fieldOfView = 60.0f;  // vertical, [deg]
  float nearClip = 0.3f;      // [world units]
  float farClip = 2000.0f;    // [world units]
  Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  Color clearColor{0.5f, 0.7f, 0.9f, 1.0f};
  bool clearDepthOnly = false;  // draw over what earlier cameras drew (map corner)
  // A shift lens: the picture shows what lies this share of its half-height below the view's
  // axis at its centre. A level camera with a shift looks down without walls leaning in.
  float lensShift = 0.0f;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;

  static void reflect(TypeBuilder<Camera>& t) {
    t.field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("viewport", &Camera::viewport)
        .field("clearColor", &Camera::clearColor)
        .field("clearDepthOnly", &Camera::clearDepthOnly)
        .field("lensShift", &Camera::lensShift);
  }
};

}  // namespace engine
