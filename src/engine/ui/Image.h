#pragma once
// A coloured rectangle, optionally textured with a named sprite (render/ resolves the name).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Image : public Component {
 public:
  std::string sprite;  // empty: a plain rectangle
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float fillAmount = 1.0f;  // [0, 1], horizontal fill (bars)

  static void reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite).field("color", &Image::color).field("fillAmount", &Image::fillAmount);
  }
};

}  // namespace engine
