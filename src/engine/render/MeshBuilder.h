#pragma once
// Generated meshes, all centred on their object's origin in local units:
//   "box"      1 x 1 x 1 cube
//   "cylinder" radius 0.5, height 1 along +Y (24 sides)
//   "sphere"   radius 0.5
//   "plane"    10 x 10 on XZ facing +Y, texture repeated 10 times
//   "quad"     1 x 1 on XY, seen from both sides
//   "crown"    a lumpy low-poly ball of radius about 0.5 (tree crowns), 20 faces
//   "cone"     radius 0.5, height 1 along +Y, 8 faces (pines, roofs of kiosks)
//   "disc"     radius 0.5 on XZ facing +Y (lakes, ponds, round platforms)
//   "patch"    a disc in one ring of 20 sides: a shade of grass on the ground, small enough
//              that fog needs no corners inside it
//   "hill"     a faceted mound of radius 0.5 on XZ, base at y = 0, top at y = 1
//   "roof"     a gabled roof 1 x 1 x 1, ridge along Z at the top, eaves along the X sides
//   "hip"      a hipped roof 1 x 1 x 1, eaves all round, a ridge along Z half its length
//   "slab"     the box without baked occlusion: boards and faces that must read evenly
//   "blob"     a soft round shadow of radius 0.5 on XZ; drawn blended, after the opaque pass
//   "carbody"  a rail car's cross-section swept along Z, 1 x 1 x 1: rounded roof, sides that
//              tuck in below the windows, a skirt; "carroof" the upper curve of its roof, just
//              outside it (for the roof's own colour)
//   "nose1" "nose2" "nose3"  the same section lofted into a cab end over z = -0.5..0.5 (blunt,
//              sloped, long and pointed), the full section at -0.5; "noseN~glass" the
//              windscreen and cab windows of it, just proud of its surface
// Boxes, car bodies, noses, roofs, cones and crowns carry baked ambient occlusion: darker
// towards their foot and underneath, where they meet what they stand on.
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
  float ao = 1.0f;  // how much of the sky reaches the corner, 0..1 (baked ambient occlusion)
  Color color{1.0f};  // multiplies the instance's colour; white but in merged meshes
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// False for a name that is not one of the generated meshes above.
bool buildNamedMesh(const std::string& name, MeshData& out);

// What a nose mesh ("nose1".."nose3") keeps of the full section at its tip (z = 0.5): the
// width and the height over the bottom, as fractions; zeros for another name.
struct NoseTip {
  float width = 0.0f, height = 0.0f;
};
NoseTip noseTip(const std::string& name);

// One part of a merged mesh: a generated mesh placed by `local` in the merged mesh's space,
// in its own colour.
struct MeshPart {
  std::string mesh;
  Mat4 local{1.0f};
  Color color{1.0f};
};
// `parts` as one mesh, each part's corners moved by its matrix and coloured with its colour:
// still parts that move together cost one draw and one instance. `lowDetail` takes each
// part's far stand-in and leaves out parts smaller than `smallest` across [units]. False when
// a part names no generated mesh (that part's name in `unknown`; the rest is merged).
bool buildMergedMesh(const std::vector<MeshPart>& parts, bool lowDetail, float smallest, MeshData& out,
                     std::string* unknown = nullptr);

// The cheaper stand-in for `name` the renderer draws far away ("sphere" -> "sphere~lo",
// "disc" -> "disc~lo");
// empty when the mesh has none.
std::string lowDetailMesh(const std::string& name);

// `m` cut into at most grid x grid pieces by where each triangle's centre falls on XZ, each
// with only the corners it uses; the same triangles in the same order within a piece, so the
// pieces draw exactly what `m` draws. Empty pieces are left out.
std::vector<MeshData> splitIntoTiles(const MeshData& m, int grid);

// A box of half extents `half` along the given (unit) axes around `centre`, appended, with the
// faces in `faces` (bits of BoxFace; faces nobody can see are left out to save triangles).
enum BoxFace : unsigned { kPlusX = 1, kMinusX = 2, kPlusY = 4, kMinusY = 8, kPlusZ = 16, kMinusZ = 32, kAllFaces = 63 };
void appendBox(MeshData& m, const Vec3& centre, const Vec3& axisX, const Vec3& axisY, const Vec3& axisZ,
               const Vec3& half, unsigned faces = kAllFaces);

struct TrackShape {
  float gauge = 1.435f;           // distance between the rails' centres, [world units]
  float railWidth = 0.08f;        // [world units]
  float railHeight = 0.16f;       // [world units]
  float sleeperSpacing = 0.75f;   // centre to centre, [world units]
  float sleeperLength = 2.4f;     // across the track, [world units]
  float sleeperWidth = 0.22f;     // along the track, [world units]
  float sleeperHeight = 0.12f;    // [world units]
  float bedMargin = 0.6f;         // ballast beyond the sleepers' ends, each side, [world units]
  float bedHeight = 0.12f;        // [world units]
};
// Rails and sleepers along `nodes` (world positions, in order); a list of fewer than two
// nodes gives empty meshes. Faces that lie on what is under them, or inside the next piece of
// the same rail or bed, are left out; an open track keeps the faces at its two ends.
void buildTrack(const std::vector<Vec3>& nodes, bool loop, const TrackShape& shape, MeshData& rails,
                MeshData& sleepers);

// The same track cut into pieces of about `chunkLength` along it, each with its ballast bed,
// so that the renderer can leave out what a camera does not see.
struct TrackChunk {
  MeshData rails, sleepers, bed;
};
std::vector<TrackChunk> buildTrackChunks(const std::vector<Vec3>& nodes, bool loop, const TrackShape& shape,
                                         float chunkLength);

}  // namespace engine
