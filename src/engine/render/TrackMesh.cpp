/*
 * Reads the track's node positions afresh from the path object's direct children on every call,
 * keeping no copy.
 */
#include "engine/render/TrackMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

std::vector<Vec3> TrackMesh::nodePositions() const {
  std::vector<Vec3> out;
  if (!path) {
    if (!warned_) {
      const Scene* s = gameObject().scene();
      Log::warn((s ? s->name() : std::string("?")) + ": " + gameObject().path() + ": TrackMesh.path: no path object");
      // Not reset later, so losing a path again logs nothing.
      warned_ = true;
    }
    return out;
  }
  for (GameObject* n : path->children()) out.push_back(n->position());
  return out;
}

}  // namespace engine
