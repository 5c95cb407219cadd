#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

void addQuad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n, Vec2 uvScale) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, Vec2(0, 0) * uvScale});
  m.vertices.push_back({b, n, Vec2(1, 0) * uvScale});
  m.vertices.push_back({c, n, Vec2(1, 1) * uvScale});
  m.vertices.push_back({d, n, Vec2(0, 1) * uvScale});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void cylinder(MeshData& m, int sides) {
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vec3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n0 = glm::normalize(p0), n1 = glm::normalize(p1);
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

void sphere(MeshData& m, int rings, int segments) {
  for (int r = 0; r <= rings; ++r) {
    const float v = float(r) / rings, phi = v * kPi;
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / segments, th = u * 2 * kPi;
      const Vec3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
      m.vertices.push_back({n * 0.5f, n, {u, v}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = r * row + s, b = a + row;
      m.indices.insert(m.indices.end(), {a, b + 1, a + 1, a, b, b + 1});
    }
}

}  // namespace

void appendBox(MeshData& m, const Vec3& c, const Vec3& ax, const Vec3& ay, const Vec3& az, const Vec3& h) {
  const Vec3 x = ax * h.x, y = ay * h.y, z = az * h.z;
  const Vec2 uv(1.0f);
  addQuad(m, c + x - y - z, c + x + y - z, c + x + y + z, c + x - y + z, ax, uv);     // +X
  addQuad(m, c - x - y + z, c - x + y + z, c - x + y - z, c - x - y - z, -ax, uv);    // -X
  addQuad(m, c - x + y - z, c - x + y + z, c + x + y + z, c + x + y - z, ay, uv);     // +Y
  addQuad(m, c - x - y + z, c - x - y - z, c + x - y - z, c + x - y + z, -ay, uv);    // -Y
  addQuad(m, c + x - y + z, c + x + y + z, c - x + y + z, c - x - y + z, az, uv);     // +Z
  addQuad(m, c - x - y - z, c - x + y - z, c + x + y - z, c + x - y - z, -az, uv);    // -Z
}

bool buildNamedMesh(const std::string& name, MeshData& out) {
  out = MeshData{};
  if (name == "box" || name == "cube") {
    appendBox(out, Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0.5f));
  } else if (name == "cylinder") {
    cylinder(out, 24);
  } else if (name == "sphere") {
    sphere(out, 12, 24);
  } else if (name == "plane") {
    addQuad(out, Vec3(-5, 0, 5), Vec3(5, 0, 5), Vec3(5, 0, -5), Vec3(-5, 0, -5), Vec3(0, 1, 0), Vec2(10.0f));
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

void buildTrack(const std::vector<Vec3>& nodes, bool loop, const TrackShape& s, MeshData& rails, MeshData& sleepers) {
  rails = MeshData{};
  sleepers = MeshData{};
  if (nodes.size() < 2) return;
  std::vector<Vec3> pts = nodes;
  if (loop) pts.push_back(nodes.front());
  float carry = 0.0f;  // distance along the track to the next sleeper, [world units]
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vec3 a = pts[i], b = pts[i + 1];
    const float len = glm::length(b - a);
    if (len < 1e-4f) continue;
    const Vec3 fwd = (b - a) / len;
    Vec3 side = glm::cross(Vec3(0, 1, 0), fwd);
    side = glm::length(side) < 1e-4f ? Vec3(1, 0, 0) : glm::normalize(side);
    const Vec3 up = glm::normalize(glm::cross(fwd, side));
    const Vec3 mid = (a + b) * 0.5f;
    const float railY = s.sleeperHeight + s.railHeight * 0.5f;
    // Rails overlap a little at the joints so bends show no gaps.
    const Vec3 railHalf(s.railWidth * 0.5f, s.railHeight * 0.5f, len * 0.5f + s.railWidth);
    for (float sign : {-1.0f, 1.0f})
      appendBox(rails, mid + side * (sign * s.gauge * 0.5f) + up * railY, side, up, fwd, railHalf);
    float d = carry;
    for (; d < len; d += std::max(0.05f, s.sleeperSpacing))
      appendBox(sleepers, a + fwd * d + up * (s.sleeperHeight * 0.5f), side, up, fwd,
                Vec3(s.sleeperLength * 0.5f, s.sleeperHeight * 0.5f, s.sleeperWidth * 0.5f));
    carry = d - len;
  }
}

}  // namespace engine
