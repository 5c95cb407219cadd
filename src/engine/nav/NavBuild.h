#pragma once
// Builds a tiled Detour nav mesh from a triangle soup with Recast. Only tiles that some
// triangle touches are built, so platforms scattered over a large world stay cheap.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;

namespace engine {

struct NavGeometry {
  std::vector<float> verts;    // x, y, z per vertex, world space
  std::vector<int> tris;       // three vertex indices per triangle
  std::vector<unsigned char> walkable;  // per triangle: 1 walkable surface, 0 obstacle

  void addBox(const Mat4& toWorld, bool walkable);   // unit cube around the origin
  void addQuad(const Mat4& toWorld, float half, bool walkable);  // XZ square of half size `half`
  int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

struct NavBuildSettings {
  float cellSize = 0.15f;     // [units]
  float cellHeight = 0.1f;    // [units]
  float agentHeight = 1.8f;   // [units]
  float agentRadius = 0.3f;   // [units]
  float agentClimb = 0.35f;   // highest step walked up, [units]
  float maxSlope = 45.0f;     // [deg]
  int tileCells = 128;        // cells along a tile's side
};

struct NavBuildResult {
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh{nullptr, nullptr};
  int tiles = 0;
  int polygons = 0;
};

// An empty result (mesh == nullptr) when there is nothing walkable.
NavBuildResult buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings = {});

}  // namespace engine
