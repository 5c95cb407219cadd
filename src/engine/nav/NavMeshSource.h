#pragma once
// Marks its object's shape as nav mesh input: a walkable floor (platforms, station floors,
// paths) or, with walkable false, an obstacle that agents walk around (benches, pillars).
// The shape is the object's MeshRenderer mesh ("plane" 10 x 10, anything else its 1 x 1 x 1
// box) under the object's world transform. The nav mesh is rebuilt on the next nav step after
// a source is switched on or off.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

struct NavGeometry;

class NavMeshSource : public Component {
 public:
  bool walkable = true;

  void addTo(NavGeometry& g) const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<NavMeshSource>& t) { t.field("walkable", &NavMeshSource::walkable); }
};

}  // namespace engine
