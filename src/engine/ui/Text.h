#pragma once
// A text label. Headless runs keep the text; the renderer draws it from the DejaVu atlas.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  int fontSize = 24;        // [px] at the 1280x720 reference
  int alignment = 4;        // 0..8: upper left, upper centre, ... lower right (row major); 4 = middle centre

  static void reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment);
  }
};

}  // namespace engine
