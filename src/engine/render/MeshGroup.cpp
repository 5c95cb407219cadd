/*
 * Unpacks the flat placement floats into a mesh name, matrix and colour for each part that both
 * lists cover in full.
 */
#include "engine/render/MeshGroup.h"

#include <algorithm>

namespace engine {

std::vector<MeshPart> MeshGroup::parts() const {
  std::vector<MeshPart> out;
  const std::size_t n = std::min(meshes.size(), placements.size() / kFloatsPerPart);
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float* f = &placements[i * kFloatsPerPart];
    MeshPart p;
    p.mesh = meshes[i];
    p.local = glm::mat4_cast(quatFromEuler(Vec3(f[3], f[4], f[5])));
    // Scaling the rotation's columns equals rotation * scale, so sizes follow the part's own axes.
    p.local[0] *= f[6];
    p.local[1] *= f[7];
    p.local[2] *= f[8];
    p.local[3] = Vec4(f[0], f[1], f[2], 1.0f);
    p.color = Color(f[9], f[10], f[11], f[12]);
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace engine
