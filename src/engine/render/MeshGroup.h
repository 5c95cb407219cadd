#pragma once
// Still parts drawn as one mesh: each a generated mesh ("box", "cylinder", "carbody", ...)
// placed, sized and coloured within the object, merged once by the renderer into a single
// mesh drawn with the object. A rail car's body, windows, doors, roof kit and bogie frames
// are one of these: one scene object and one draw in place of seventy. Blended parts (alpha
// below 1) do not belong here: the merged mesh is drawn opaque.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

class MeshGroup : public Component {
 public:
  static constexpr std::size_t kFloatsPerPart = 13;
  std::vector<std::string> meshes;  // one generated mesh name a part
  // kFloatsPerPart a part, in the order of `meshes`: position x y z, rotation x y z [degrees,
  // as an object's], scale x y z, colour r g b a. A part without all 13 is left out.
  std::vector<float> placements;

  // The parts with their matrices (translation * rotation * scale, as an object's).
  std::vector<MeshPart> parts() const;

  static void reflect(TypeBuilder<MeshGroup>& t) {
    t.field("meshes", &MeshGroup::meshes).field("placements", &MeshGroup::placements);
  }
};

}  // namespace engine
