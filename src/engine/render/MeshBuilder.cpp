#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Corners go counter-clockwise as seen from the side n points to. The normal is stored as given,
// not worked out from the corners, so a wrong order gives a face that is lit from one side and
// wound for the other.
void addQuad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n, Vec2 uvScale) {
  // Indices are offset by the vertices already there, which lets several quads share one mesh.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, Vec2(0, 0) * uvScale});
  m.vertices.push_back({b, n, Vec2(1, 0) * uvScale});
  m.vertices.push_back({c, n, Vec2(1, 1) * uvScale});
  m.vertices.push_back({d, n, Vec2(0, 1) * uvScale});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Radius 0.5 and height 1, centred on the origin. Each side adds 10 vertices and 4 triangles (24
// sides: 240 and 96). Wall and cap corners are separate although they coincide, because the wall
// normals point outwards and the cap normals straight up or down.
void cylinder(MeshData& m, int sides) {
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vec3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n0 = glm::normalize(p0), n1 = glm::normalize(p1);
    // The last side ends at u = 1 while the first starts at 0, so the texture closes without
    // running backwards over one side.
    const float u0 = float(i) / sides, u1 = float(i + 1) / sides;
    m.vertices.push_back({p0 + Vec3(0, -0.5f, 0), n0, {u0, 0}});
    m.vertices.push_back({p1 + Vec3(0, -0.5f, 0), n1, {u1, 0}});
    m.vertices.push_back({p1 + Vec3(0, 0.5f, 0), n1, {u1, 1}});
    m.vertices.push_back({p0 + Vec3(0, 0.5f, 0), n0, {u0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    // caps: a fan triangle each
    const auto c = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({Vec3(0, 0.5f, 0), Vec3(0, 1, 0), {0.5f, 0.5f}});
    m.vertices.push_back({p0 + Vec3(0, 0.5f, 0), Vec3(0, 1, 0), Vec2(p0.x, p0.z) + 0.5f});
    m.vertices.push_back({p1 + Vec3(0, 0.5f, 0), Vec3(0, 1, 0), Vec2(p1.x, p1.z) + 0.5f});
    m.vertices.push_back({Vec3(0, -0.5f, 0), Vec3(0, -1, 0), {0.5f, 0.5f}});
    m.vertices.push_back({p0 + Vec3(0, -0.5f, 0), Vec3(0, -1, 0), Vec2(p0.x, p0.z) + 0.5f});
    m.vertices.push_back({p1 + Vec3(0, -0.5f, 0), Vec3(0, -1, 0), Vec2(p1.x, p1.z) + 0.5f});
    m.indices.insert(m.indices.end(), {c, c + 2, c + 1, c + 3, c + 4, c + 5});
  }
}

// Rows climb from the bottom pole (v = 0) to the top (v = 1). The indices count from 0 with no
// base offset, so m must be empty on entry, as it is after buildNamedMesh clears its output.
void sphere(MeshData& m, int rings, int segments) {
  for (int r = 0; r <= rings; ++r) {
    const float v = float(r) / rings, phi = v * kPi;
    // The column at s == segments repeats the positions of column 0 with u = 1 instead of 0, so
    // each row has segments + 1 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / segments, th = u * 2 * kPi;
      const Vec3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
      m.vertices.push_back({n * 0.5f, n, {u, v}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // b is the vertex straight above a. With 8 segments a row is 9 long, so r = 1, s = 2 gives a
      // = 11 and b = 20. At the poles one triangle of each cell collapses to no area and draws
      // nothing.
      const std::uint32_t a = r * row + s, b = a + row;
      m.indices.insert(m.indices.end(), {a, b + 1, a + 1, a, b, b + 1});
    }
}

// One triangle with its own face normal (the low-poly look), wound to face away from the
// origin: every shape built with it is convex around its origin.
void flatTri(MeshData& m, const Vec3& a, Vec3 b, Vec3 c) {
  // The three corners must not lie on one line: the cross product would be zero and the normal not
  // a number.
  Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  // a + b + c is three times the triangle's centre, so a negative dot product means the normal
  // points inwards. Swapping two corners turns the winding along with the normal, which leaves
  // callers free to list corners in either order.
  if (glm::dot(n, a + b + c) < 0) {
    std::swap(b, c);
    n = -n;
  }
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  // The texture is projected along Y, with x and z from -0.5..0.5 mapped to 0..1.
  m.vertices.push_back({a, n, Vec2(a.x + 0.5f, a.z + 0.5f)});
  m.vertices.push_back({b, n, Vec2(b.x + 0.5f, b.z + 0.5f)});
  m.vertices.push_back({c, n, Vec2(c.x + 0.5f, c.z + 0.5f)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// An icosahedron of radius 0.5 with its vertices nudged in and out a little: a crown that
// reads as foliage, 20 faces. `lumps` 0 gives the regular solid.
void crown(MeshData& m, float lumps) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  Vec3 v[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  const float bump[12] = {1.0f, 0.92f, 0.95f, 1.04f, 1.06f, 0.97f, 0.9f, 1.05f, 0.93f, 1.02f, 1.07f, 0.96f};
  // `lumps` scales how far each bump departs from 1: at lumps = 1 a bump of 1.07 puts the corner
  // at radius 0.535, and 0.9 puts it at 0.45.
  for (int i = 0; i < 12; ++i) v[i] = glm::normalize(v[i]) * 0.5f * (1.0f + (bump[i] - 1.0f) * lumps);
  const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                        {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (const auto& tri : f) flatTri(m, v[tri[0]], v[tri[1]], v[tri[2]]);
}

// Radius 0.5, height 1 along +Y, base at y = -0.5, `sides` flat faces.
void cone(MeshData& m, int sides) {
  const Vec3 apex(0, 0.5f, 0), bottom(0, -0.5f, 0);
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vec3 p0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
    // The wall and the base piece of each side both go through flatTri, so 8 sides make 16
    // separately shaded triangles.
    flatTri(m, p0, apex, p1);
    flatTri(m, p0, p1, bottom);
  }
}

// A flat disc of radius 0.5 on XZ facing +Y, in `rings` concentric bands: fog and light are
// worked out at the corners, so a big lake needs corners inside it too.
void disc(MeshData& m, int sides, int rings = 1) {
  const auto c = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({Vec3(0), Vec3(0, 1, 0), {0.5f, 0.5f}});
  for (int r = 1; r <= rings; ++r)
    for (int i = 0; i < sides; ++i) {
      const float a = 2 * kPi * i / sides, rad = 0.5f * float(r) / float(rings);
      const Vec3 p(rad * std::cos(a), 0, rad * std::sin(a));
      m.vertices.push_back({p, Vec3(0, 1, 0), Vec2(p.x, p.z) + 0.5f});
    }
  // Index of corner i on ring r, where r starts at 1 because the centre vertex comes before the
  // rings. The modulo joins the last sector to the first: with 24 sides at(2, 24) is the same
  // vertex as at(2, 0), c + 25.
  auto at = [&](int r, int i) { return c + 1 + std::uint32_t((r - 1) * sides + (i % sides)); };
  // The innermost band is a fan around the centre; the loop below joins each further ring to the
  // one inside it with two triangles per side.
  for (int i = 0; i < sides; ++i) m.indices.insert(m.indices.end(), {c, at(1, i + 1), at(1, i)});
  for (int r = 1; r < rings; ++r)
    for (int i = 0; i < sides; ++i)
      m.indices.insert(m.indices.end(), {at(r, i), at(r + 1, i + 1), at(r + 1, i), at(r, i), at(r, i + 1), at(r + 1, i + 1)});
}

// A repeatable value in -1..1 for a grid corner.
float jitter(std::uint32_t i, std::uint32_t j, std::uint32_t salt) {
  // Unsigned arithmetic wraps by definition, so the mixing gives the same value on every platform.
  // The low 16 bits, 0..65535, divided by 32767.5 give 0..2, hence -1..1 after the subtraction.
  std::uint32_t h = i * 374761393u + j * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffff) / 32767.5f - 1.0f;
}

// The 10 x 10 ground plane as cells x cells squares, texture repeated 10 times. Inner corners
// lean their normals a little, so the sun paints soft lighter and darker patches on the grass
// (the plane itself stays flat, and the edges stay level to meet whatever lies beside).
void plane(MeshData& m, int cells) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const auto n = std::uint32_t(cells);
  for (std::uint32_t j = 0; j <= n; ++j)
    for (std::uint32_t i = 0; i <= n; ++i) {
      const float u = 10.0f * float(i) / float(n), v = 10.0f * float(j) / float(n);
      const bool edge = i == 0 || j == 0 || i == n || j == n;
      // Different salts make the x and z leans independent. Each is at most 0.3 against an upright
      // 1, so a normal tilts by 23 degrees at the most.
      const Vec3 normal = edge ? Vec3(0, 1, 0) : glm::normalize(Vec3(0.3f * jitter(i, j, 1), 1.0f, 0.3f * jitter(i, j, 2)));
      // z falls as v grows, which makes the a, b, c, d order below counter-clockwise seen from
      // above. The UVs run from 0 to 10, so the texture has to be sampled with repeat wrapping.
      m.vertices.push_back({Vec3(u - 5.0f, 0, 5.0f - v), normal, Vec2(u, v)});
    }
  for (std::uint32_t j = 0; j < n; ++j)
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t a = base + j * (n + 1) + i, b = a + 1, d = a + n + 1, c = d + 1;
      m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
}

// A gentle mound: radius 0.5 on XZ, base at y = 0, top at y = 1, faceted.
void hill(MeshData& m, int rings, int sides) {
  // Odd rings are turned by half a side so the facets interlock. The cosine profile is level at
  // the top and at the rim: four rings give heights 1, 0.85, 0.5, 0.15 and 0.
  auto at = [&](int r, int s) {
    const float v = float(r) / rings;  // 0 at the top, 1 at the rim
    const float a = 2 * kPi * s / sides + (r % 2) * kPi / sides;
    const float rad = 0.5f * v;
    const float y = 0.5f * (1.0f + std::cos(v * kPi));
    return Vec3(rad * std::cos(a), y, rad * std::sin(a));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < sides; ++s) {
      const Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
      // Ring 0 has radius 0, so a and b are the same point there and a second triangle would have
      // no area for flatTri to take a normal from.
      if (r == 0) {
        flatTri(m, a, d, c);
      } else {
        flatTri(m, a, b, c);
        flatTri(m, b, d, c);
      }
    }
}

// A gabled roof 1 x 1 x 1: eaves at y = -0.5 on both X sides, ridge at y = 0.5 along Z.
void roof(MeshData& m) {
  const Vec3 l0(-0.5f, -0.5f, -0.5f), l1(-0.5f, -0.5f, 0.5f), r0(0.5f, -0.5f, -0.5f), r1(0.5f, -0.5f, 0.5f);
  const Vec3 t0(0, 0.5f, -0.5f), t1(0, 0.5f, 0.5f);
  // Two slopes, two gable ends and the underside, eight triangles in all; flatTri settles which
  // way each one faces.
  flatTri(m, l0, l1, t1), flatTri(m, l0, t1, t0);
  flatTri(m, r1, r0, t0), flatTri(m, r1, t0, t1);
  flatTri(m, l1, r1, t1), flatTri(m, r0, l0, t0);
  flatTri(m, l0, r0, r1), flatTri(m, l0, r1, l1);
}

// Baked occlusion by height: a shape's foot (y = -0.5) keeps `foot` of the sky, its top all of
// it, and faces turned to the ground a little less again.
void footAo(MeshData& m, float foot, float bottom = -0.5f, float top = 0.5f) {
  for (MeshVertex& v : m.vertices) {
    const float up = std::clamp((v.position.y - bottom) / (top - bottom), 0.0f, 1.0f);
    v.ao = foot + (1.0f - foot) * std::sqrt(up);
    if (v.normal.y < -0.5f) v.ao *= 0.9f;
  }
}

// The right half of a car's section, from the middle of the floor round to the middle of the
// roof, in a 1 x 1 square; `ao` is the occlusion of the corner (the skirt's foot and the floor
// see little sky).
struct SectionPoint {
  float x, y, ao;
};
constexpr SectionPoint kSection[] = {{0.0f, -0.5f, 0.35f},  {0.47f, -0.5f, 0.45f}, {0.5f, -0.36f, 0.74f},
                                     {0.5f, -0.05f, 0.92f}, {0.5f, 0.24f, 1.0f},   {0.485f, 0.33f, 1.0f},
                                     {0.45f, 0.405f, 1.0f}, {0.38f, 0.46f, 1.0f},  {0.26f, 0.492f, 1.0f},
                                     {0.0f, 0.5f, 1.0f}};
constexpr int kHalf = int(std::size(kSection));

// The whole section as a closed ring: the right half up, the left half back down.
std::vector<SectionPoint> sectionRing() {
  std::vector<SectionPoint> ring(std::begin(kSection), std::end(kSection));
  for (int i = kHalf - 2; i >= 1; --i) ring.push_back({-kSection[i].x, kSection[i].y, kSection[i].ao});
  return ring;
}

// How a cab end narrows and drops towards its tip: the section's width and its height over the
// floor at t (0 where it meets the body, 1 at the tip), and where its glass is.
struct NoseStyle {
  float widthLoss, widthPower;    // width at t: 1 - widthLoss * t^widthPower
  float heightLoss, heightPower;  // height at t: 1 - heightLoss * t^heightPower
  float glassFrom, glassTo;       // the windows' stretch of t
  float glassLow, glassHigh;      // and of the section's y
  bool frontGlass;                // a windscreen on the tip's face as well
};
const NoseStyle* noseStyle(const std::string& name) {
  static const NoseStyle blunt{0.05f, 1.0f, 0.12f, 1.0f, 0.3f, 0.95f, -0.05f, 0.24f, true};
  static const NoseStyle sloped{0.12f, 2.0f, 0.42f, 1.5f, 0.25f, 0.8f, -0.05f, 0.5f, false};
  static const NoseStyle pointed{0.5f, 2.0f, 0.68f, 1.3f, 0.2f, 0.6f, 0.24f, 0.5f, false};
  if (name == "nose1") return &blunt;
  if (name == "nose2") return &sloped;
  if (name == "nose3") return &pointed;
  return nullptr;
}

struct Station {
  float z, width, height;  // the section's place along Z and its scale
};

Vec3 onSection(const SectionPoint& p, const Station& s) {
  return Vec3(p.x * s.width, -0.5f + (p.y + 0.5f) * s.height, s.z);
}

// A flat triangle facing away from `inside`, with the occlusion of its corners.
void facingTri(MeshData& m, const Vec3& inside, Vec3 a, Vec3 b, Vec3 c, float aa, float ab, float ac, float lift = 0.0f) {
  Vec3 n = glm::cross(b - a, c - a);
  if (glm::length(n) < 1e-9f) return;
  n = glm::normalize(n);
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
    std::swap(b, c);
    std::swap(ab, ac);
    n = -n;
  }
  a += n * lift, b += n * lift, c += n * lift;
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, Vec2(a.z + 0.5f, a.y + 0.5f), aa});
  m.vertices.push_back({b, n, Vec2(b.z + 0.5f, b.y + 0.5f), ab});
  m.vertices.push_back({c, n, Vec2(c.z + 0.5f, c.y + 0.5f), ac});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// The section swept through `stations`; `keep` picks the pieces (by station pair and section
// segment) and `lift` moves them out along their normal.
template <class Keep>
void sweep(MeshData& m, const std::vector<Station>& stations, Keep keep, float lift = 0.0f) {
  const std::vector<SectionPoint> ring = sectionRing();
  const std::size_t n = ring.size();
  for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
    const Station &s0 = stations[k], &s1 = stations[k + 1];
    const Vec3 inside(0, -0.5f + 0.25f * (s0.height + s1.height), 0.5f * (s0.z + s1.z));
    for (std::size_t j = 0; j < n; ++j) {
      const SectionPoint &p = ring[j], &q = ring[(j + 1) % n];
      if (!keep(k, p, q)) continue;
      const Vec3 a = onSection(p, s0), b = onSection(q, s0), c = onSection(q, s1), d = onSection(p, s1);
      facingTri(m, inside, a, b, c, p.ao, q.ao, q.ao, lift);
      facingTri(m, inside, a, c, d, p.ao, q.ao, p.ao, lift);
    }
  }
}

// The section's face at a station, as a fan round its middle.
void sectionCap(MeshData& m, const Station& s, float facing, float ao) {
  const std::vector<SectionPoint> ring = sectionRing();
  const Vec3 mid(0, -0.5f + 0.5f * s.height, s.z);
  const Vec3 inside = mid - Vec3(0, 0, facing);
  for (std::size_t j = 0; j < ring.size(); ++j)
    facingTri(m, inside, mid, onSection(ring[j], s), onSection(ring[(j + 1) % ring.size()], s), ao, ao, ao);
}

// The roof's grey over the upper curve of the body, a hair outside it.
void carRoof(MeshData& m) {
  const std::vector<Station> ends = {{-0.5f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}};
  sweep(m, ends, [](std::size_t, const SectionPoint& p, const SectionPoint& q) { return std::min(p.y, q.y) >= 0.4f; },
        0.008f);
}

void carBody(MeshData& m) {
  const std::vector<Station> ends = {{-0.5f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}};
  sweep(m, ends, [](std::size_t, const SectionPoint&, const SectionPoint&) { return true; });
  // The ends face the next car across the gangway: in its shade.
  sectionCap(m, ends[0], -1.0f, 0.8f);
  sectionCap(m, ends[1], 1.0f, 0.8f);
}

std::vector<Station> noseStations(const NoseStyle& st) {
  std::vector<Station> out;
  const int steps = 6;
  for (int k = 0; k <= steps; ++k) {
    const float t = float(k) / steps;
    out.push_back({-0.5f + t, 1.0f - st.widthLoss * std::pow(t, st.widthPower),
                   1.0f - st.heightLoss * std::pow(t, st.heightPower)});
  }
  return out;
}

void nose(MeshData& m, const NoseStyle& st) {
  const std::vector<Station> s = noseStations(st);
  sweep(m, s, [](std::size_t, const SectionPoint&, const SectionPoint&) { return true; });
  sectionCap(m, s.back(), 1.0f, 1.0f);
}

// The windows of a cab end, a hair outside its surface so that they never fight it for depth.
void noseGlass(MeshData& m, const NoseStyle& st) {
  constexpr float kLift = 0.012f;
  const std::vector<Station> s = noseStations(st);
  const float steps = float(s.size() - 1);
  sweep(m, s, [&](std::size_t k, const SectionPoint& p, const SectionPoint& q) {
    const float t = (float(k) + 0.5f) / steps;
    return t >= st.glassFrom && t <= st.glassTo && std::min(p.y, q.y) >= st.glassLow &&
           std::max(p.y, q.y) <= st.glassHigh + 1e-4f;
  }, kLift);
  if (st.frontGlass) {
    const Station& tip = s.back();
    const SectionPoint corners[4] = {{-0.4f, 0.02f, 1}, {0.4f, 0.02f, 1}, {0.4f, 0.36f, 1}, {-0.4f, 0.36f, 1}};
    Vec3 c[4];
    for (int i = 0; i < 4; ++i) c[i] = onSection(corners[i], tip) + Vec3(0, 0, kLift);
    const Vec3 inside = Vec3(0, 0, tip.z - 1.0f);
    facingTri(m, inside, c[0], c[1], c[2], 1, 1, 1);
    facingTri(m, inside, c[0], c[2], c[3], 1, 1, 1);
  }
}

// A hipped roof 1 x 1 x 1: eaves all round at y = -0.5, a ridge along Z at y = 0.5 half as
// long as the roof.
void hipRoof(MeshData& m) {
  const Vec3 a(-0.5f, -0.5f, -0.5f), b(0.5f, -0.5f, -0.5f), c(0.5f, -0.5f, 0.5f), d(-0.5f, -0.5f, 0.5f);
  const Vec3 r0(0, 0.5f, -0.25f), r1(0, 0.5f, 0.25f);
  flatTri(m, a, d, r1), flatTri(m, a, r1, r0);  // the long sides
  flatTri(m, c, b, r0), flatTri(m, c, r0, r1);
  flatTri(m, b, a, r0), flatTri(m, d, c, r1);   // the hipped ends
  flatTri(m, a, b, c), flatTri(m, a, c, d);
}

}  // namespace

NoseTip noseTip(const std::string& name) {
  const NoseStyle* st = noseStyle(name);
  if (!st) return {};
  return {1.0f - st->widthLoss, 1.0f - st->heightLoss};
}

std::string lowDetailMesh(const std::string& name) {
  if (name == "sphere") return "sphere~lo";
  if (name == "cylinder") return "cylinder~lo";
  if (name == "crown") return "crown~lo";
  if (name == "hill") return "hill~lo";
  if (name == "disc") return "disc~lo";
  return {};
}

bool buildMergedMesh(const std::vector<MeshPart>& parts, bool lowDetail, float smallest, MeshData& out,
                     std::string* unknown) {
  out = MeshData{};
  bool ok = true;
  std::vector<std::pair<std::string, MeshData>> built;  // by mesh name; a car uses a handful
  for (const MeshPart& p : parts) {
    const Vec3 ax(p.local[0]), ay(p.local[1]), az(p.local[2]);
    if (lowDetail && std::max({glm::length(ax), glm::length(ay), glm::length(az)}) < smallest) continue;
    std::string name = p.mesh;
    if (lowDetail)
      if (std::string lo = lowDetailMesh(name); !lo.empty()) name = std::move(lo);
    auto it = std::find_if(built.begin(), built.end(), [&](const auto& b) { return b.first == name; });
    if (it == built.end()) {
      MeshData d;
      if (!buildNamedMesh(name, d)) {
        if (ok && unknown) *unknown = p.mesh;
        ok = false;
        continue;
      }
      built.emplace_back(name, std::move(d));
      it = built.end() - 1;
    }
    const MeshData& d = it->second;
    // Normals go through the cofactor matrix (the inverse transpose times the determinant, so
    // turned round for a mirroring part); a mirroring part also turns its triangles round, so
    // they still face out.
    const glm::mat3 m3(p.local);
    const bool mirrored = glm::determinant(m3) < 0.0f;
    const float sign = mirrored ? -1.0f : 1.0f;
    const glm::mat3 cof(sign * glm::cross(m3[1], m3[2]), sign * glm::cross(m3[2], m3[0]), sign * glm::cross(m3[0], m3[1]));
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (MeshVertex v : d.vertices) {
      v.position = Vec3(p.local * Vec4(v.position, 1.0f));
      const Vec3 n = cof * v.normal;
      const float len = glm::length(n);
      v.normal = len > 0.0f ? n / len : Vec3(0, 1, 0);
      v.color = v.color * p.color;
      out.vertices.push_back(v);
    }
    for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
      const std::uint32_t a = base + d.indices[i], b = base + d.indices[i + 1], c = base + d.indices[i + 2];
      if (mirrored) out.indices.insert(out.indices.end(), {a, c, b});
      else out.indices.insert(out.indices.end(), {a, b, c});
    }
  }
  return ok;
}

// Sorts whole triangles into grid x grid cells over XZ by their centres. None is cut or doubled,
// so a piece may reach slightly past its cell, and corners on a border are copied into each piece
// that uses them. Empty cells are dropped, so a position in the result doesn't tell the cell.
std::vector<MeshData> splitIntoTiles(const MeshData& m, int grid) {
  std::vector<MeshData> out;
  if (m.vertices.empty() || grid < 1) return out;
  Vec2 lo(m.vertices[0].position.x, m.vertices[0].position.z), hi = lo;
  for (const MeshVertex& v : m.vertices) {
    lo = glm::min(lo, Vec2(v.position.x, v.position.z));
    hi = glm::max(hi, Vec2(v.position.x, v.position.z));
  }
  // A mesh with no extent along X or Z would otherwise divide by zero below.
  const Vec2 size = glm::max(hi - lo, Vec2(1e-6f));
  std::vector<MeshData> tiles(std::size_t(grid) * std::size_t(grid));
  std::vector<std::vector<std::uint32_t>> remap(tiles.size());  // old corner -> new, per piece
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t tri[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
    // A triangle that names a missing vertex is left out rather than read out of bounds.
    if (tri[0] >= m.vertices.size() || tri[1] >= m.vertices.size() || tri[2] >= m.vertices.size()) continue;
    const Vec3 c = (m.vertices[tri[0]].position + m.vertices[tri[1]].position + m.vertices[tri[2]].position) / 3.0f;
    // For x from -5 to 5 and grid 4, a centre at x = 1.2 gives 2.48, column 2. The clamp keeps a
    // centre on the far edge, which would give 4, in the last column.
    const int i = std::clamp(int((c.x - lo.x) / size.x * float(grid)), 0, grid - 1);
    const int j = std::clamp(int((c.z - lo.y) / size.y * float(grid)), 0, grid - 1);
    const std::size_t k = std::size_t(j) * std::size_t(grid) + std::size_t(i);
    MeshData& tile = tiles[k];
    std::vector<std::uint32_t>& map = remap[k];
    // A table has one entry per source vertex, so it is made when the cell gets its first
    // triangle; UINT32_MAX marks a vertex not yet copied.
    if (map.empty()) map.assign(m.vertices.size(), UINT32_MAX);
    for (std::uint32_t v : tri) {
      if (map[v] == UINT32_MAX) {
        map[v] = std::uint32_t(tile.vertices.size());
        tile.vertices.push_back(m.vertices[v]);
      }
      tile.indices.push_back(map[v]);
    }
  }
  for (MeshData& tile : tiles)
    if (!tile.indices.empty()) out.push_back(std::move(tile));
  return out;
}

void appendBox(MeshData& m, const Vec3& c, const Vec3& ax, const Vec3& ay, const Vec3& az, const Vec3& h,
               unsigned faces) {
  const Vec3 x = ax * h.x, y = ay * h.y, z = az * h.z;
  const Vec2 uv(1.0f);
  if (faces & kPlusX) addQuad(m, c + x - y - z, c + x + y - z, c + x + y + z, c + x - y + z, ax, uv);
  if (faces & kMinusX) addQuad(m, c - x - y + z, c - x + y + z, c - x + y - z, c - x - y - z, -ax, uv);
  if (faces & kPlusY) addQuad(m, c - x + y - z, c - x + y + z, c + x + y + z, c + x + y - z, ay, uv);
  if (faces & kMinusY) addQuad(m, c - x - y + z, c - x - y - z, c + x - y - z, c + x - y + z, -ay, uv);
  if (faces & kPlusZ) addQuad(m, c + x - y + z, c + x + y + z, c - x + y + z, c - x - y + z, az, uv);
  if (faces & kMinusZ) addQuad(m, c - x - y - z, c - x + y - z, c + x + y - z, c + x - y - z, -az, uv);
}

bool buildNamedMesh(const std::string& name, MeshData& out) {
  out = MeshData{};
  if (name == "box" || name == "cube") {
    appendBox(out, Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0.5f));
    footAo(out, 0.7f);
  } else if (name == "carbody") {
    carBody(out);
  } else if (name == "carroof") {
    carRoof(out);
  } else if (const NoseStyle* st = noseStyle(name)) {
    nose(out, *st);
  } else if (name.size() > 6 && name.compare(name.size() - 6, 6, "~glass") == 0 && noseStyle(name.substr(0, name.size() - 6))) {
    noseGlass(out, *noseStyle(name.substr(0, name.size() - 6)));
  } else if (name == "cylinder") {
    cylinder(out, 24);
  } else if (name == "cylinder~lo") {
    cylinder(out, 8);
  } else if (name == "sphere") {
    sphere(out, 12, 24);
  } else if (name == "sphere~lo") {
    sphere(out, 5, 8);
  } else if (name == "crown") {
    crown(out, 1.0f);
    footAo(out, 0.55f);
  } else if (name == "crown~lo") {
    const Vec3 p[6] = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}};
    const int f[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    for (const auto& t : f) flatTri(out, p[t[0]], p[t[1]], p[t[2]]);
    footAo(out, 0.55f);
  } else if (name == "cone") {
    cone(out, 8);
    footAo(out, 0.6f);
  } else if (name == "disc") {
    disc(out, 24, 4);
  } else if (name == "patch") {
    disc(out, 20);
  } else if (name == "disc~lo") {
    disc(out, 16);
  } else if (name == "blob") {
    disc(out, 16);
  } else if (name == "hill") {
    hill(out, 4, 12);
  } else if (name == "hill~lo") {
    hill(out, 2, 6);
  } else if (name == "roof") {
    roof(out);
    footAo(out, 0.7f);
  } else if (name == "hip") {
    hipRoof(out);
    footAo(out, 0.7f);
  } else if (name == "slab") {
    appendBox(out, Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0.5f));
  } else if (name == "plane") {
    // Six cells to each of the renderer's ground pieces. Finer cells only made smaller patches,
    // and thousands of sliver triangles towards the horizon cost software GL a third of a frame.
    plane(out, 36);
  } else if (name == "quad") {
    addQuad(out, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), Vec3(-0.5f, 0.5f, 0),
            Vec3(0, 0, 1), Vec2(1.0f));
    addQuad(out, Vec3(0.5f, -0.5f, 0), Vec3(-0.5f, -0.5f, 0), Vec3(-0.5f, 0.5f, 0), Vec3(0.5f, 0.5f, 0),
            Vec3(0, 0, -1), Vec2(1.0f));
  } else {
    return false;
  }
  return true;
}

namespace {

// One straight piece from a to b; `carry` is the distance to the next sleeper on entry and
// on return. `ends`: kMinusZ when the track starts here, kPlusZ when it ends here.
void trackSegment(const Vec3& a, const Vec3& b, const TrackShape& s, float& carry, MeshData& rails,
                  MeshData& sleepers, MeshData* bed, unsigned ends) {
  // Rails and bed overlap their neighbours and stand on the sleepers and the ground; sleepers
  // lie on the bed.
  const unsigned lengthwise = kPlusX | kMinusX | kPlusY | ends, sleeper = kAllFaces & ~kMinusY;
  const float len = glm::length(b - a);
  if (len < 1e-4f) return;
  const Vec3 fwd = (b - a) / len;
  Vec3 side = glm::cross(Vec3(0, 1, 0), fwd);
  side = glm::length(side) < 1e-4f ? Vec3(1, 0, 0) : glm::normalize(side);
  const Vec3 up = glm::normalize(glm::cross(fwd, side));
  const Vec3 mid = (a + b) * 0.5f;
  const float railY = s.sleeperHeight + s.railHeight * 0.5f;
  // Rails overlap a little at the joints so bends show no gaps.
  const Vec3 railHalf(s.railWidth * 0.5f, s.railHeight * 0.5f, len * 0.5f + s.railWidth);
  for (float sign : {-1.0f, 1.0f})
    appendBox(rails, mid + side * (sign * s.gauge * 0.5f) + up * railY, side, up, fwd, railHalf, lengthwise);
  if (bed) {
    const float bedHalfW = s.sleeperLength * 0.5f + s.bedMargin;
    appendBox(*bed, mid + up * (s.bedHeight * 0.5f - 0.03f), side, up, fwd,
              Vec3(bedHalfW, s.bedHeight * 0.5f, len * 0.5f + 0.3f), lengthwise);
  }
  float d = carry;
  for (; d < len; d += std::max(0.05f, s.sleeperSpacing))
    appendBox(sleepers, a + fwd * d + up * (s.sleeperHeight * 0.5f), side, up, fwd,
              Vec3(s.sleeperLength * 0.5f, s.sleeperHeight * 0.5f, s.sleeperWidth * 0.5f), sleeper);
  carry = d - len;
}

// The end faces segment i of n shows.
unsigned endFaces(std::size_t i, std::size_t n, bool loop) {
  if (loop) return 0;
  return (i == 0 ? unsigned(kMinusZ) : 0u) | (i + 1 == n ? unsigned(kPlusZ) : 0u);
}

}  // namespace

void buildTrack(const std::vector<Vec3>& nodes, bool loop, const TrackShape& s, MeshData& rails, MeshData& sleepers) {
  rails = MeshData{};
  sleepers = MeshData{};
  if (nodes.size() < 2) return;
  std::vector<Vec3> pts = nodes;
  if (loop) pts.push_back(nodes.front());
  float carry = 0.0f;  // distance along the track to the next sleeper, [world units]
  for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    trackSegment(pts[i], pts[i + 1], s, carry, rails, sleepers, nullptr, endFaces(i, pts.size() - 1, loop));
}

std::vector<TrackChunk> buildTrackChunks(const std::vector<Vec3>& nodes, bool loop, const TrackShape& s,
                                         float chunkLength) {
  std::vector<TrackChunk> out;
  if (nodes.size() < 2) return out;
  std::vector<Vec3> pts = nodes;
  if (loop) pts.push_back(nodes.front());
  float carry = 0.0f, along = 0.0f;  // [world units]
  out.emplace_back();
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    if (along >= chunkLength) {
      out.emplace_back();
      along = 0.0f;
    }
    TrackChunk& c = out.back();
    trackSegment(pts[i], pts[i + 1], s, carry, c.rails, c.sleepers, &c.bed, endFaces(i, pts.size() - 1, loop));
    along += glm::length(pts[i + 1] - pts[i]);
  }
  return out;
}

}  // namespace engine
