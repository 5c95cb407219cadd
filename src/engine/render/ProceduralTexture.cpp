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

bool buildSpriteMask(const std::string& name, int size, std::vector<std::uint8_t>& out) {
  out.assign(std::size_t(size) * size, 0);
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
