#pragma once
// A coloured rectangle, optionally textured with a named sprite (render/ resolves the name),
// optionally turned about its RectTransform's pivot (dial needles). The turn is drawn only:
// layout and hit-testing keep the upright rectangle.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Image : public Component {
 public:
  std::string sprite;  // empty: a plain rectangle
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float fillAmount = 1.0f;  // [0, 1], horizontal fill (bars)
  float rotation = 0.0f;    // [deg], counter-clockwise on the screen

  static void reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("rotation", &Image::rotation);
  }
};

}  // namespace engine
