#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

using Tri = std::array<float, 9>;  // the three corners' positions

// Indices are used unchecked, so they must be in range; one or two left over at the end are
// ignored.
std::vector<Tri> triangles(const MeshData& m) {
  std::vector<Tri> out;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Tri t{};
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = m.vertices[m.indices[i + std::size_t(k)]].position;
      t[std::size_t(3 * k)] = p.x, t[std::size_t(3 * k + 1)] = p.y, t[std::size_t(3 * k + 2)] = p.z;
    }
    out.push_back(t);
  }
  return out;
}

TEST(SplitIntoTiles, PiecesHoldEveryTriangleOnceWithItsOwnCorners) {
  MeshData plane;
  ASSERT_TRUE(buildNamedMesh("plane", plane));
  for (int grid : {1, 3, 6}) {
    SCOPED_TRACE(grid);
    const std::vector<MeshData> pieces = splitIntoTiles(plane, grid);
    ASSERT_EQ(pieces.size(), std::size_t(grid * grid)) << "the plane reaches every cell";
    std::vector<Tri> whole = triangles(plane), joined;
    std::size_t corners = 0;
    for (const MeshData& p : pieces) {
      for (std::uint32_t i : p.indices) ASSERT_LT(i, p.vertices.size());
      const std::vector<Tri> t = triangles(p);
      joined.insert(joined.end(), t.begin(), t.end());
      corners += p.vertices.size();
      // A piece spans about its share of the 10 x 10 plane.
      float lo = 1e9f, hi = -1e9f;
      for (const MeshVertex& v : p.vertices) lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
      EXPECT_LE(hi - lo, 10.0f / float(grid) + 0.2f);
    }
    std::sort(whole.begin(), whole.end());
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, whole);
    EXPECT_LT(corners, plane.vertices.size() + std::size_t(4 * 37 * grid)) << "only the corners a piece uses";
  }
}

TEST(SplitIntoTiles, NothingToCutGivesNoPiecesAndBadCornersAreSkipped) {
  EXPECT_TRUE(splitIntoTiles(MeshData{}, 4).empty());
  MeshData m;
  m.vertices = {{Vec3(0), Vec3(0, 1, 0), Vec2(0)}, {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec2(0)}, {Vec3(0, 0, 1), Vec3(0, 1, 0), Vec2(0)}};
  m.indices = {0, 1, 2, 0, 1, 7};  // the second triangle names a corner that is not there
  EXPECT_TRUE(splitIntoTiles(m, 0).empty());
  const std::vector<MeshData> pieces = splitIntoTiles(m, 2);
  // Cells without a triangle give no piece, so a 2 x 2 grid yields one here, not four.
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].indices.size(), 3u);
}

TEST(LowDetailMeshes, FarStandInsHaveFewerTriangles) {
  for (const char* name : {"sphere", "cylinder", "crown", "hill", "disc"}) {
    SCOPED_TRACE(name);
    const std::string lo = lowDetailMesh(name);
    ASSERT_FALSE(lo.empty());
    MeshData full, cheap;
    ASSERT_TRUE(buildNamedMesh(name, full));
    ASSERT_TRUE(buildNamedMesh(lo, cheap));
    EXPECT_LT(cheap.indices.size() * 2, full.indices.size());
  }
  EXPECT_TRUE(lowDetailMesh("box").empty());
}

// Parts placed and coloured: a unit box moved, stretched and turned; a mirrored one still faces
// out; far away the small part is left out and the cylinder is its cheap stand-in.
TEST(MergedMeshes, PartsKeepTheirPlaceColourAndOutsideAndFarOnesAreLighter) {
  auto part = [](const char* mesh, Vec3 at, Vec3 size, Color c, float yaw = 0.0f) {
    MeshPart p;
    p.mesh = mesh;
    p.local = glm::mat4_cast(quatFromEuler(Vec3(0, yaw, 0)));
    p.local[0] *= size.x;
    p.local[1] *= size.y;
    p.local[2] *= size.z;
    p.local[3] = Vec4(at, 1.0f);
    p.color = c;
    return p;
  };
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  const std::vector<MeshPart> parts = {part("box", Vec3(10, 0, 0), Vec3(2, 4, 6), red, 90.0f),
                                       part("box", Vec3(-10, 0, 0), Vec3(-1, 1, 1), blue),
                                       part("cylinder", Vec3(0, 5, 0), Vec3(1), red),
                                       part("box", Vec3(0, -5, 0), Vec3(0.1f), blue)};
  MeshData m;
  ASSERT_TRUE(buildMergedMesh(parts, false, 0.2f, m));
  MeshData box, cyl, cylLo;
  ASSERT_TRUE(buildNamedMesh("box", box));
  ASSERT_TRUE(buildNamedMesh("cylinder", cyl));
  ASSERT_TRUE(buildNamedMesh("cylinder~lo", cylLo));
  ASSERT_EQ(m.vertices.size(), 3 * box.vertices.size() + cyl.vertices.size());
  ASSERT_EQ(m.indices.size(), 3 * box.indices.size() + cyl.indices.size());

  // The first box, turned a quarter round: 6 wide along X, 4 high, 2 deep, in red.
  const std::size_t n = box.vertices.size();
  Vec3 lo(1e9f), hi(-1e9f);
  for (std::size_t i = 0; i < n; ++i) {
    lo = glm::min(lo, m.vertices[i].position);
    hi = glm::max(hi, m.vertices[i].position);
    EXPECT_EQ(m.vertices[i].color, red);
    EXPECT_NEAR(glm::length(m.vertices[i].normal), 1.0f, 1e-4f);
  }
  EXPECT_NEAR(hi.x - lo.x, 6.0f, 1e-4f);
  EXPECT_NEAR(hi.y - lo.y, 4.0f, 1e-4f);
  EXPECT_NEAR(hi.z - lo.z, 2.0f, 1e-4f);
  EXPECT_NEAR((hi.x + lo.x) / 2, 10.0f, 1e-4f);
  // Every triangle of both boxes turns its front (counter-clockwise) away from its centre.
  for (int b = 0; b < 2; ++b) {
    SCOPED_TRACE(b == 0 ? "turned box" : "mirrored box");
    const Vec3 centre(b == 0 ? 10.0f : -10.0f, 0, 0);
    for (std::size_t i = std::size_t(b) * box.indices.size(); i < std::size_t(b + 1) * box.indices.size(); i += 3) {
      const Vec3 p0 = m.vertices[m.indices[i]].position, p1 = m.vertices[m.indices[i + 1]].position,
                 p2 = m.vertices[m.indices[i + 2]].position;
      const Vec3 face = glm::cross(p1 - p0, p2 - p0);
      EXPECT_GT(glm::dot(face, (p0 + p1 + p2) / 3.0f - centre), 0.0f);
      EXPECT_GT(glm::dot(face, m.vertices[m.indices[i]].normal), 0.0f) << "the normal faces out too";
    }
  }
  EXPECT_EQ(m.vertices[n].color, blue);

  MeshData far;
  ASSERT_TRUE(buildMergedMesh(parts, true, 0.2f, far));
  EXPECT_EQ(far.vertices.size(), 2 * box.vertices.size() + cylLo.vertices.size()) << "the 0.1 box left out";
}

TEST(MergedMeshes, AnUnknownPartIsNamedAndTheRestStillMerged) {
  MeshPart good, odd;
  good.mesh = "box";
  odd.mesh = "teapot";
  MeshData m;
  std::string unknown;
  EXPECT_FALSE(buildMergedMesh({odd, good, odd}, false, 0.0f, m, &unknown));
  EXPECT_EQ(unknown, "teapot");
  MeshData box;
  ASSERT_TRUE(buildNamedMesh("box", box));
  EXPECT_EQ(m.vertices.size(), box.vertices.size());
  EXPECT_TRUE(buildMergedMesh({}, false, 0.0f, m));
  EXPECT_TRUE(m.vertices.empty());
}

}  // namespace

namespace {

// Faces (quads of four corners with one normal) of `m` whose normal is close to `n`.
int facesFacing(const MeshData& m, const Vec3& n) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < m.vertices.size(); i += 4)
    if (glm::dot(m.vertices[i].normal, n) > 0.99f) ++count;
  return count;
}

// A straight track along +Z: an open one closes both ends of its rails and bed and nothing in
// between; a closed loop has no ends; nothing faces down into the ground.
TEST(TrackMeshes, OnlyFacesThatCanShowAreBuilt) {
  struct Case {
    bool loop;
    int railEnds, bedEnds;  // faces along -Z plus +Z
  };
  const std::vector<Vec3> straight = {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 20), Vec3(0, 0, 30)};
  for (const Case& c : {Case{false, 4, 2}, Case{true, 0, 0}}) {
    SCOPED_TRACE(c.loop ? "loop" : "open");
    const std::vector<TrackChunk> chunks = buildTrackChunks(straight, c.loop, TrackShape{}, 1000.0f);
    ASSERT_EQ(chunks.size(), 1u);
    const TrackChunk& t = chunks[0];
    if (!c.loop) {
      EXPECT_EQ(facesFacing(t.rails, Vec3(0, 0, 1)) + facesFacing(t.rails, Vec3(0, 0, -1)), c.railEnds);
      EXPECT_EQ(facesFacing(t.bed, Vec3(0, 0, 1)) + facesFacing(t.bed, Vec3(0, 0, -1)), c.bedEnds);
      EXPECT_EQ(facesFacing(t.rails, Vec3(0, 0, -1)), 2) << "each rail closed where the track starts";
    } else {
      // The loop's closing piece runs back along -Z; still no end faces anywhere.
      int ends = 0;
      for (const MeshData* m : {&t.rails, &t.bed})
        ends += facesFacing(*m, Vec3(0, 0, 1)) + facesFacing(*m, Vec3(0, 0, -1));
      EXPECT_EQ(ends, 0);
    }
    for (const MeshData* m : {&t.rails, &t.bed, &t.sleepers}) EXPECT_EQ(facesFacing(*m, Vec3(0, -1, 0)), 0);
    EXPECT_GT(facesFacing(t.sleepers, Vec3(0, 1, 0)), 30) << "a sleeper every 0.75 units";
    EXPECT_EQ(facesFacing(t.rails, Vec3(0, 1, 0)), 2 * (c.loop ? 4 : 3)) << "two rails a piece";
  }
}

}  // namespace
