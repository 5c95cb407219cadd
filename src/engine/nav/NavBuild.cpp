/*
 * Builds the mesh in two stages: buildNavMesh sorts triangles into the grid tiles they touch, then
 * buildTile runs Recast on each of those tiles and packs the polygons for Detour. Both stages work
 * from the same origin, cell size and border width, so each tile sees the geometry just past its
 * edges and lines up with its neighbours. The geometry arrays must stay in step, with three
 * indices and one walkable flag per triangle. Tile data belongs to the mesh once it has been
 * added, and is freed here if adding fails.
 */
#include "engine/nav/NavBuild.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Detour's default query filter passes over polygons whose flags are 0, so walkable ones need at
// least one bit.
constexpr unsigned short kWalkFlag = 1;

// Stored as the deleter of NavBuildResult::mesh, so the header can own a dtNavMesh it only
// forward-declares.
void freeMesh(dtNavMesh* m) { dtFreeNavMesh(m); }

// Frees a Recast object on every way out of buildTile, including the early returns. Copying is
// disabled because two owners would free the same pointer twice.
template <class T, void (*Free)(T*)> struct Owned {
  T* p;
  explicit Owned(T* v) : p(v) {}
  ~Owned() { Free(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// Starts inside out, so the first point added sets both corners.
struct Bounds {
  float min[3] = {1e30f, 1e30f, 1e30f};
  float max[3] = {-1e30f, -1e30f, -1e30f};
  void add(const float* v) {
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], v[i]);
      max[i] = std::max(max[i], v[i]);
    }
  }
};

// The indices still point into the shared NavGeometry::verts; areas holds one walkable flag per
// triangle.
struct TileInput {
  std::vector<int> tris;
  std::vector<unsigned char> areas;
};

// One tile's polygons as Detour data; nullptr when the tile holds no walkable polygon.
unsigned char* buildTile(const NavGeometry& g, const TileInput& in, const NavBuildSettings& s, int tx, int tz,
                         const float* origin, float tileWorld, float minY, float maxY, int& dataSize, int& polys) {
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Rounding goes against the agent: height and radius up, climb down. With the defaults, a climb
  // of 0.35 over cells 0.1 high gives 3 cells, so steps count as climbable up to 0.3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes are counted in cells: 64 cells of side 0.15 cover 1.44 square units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileCells;
  // The margin lets erosion and region building see past the tile's edge. With the defaults it is
  // 2 + 3 = 5 cells, making the grid 128 + 10 = 138 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.bmin[0] = origin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = minY;
  cfg.bmin[2] = origin[2] + tz * tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = origin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = maxY;
  cfg.bmax[2] = origin[2] + (tz + 1) * tileWorld + cfg.borderSize * cfg.cs;

  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
  const int nv = static_cast<int>(g.verts.size() / 3);
  const int nt = static_cast<int>(in.tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, in.tris.data(), nt, areas.data());
  // Must follow the slope marking, which would otherwise make flat obstacle tops walkable.
  // Obstacles are still rasterized, so they block the space they fill.
  for (int i = 0; i < nt; ++i)
    if (!in.areas[static_cast<std::size_t>(i)]) areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, in.tris.data(), areas.data(), nt, *solid.p, cfg.walkableClimb))
    return nullptr;
  // The filters change the walkable marks of the solid spans, so they have to finish before the
  // compact field is built from them.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p)) return nullptr;
  // Shrinks the walkable area by the agent's radius, so the agent's centre may go right up to a
  // polygon's edge.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return nullptr;
  // Monotone regions: no distance field, and platforms are plain rectangles anyway.
  if (!rcBuildRegionsMonotone(&ctx, *chf.p, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) return nullptr;
  if (cset.p->nconts == 0) return nullptr;
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) return nullptr;
  if (pmesh.p->npolys == 0) return nullptr;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.p))
    return nullptr;
  for (int i = 0; i < pmesh.p->npolys; ++i) pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = pmesh.p->verts;
  p.vertCount = pmesh.p->nverts;
  p.polys = pmesh.p->polys;
  p.polyAreas = pmesh.p->areas;
  p.polyFlags = pmesh.p->flags;
  p.polyCount = pmesh.p->npolys;
  p.nvp = pmesh.p->nvp;
  p.detailMeshes = dmesh.p->meshes;
  p.detailVerts = dmesh.p->verts;
  p.detailVertsCount = dmesh.p->nverts;
  p.detailTris = dmesh.p->tris;
  p.detailTriCount = dmesh.p->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  p.tileX = tx;
  // Detour's tile y is the second horizontal axis, z here.
  p.tileY = tz;
  p.tileLayer = 0;
  rcVcopy(p.bmin, pmesh.p->bmin);
  rcVcopy(p.bmax, pmesh.p->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&p, &data, &dataSize)) return nullptr;
  polys = pmesh.p->npolys;
  return data;
}

// Rounds up to a power of two: 5 gives 8, 8 stays 8 and 0 gives 1.
unsigned nextPow2(unsigned v) {
  unsigned p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounds down: 8 gives 3, and both 0 and 1 give 0.
unsigned ilog2(unsigned v) {
  unsigned r = 0;
  while (v >>= 1) ++r;
  return r;
}

}  // namespace

void NavGeometry::addBox(const Mat4& m, bool isWalkable) {
  const int base = static_cast<int>(verts.size() / 3);
  // The bits of i pick the corner: bit 0 is x, bit 1 y, bit 2 z, so corner 6 is (-0.5, 0.5, 0.5).
  // The face table depends on this numbering.
  for (int i = 0; i < 8; ++i) {
    const Vec4 p = m * Vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
    verts.insert(verts.end(), {p.x, p.y, p.z});
  }
  // Counter-clockwise seen from outside, as Recast wants for walkable tops (y up).
  static const int kFaces[12][3] = {
      {2, 6, 7}, {2, 7, 3},  // +y
      {0, 1, 5}, {0, 5, 4},  // -y
      {1, 3, 7}, {1, 7, 5},  // +x
      {0, 4, 6}, {0, 6, 2},  // -x
      {4, 5, 7}, {4, 7, 6},  // +z
      {0, 2, 3}, {0, 3, 1},  // -z
  };
  for (const auto& f : kFaces) {
    tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
    walkable.push_back(isWalkable ? 1 : 0);
  }
}

void NavGeometry::addQuad(const Mat4& m, float half, bool isWalkable) {
  const int base = static_cast<int>(verts.size() / 3);
  const float c[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  for (const auto& xz : c) {
    const Vec4 p = m * Vec4(xz[0], 0.0f, xz[1], 1.0f);
    verts.insert(verts.end(), {p.x, p.y, p.z});
  }
  // The order 0, 2, 1 makes the normal point up (+y); the reverse would fail Recast's slope test.
  tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  walkable.insert(walkable.end(), {static_cast<unsigned char>(isWalkable), static_cast<unsigned char>(isWalkable)});
}

NavBuildResult buildNavMesh(const NavGeometry& g, const NavBuildSettings& s) {
  NavBuildResult out;
  const int nt = g.triangleCount();
  if (nt == 0) return out;
  Bounds all;
  for (std::size_t i = 0; i + 2 < g.verts.size(); i += 3) all.add(&g.verts[i]);
  const float tileWorld = s.tileCells * s.cellSize;
  const float origin[3] = {all.min[0], all.min[1], all.min[2]};
  // Has to equal buildTile's border, or a tile would miss triangles lying in its margin. The
  // defaults give 5 * 0.15 = 0.75 units.
  const float border = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;

  // Triangles of each touched tile, keyed by tile coordinates.
  struct Key {
    int x, z;
    bool operator<(const Key& o) const { return x != o.x ? x < o.x : z < o.z; }
  };
  std::vector<std::pair<Key, TileInput>> tiles;
  // Finds or inserts a tile while keeping the vector sorted by key. The returned reference holds
  // only until the next insertion.
  auto tileOf = [&](Key k) -> TileInput& {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), k, [](const auto& e, Key kk) { return e.first < kk; });
    if (it == tiles.end() || it->first < k || k < it->first) it = tiles.insert(it, {k, TileInput{}});
    return it->second;
  };
  for (int t = 0; t < nt; ++t) {
    Bounds b;
    for (int j = 0; j < 3; ++j) b.add(&g.verts[static_cast<std::size_t>(g.tris[static_cast<std::size_t>(t * 3 + j)]) * 3]);
    // A triangle goes to each tile its padded bounds touch. With tiles of 19.2 units, one spanning
    // x = 19.0 to 19.1 from the origin reaches 19.85 and so joins tiles 0 and 1.
    const int x0 = static_cast<int>(std::floor((b.min[0] - border - origin[0]) / tileWorld));
    const int x1 = static_cast<int>(std::floor((b.max[0] + border - origin[0]) / tileWorld));
    const int z0 = static_cast<int>(std::floor((b.min[2] - border - origin[2]) / tileWorld));
    const int z1 = static_cast<int>(std::floor((b.max[2] + border - origin[2]) / tileWorld));
    // Padding can reach below the origin, but no geometry starts there, so negative tiles are
    // skipped.
    for (int x = std::max(0, x0); x <= x1; ++x) {
      for (int z = std::max(0, z0); z <= z1; ++z) {
        TileInput& ti = tileOf({x, z});
        ti.tris.insert(ti.tris.end(), g.tris.begin() + t * 3, g.tris.begin() + t * 3 + 3);
        ti.areas.push_back(g.walkable[static_cast<std::size_t>(t)]);
      }
    }
  }

  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) return out;
  out.mesh = {mesh, freeMesh};
  const unsigned maxTiles = nextPow2(static_cast<unsigned>(tiles.size()));
  // Tile and polygon numbers share 22 bits, leaving 10 for the salt in a 32-bit reference. Five
  // tiles round up to 8, which takes 3 bits and leaves 19 for polygons.
  const unsigned tileBits = std::min(ilog2(maxTiles), 14u);
  dtNavMeshParams params{};
  rcVcopy(params.orig, origin);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = static_cast<int>(1u << tileBits);
  params.maxPolys = static_cast<int>(1u << (22 - tileBits));
  if (dtStatusFailed(mesh->init(&params))) {
    out.mesh.reset();
    return out;
  }
  // The headroom lets a full agent height fit above the highest surface, and gives flat geometry a
  // box with some height.
  const float minY = all.min[1] - 1.0f, maxY = all.max[1] + s.agentHeight + 1.0f;
  for (const auto& [key, input] : tiles) {
    int size = 0, polys = 0;
    unsigned char* data = buildTile(g, input, s, key.x, key.z, origin, tileWorld, minY, maxY, size, polys);
    if (!data) continue;
    // With this flag the mesh frees the data itself, but only after a successful add; on failure
    // it is still ours.
    if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      Log::warn("nav mesh: tile " + std::to_string(key.x) + "," + std::to_string(key.z) + " could not be added");
      continue;
    }
    ++out.tiles;
    out.polygons += polys;
  }
  if (out.tiles == 0) out.mesh.reset();
  return out;
}

}  // namespace engine
