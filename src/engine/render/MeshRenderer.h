#pragma once
// Draws a generated mesh named in scene data ("box", "cylinder", "sphere", "plane", "quad", or
// a mesh the renderer builds, such as a track along a path) with a colour and an optional texture.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;  // empty: plain colour

  static void reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color).field("texture", &MeshRenderer::texture);
  }
};

}  // namespace engine
