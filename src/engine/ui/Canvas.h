#pragma once
// A 2D interface root. Its RectTransform children are laid out against a 1280x720 reference
// scaled to the window (render/ draws them after the 3D pass, in sortingOrder).
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280.0f;   // [px]
  static constexpr float kReferenceHeight = 720.0f;   // [px]
  int sortingOrder = 0;  // higher draws later (on top)

  static void reflect(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }
};

}  // namespace engine
