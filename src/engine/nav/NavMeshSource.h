#pragma once
// Marks shapes as nav mesh input: a walkable floor (platforms, station floors, paths) or,
// with walkable false, an obstacle that agents walk around (benches, pillars). A shape is an
// object's MeshRenderer mesh ("plane" 10 x 10; "box", "cylinder" and "sphere" as their 1 x 1 x 1
// box) under its world transform. Without `geometry` the source is its own object's shape;
// with it, every active shape in that object's subtree, so a whole station can be marked at
// once: floors are walkable by their slope, and whatever stands on them taller than a step
// is walked around. The nav mesh is rebuilt on the next nav step after a source comes or goes.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

struct NavGeometry;

class NavMeshSource : public Component {
 public:
  bool walkable = true;
  GameObject* geometry = nullptr;  // a subtree of shapes instead of this object's own

  void addTo(NavGeometry& g) const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<NavMeshSource>& t) {
    t.field("walkable", &NavMeshSource::walkable).field("geometry", &NavMeshSource::geometry);
  }
};

}  // namespace engine
