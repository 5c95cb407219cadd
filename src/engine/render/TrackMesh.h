#pragma once
// Rails and sleepers drawn along a path. `path` is the path object; its direct children, in
// order, are the track nodes (their world positions are used). The renderer builds the mesh in
// world space (the TrackMesh's own transform is ignored) and rebuilds it when a node moves.
// Scene data: {"type": "TrackMesh", "path": {"ref": "<id of the path object>"}}.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class TrackMesh : public Component {
 public:
  GameObject* path = nullptr;
  bool loop = false;                      // join the last node back to the first
  float gauge = 1.435f;                   // between the rails' centres, [world units]
  float sleeperSpacing = 0.75f;           // [world units]
  Color railColor{0.45f, 0.45f, 0.48f, 1.0f};
  Color sleeperColor{0.36f, 0.26f, 0.18f, 1.0f};
  Color bedColor{0.52f, 0.47f, 0.40f, 1.0f};  // the ballast under the sleepers

  // The nodes' world positions now; empty (with one log line per object) without a path.
  std::vector<Vec3> nodePositions() const;

  static void reflect(TypeBuilder<TrackMesh>& t) {
    t.field("path", &TrackMesh::path)
        .field("loop", &TrackMesh::loop)
        .field("gauge", &TrackMesh::gauge)
        .field("sleeperSpacing", &TrackMesh::sleeperSpacing)
        .field("railColor", &TrackMesh::railColor)
        .field("sleeperColor", &TrackMesh::sleeperColor)
        .field("bedColor", &TrackMesh::bedColor);
  }

 private:
  mutable bool warned_ = false;
};

}  // namespace engine
