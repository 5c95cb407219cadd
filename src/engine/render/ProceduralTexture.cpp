#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cheap repeatable value noise: the same texture every run.
float hashNoise(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float smoothNoise(float x, float y, int period) {
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int ix, int iy) { return hashNoise(((ix % period) + period) % period, ((iy % period) + period) % period); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fractal(int x, int y, int size) {
  float v = 0, amp = 0.5f;
  for (int o = 0, cells = 4; o < 4; ++o, cells *= 2, amp *= 0.5f)
    v += amp * smoothNoise(float(x) * cells / size, float(y) * cells / size, cells);
  return v;
}

struct Rgb {
  float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

}  // namespace

bool buildProceduralTexture(const std::string& name, TextureImage& out) {
  const int n = 128;
  out.size = n;
  out.rgba.assign(std::size_t(n) * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float f = fractal(x, y, n);
      Rgb c{1, 1, 1};
      float alpha = 1.0f;
      if (name == "checker") {
        c = ((x / 16 + y / 16) % 2) ? Rgb{0.9f, 0.9f, 0.9f} : Rgb{0.35f, 0.35f, 0.35f};
      } else if (name == "meadow") {
        // Near white, so the ground keeps its own colour: soft lighter and darker patches.
        c = mix({0.84f, 0.86f, 0.80f}, {1.0f, 1.0f, 0.96f}, f * 0.8f + hashNoise(x, y) * 0.2f);
      } else if (name == "grass") {
        c = mix({0.22f, 0.42f, 0.12f}, {0.42f, 0.62f, 0.22f}, f);
      } else if (name == "water") {
        const float w = 0.5f + 0.5f * std::sin((x + 6 * f * n / 8) * 6.2831853f / 32.0f);
        c = mix({0.10f, 0.30f, 0.55f}, {0.30f, 0.55f, 0.78f}, 0.6f * w + 0.4f * f);
      } else if (name == "gravel") {
        c = mix({0.35f, 0.33f, 0.30f}, {0.70f, 0.67f, 0.62f}, hashNoise(x / 2, y / 2) * 0.6f + f * 0.4f);
      } else if (name == "asphalt") {
        c = mix({0.16f, 0.16f, 0.17f}, {0.32f, 0.32f, 0.33f}, hashNoise(x, y) * 0.5f + f * 0.5f);
      } else if (name == "wood") {
        const float ring = 0.5f + 0.5f * std::sin((x + 10 * f) * 6.2831853f / 16.0f);
        c = mix({0.40f, 0.25f, 0.12f}, {0.62f, 0.42f, 0.22f}, ring);
      } else if (name == "brick") {
        const int row = y / 16, off = (row % 2) * 16;
        const bool mortar = (y % 16) < 2 || ((x + off) % 32) < 2;
        c = mortar ? Rgb{0.75f, 0.73f, 0.70f} : mix({0.55f, 0.20f, 0.14f}, {0.70f, 0.32f, 0.22f}, f);
      } else if (name == "stripes") {
        c = ((x / 16) % 2) ? Rgb{1, 1, 1} : Rgb{0.1f, 0.1f, 0.1f};
      } else if (name == "road") {
        // Across U: edge lines near both sides, a dashed centre line along V.
        c = mix({0.19f, 0.20f, 0.22f}, {0.27f, 0.28f, 0.30f}, hashNoise(x, y) * 0.4f + f * 0.6f);
        const bool edge = (x >= 6 && x < 10) || (x >= n - 10 && x < n - 6);
        const bool dash = x >= n / 2 - 2 && x < n / 2 + 2 && (y % 64) < 36;
        if (edge || dash) c = Rgb{0.92f, 0.92f, 0.90f};
      } else if (name == "crossing") {
        // Planks across V with dark joints: the deck between and beside the rails.
        const bool joint = (y % 16) < 2;
        c = joint ? Rgb{0.18f, 0.16f, 0.14f} : mix({0.30f, 0.29f, 0.28f}, {0.40f, 0.39f, 0.37f}, f);
      } else if (name == "concrete") {
        const bool seam = (x % 64) < 1 || (y % 64) < 1;
        c = seam ? Rgb{0.55f, 0.54f, 0.52f} : mix({0.66f, 0.65f, 0.62f}, {0.78f, 0.77f, 0.74f}, f * 0.7f + hashNoise(x, y) * 0.3f);
      } else if (name == "blob") {
        // A soft round shadow: white, coverage in alpha.
        const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float t = std::clamp((r - 0.25f) / 0.72f, 0.0f, 1.0f);
        alpha = 1.0f - t * t * (3 - 2 * t);
      } else {
        return false;
      }
      std::uint8_t* p = &out.rgba[(std::size_t(y) * n + x) * 4];
      p[0] = std::uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255);
      p[1] = std::uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255);
      p[2] = std::uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255);
      p[3] = std::uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255);
    }
  return true;
}

namespace {
namespace icon {

// Icon shapes in cell units: u across, v down, both -1..1 (masks are stored top row first).
struct P {
  float u, v;
};
bool box(P p, float u0, float v0, float u1, float v1) { return p.u >= u0 && p.u <= u1 && p.v >= v0 && p.v <= v1; }
bool circle(P p, float cu, float cv, float r) { return (p.u - cu) * (p.u - cu) + (p.v - cv) * (p.v - cv) <= r * r; }
bool ringAt(P p, float cu, float cv, float r0, float r1) { return circle(p, cu, cv, r1) && !circle(p, cu, cv, r0); }
bool roundedBox(P p, float u0, float v0, float u1, float v1, float r) {
  const float cu = std::clamp(p.u, u0 + r, u1 - r), cv = std::clamp(p.v, v0 + r, v1 - r);
  return box(p, u0, v0, u1, v1) && circle(p, cu, cv, r);
}
// Inside the band between two lines through the origin at angles a0..a1 from +u, downwards +v.
bool sector(P p, float cu, float cv, float a0, float a1) {
  const float a = std::atan2(-(p.v - cv), p.u - cu);
  return a >= a0 && a <= a1;
}
bool segment(P p, P a, P b, float halfWidth) {
  const float du = b.u - a.u, dv = b.v - a.v;
  const float t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / (du * du + dv * dv), 0.0f, 1.0f);
  return circle(p, a.u + du * t, a.v + dv * t, halfWidth);
}
bool star(P p) {
  // Five points, the top one up: inside when on the inner side of every edge of the outline.
  P pts[10];
  for (int i = 0; i < 10; ++i) {
    // A full inner radius: a star that reads as one bold shape from across the room.
    const float a = -1.5707963f + 3.14159265f * float(i) / 5.0f, r = i % 2 ? 0.5f : 0.98f;
    pts[i] = {r * std::cos(a), r * std::sin(a) + 0.06f};
  }
  bool in = false;  // even-odd rule
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((pts[i].v > p.v) != (pts[j].v > p.v) &&
        p.u < (pts[j].u - pts[i].u) * (p.v - pts[i].v) / (pts[j].v - pts[i].v) + pts[i].u)
      in = !in;
  return in;
}
// The upper half of a dial around (0, 0.5): a rim with ten divisions, the ends and the middle
// marked longer.
bool dial(P p) {
  const float du = p.u, dv = 0.5f - p.v;  // up from the centre
  if (dv < -0.02f) return false;
  const float r = std::sqrt(du * du + dv * dv);
  if (r >= 0.90f && r <= 0.98f) return dv >= 0.0f;
  for (int k = 0; k <= 10; ++k) {
    const float a = 3.14159265f * (1.0f - float(k) / 10.0f);
    const bool major = k % 5 == 0;
    const float along = du * std::cos(a) + dv * std::sin(a), across = -du * std::sin(a) + dv * std::cos(a);
    if (along >= (major ? 0.68f : 0.79f) && along <= 0.92f && std::abs(across) <= (major ? 0.032f : 0.02f)) return true;
  }
  return false;
}
bool speakerBody(P p) {
  return box(p, -0.75f, -0.24f, -0.42f, 0.24f) || (p.u >= -0.42f && p.u <= 0.02f && std::abs(p.v) <= 0.24f + (p.u + 0.42f) * 1.1f);
}

bool insideIcon(const std::string& name, P p) {
  if (name == "pause") return box(p, -0.5f, -0.6f, -0.16f, 0.6f) || box(p, 0.16f, -0.6f, 0.5f, 0.6f);
  if (name == "brake") {
    // The brake lamp: an exclamation mark in a ring, with an arc on either side.
    const bool mark = segment(p, {0, -0.36f}, {0, 0.06f}, 0.1f) || circle(p, 0, 0.3f, 0.1f);
    const bool arcs = ringAt(p, 0, 0, 0.78f, 0.92f) && std::abs(p.u) > 0.62f;
    return mark || ringAt(p, 0, 0, 0.52f, 0.66f) || arcs;
  }
  if (name == "horn") {
    // Two sound waves off the bell, both inside the cell (a wider one was cut by its edge).
    const bool stem = box(p, -0.95f, -0.1f, -0.45f, 0.1f);
    const bool flare = p.u >= -0.45f && p.u <= 0.3f && std::abs(p.v) <= 0.1f + (p.u + 0.45f) * 0.62f;
    const bool bell = box(p, 0.3f, -0.6f, 0.44f, 0.6f);
    const bool waves = (ringAt(p, 0.18f, 0, 0.5f, 0.6f) || ringAt(p, 0.18f, 0, 0.7f, 0.8f)) &&
                       sector(p, 0.18f, 0, -0.7f, 0.7f) && p.u > 0.5f;
    return stem || flare || bell || waves;
  }
  if (name == "camera") {
    const bool body = roundedBox(p, -0.85f, -0.38f, 0.85f, 0.6f, 0.16f) || roundedBox(p, -0.38f, -0.6f, 0.14f, -0.3f, 0.08f);
    return body && !ringAt(p, 0, 0.1f, 0.14f, 0.36f);
  }
  if (name == "star") return star(p);
  if (name == "padlock") {
    const bool shackle = (ringAt(p, 0, -0.28f, 0.26f, 0.42f) && p.v <= -0.28f) ||
                         box(p, -0.42f, -0.28f, -0.26f, 0.0f) || box(p, 0.26f, -0.28f, 0.42f, 0.0f);
    const bool keyhole = circle(p, 0, 0.3f, 0.12f) || box(p, -0.05f, 0.3f, 0.05f, 0.55f);
    return shackle || (roundedBox(p, -0.62f, -0.04f, 0.62f, 0.8f, 0.12f) && !keyhole);
  }
  if (name == "speaker") {
    const bool waves = (ringAt(p, -0.1f, 0, 0.42f, 0.54f) || ringAt(p, -0.1f, 0, 0.7f, 0.82f)) && sector(p, -0.1f, 0, -0.8f, 0.8f);
    return speakerBody(p) || waves;
  }
  if (name == "speaker_off")
    return speakerBody(p) || segment(p, {0.3f, -0.3f}, {0.8f, 0.3f}, 0.08f) || segment(p, {0.3f, 0.3f}, {0.8f, -0.3f}, 0.08f);
  if (name == "lever") {
    // The throttle handle: a rounded grip, solid across the middle, two grooves either side.
    const float g = std::abs(p.v);
    const bool groove = std::abs(p.u) < 0.7f && (std::abs(g - 0.3f) < 0.07f || std::abs(g - 0.6f) < 0.07f);
    return roundedBox(p, -1.0f, -0.95f, 1.0f, 0.95f, 0.45f) && !groove;
  }
  if (name == "arc") return dial(p);
  if (name == "needle") {
    // A pointer, tip up, tapering from a broad foot.
    const float t = (p.v + 0.96f) / 1.92f;  // 0 at the tip, 1 at the foot
    return t >= 0.0f && t <= 1.0f && std::abs(p.u) <= 0.22f + 0.7f * t;
  }
  return false;
}

}  // namespace icon
}  // namespace

bool isIconSprite(const std::string& name) {
  for (const char* n : {"pause", "brake", "horn", "camera", "star", "padlock", "speaker", "speaker_off", "lever", "arc", "needle"})
    if (name == n) return true;
  return false;
}

bool buildSpriteMask(const std::string& name, int size, std::vector<std::uint8_t>& out) {
  out.assign(std::size_t(size) * size, 0);
  if (isIconSprite(name)) {
    // Coverage from 2 x 2 samples a pixel: smooth enough edges on shapes made of yes/no
    // tests, cheap enough for the start (the atlas is made before the first frame).
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 2; ++sy)
          for (int sx = 0; sx < 2; ++sx) {
            const float u = (float(x) + (float(sx) + 0.5f) / 2.0f) / float(size) * 2.0f - 1.0f;
            const float v = (float(y) + (float(sy) + 0.5f) / 2.0f) / float(size) * 2.0f - 1.0f;
            hits += icon::insideIcon(name, {u, v}) ? 1 : 0;
          }
        out[std::size_t(y) * size + x] = std::uint8_t(hits * 255 / 4);
      }
    return true;
  }
  const float h = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = x + 0.5f - h, py = y + 0.5f - h;
      float inside = 1.0f;  // signed distance based coverage, 1 px soft edge
      if (name.empty()) {
        inside = 1.0f;
      } else if (name == "round" || name == "circle" || name == "knob") {
        inside = std::clamp(h - 1.0f - std::sqrt(px * px + py * py) + 0.5f, 0.0f, 1.0f);
      } else if (name == "ring") {
        const float d = std::sqrt(px * px + py * py);
        inside = std::clamp(std::min(h - 1.0f - d, d - h * 0.7f) + 0.5f, 0.0f, 1.0f);
      } else if (name == "rounded") {
        const float r = h * 0.35f;
        const float qx = std::max(std::abs(px) - (h - 1.0f - r), 0.0f), qy = std::max(std::abs(py) - (h - 1.0f - r), 0.0f);
        inside = std::clamp(r - std::sqrt(qx * qx + qy * qy) + 0.5f, 0.0f, 1.0f);
      } else {
        return false;
      }
      out[std::size_t(y) * size + x] = std::uint8_t(inside * 255);
    }
  return true;
}

}  // namespace engine
