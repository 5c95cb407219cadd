#pragma once
// The directional light: it shines along its object's forward. One per scene is used.
// Ambient is a hemisphere: `ambient` from the sky above, `groundAmbient` bounced from below.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  Color ambient{0.35f, 0.38f, 0.42f, 1.0f};
  Color groundAmbient{0.24f, 0.26f, 0.18f, 1.0f};

  static void reflect(TypeBuilder<Light>& t) {
    t.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient)
        .field("groundAmbient", &Light::groundAmbient);
  }
};

}  // namespace engine
