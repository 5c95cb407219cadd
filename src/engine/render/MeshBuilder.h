#pragma once
// Generated meshes, all centred on their object's origin in local units:
//   "box"      1 x 1 x 1 cube
//   "cylinder" radius 0.5, height 1 along +Y (24 sides)
//   "sphere"   radius 0.5
//   "plane"    10 x 10 on XZ facing +Y, texture repeated 10 times
//   "quad"     1 x 1 on XY, seen from both sides
// and the track meshes TrackMesh asks for (rails and sleepers along a node list, in world space).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// False for a name that is not one of the generated meshes above.
bool buildNamedMesh(const std::string& name, MeshData& out);

// A box of half extents `half` along the given (unit) axes around `centre`, appended.
void appendBox(MeshData& m, const Vec3& centre, const Vec3& axisX, const Vec3& axisY, const Vec3& axisZ,
               const Vec3& half);

struct TrackShape {
  float gauge = 1.435f;           // distance between the rails' centres, [world units]
  float railWidth = 0.08f;        // [world units]
  float railHeight = 0.16f;       // [world units]
  float sleeperSpacing = 0.75f;   // centre to centre, [world units]
  float sleeperLength = 2.4f;     // across the track, [world units]
  float sleeperWidth = 0.22f;     // along the track, [world units]
  float sleeperHeight = 0.12f;    // [world units]
};
// Rails and sleepers along `nodes` (world positions, in order); a list of fewer than two
// nodes gives empty meshes.
void buildTrack(const std::vector<Vec3>& nodes, bool loop, const TrackShape& shape, MeshData& rails,
                MeshData& sleepers);

}  // namespace engine
