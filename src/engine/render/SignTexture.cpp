#include "engine/render/SignTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

namespace {

// Drawn at kDrawSize and kept at half that: seen from the track a board's height spans fewer
// pixels than the texture has texels, so the full size only ever fed the smaller mipmaps.
constexpr int kDrawSize = 256;            // [px] square
constexpr int kSize = kDrawSize / 2;      // [px] square, as stored; mipmapped by the renderer
constexpr float kAspect = 16.0f / 3.0f;   // the board face, width over height
constexpr float kTextHeight = 0.55f;      // baked line height over the face height
constexpr float kTextWidth = 0.88f;       // the widest text over the face width
constexpr float kRim = 0.06f;             // white rim over the face height
constexpr std::uint8_t kBlue[3] = {26, 51, 115};
constexpr int kAtlasWidth = 1024, kAtlasHeight = 1024, kFontRows = 896;  // as the interface's

// The interface font baked into an atlas of its own (the renderer's lives on the GPU), kept only
// while boards are being made: a megabyte that a running level does not need.
struct SignFont {
  Font font;
  std::vector<std::uint8_t> atlas;
  SignFont() : atlas(std::size_t(kAtlasWidth) * kAtlasHeight, 0) {
    const std::string path = Font::findSystemFont();
    if (path.empty() || !font.load(path, atlas, kAtlasWidth, kAtlasHeight, kFontRows)) atlas.clear();
  }
  float coverage(float u, float v) const {  // bilinear, atlas coordinates
    const float x = u * kAtlasWidth - 0.5f, y = v * kAtlasHeight - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int px, int py) -> float {
      if (px < 0 || py < 0 || px >= kAtlasWidth || py >= kFontRows) return 0.0f;
      return atlas[std::size_t(py) * kAtlasWidth + px] / 255.0f;
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
  }
};

std::unique_ptr<SignFont> g_font;

const SignFont& signFont() {
  if (!g_font) g_font = std::make_unique<SignFont>();
  return *g_font;
}

// A glyph placed on the face, in face units (x across 0..kAspect, y down 0..1).
struct Placed {
  const Glyph* g;
  float x0, y0, x1, y1;
};

std::vector<Placed> layout(const Font& font, std::string_view text) {
  const std::vector<std::uint32_t> cps = Font::decode(text);
  float width = 0.0f;  // [baked px]
  for (std::uint32_t cp : cps)
    if (const Glyph* g = font.glyph(cp)) width += g->advance;
  if (width <= 0.0f) return {};
  const float k = std::min(kTextHeight / font.lineHeight(), kTextWidth * kAspect / width);  // face units per px
  // Centred both ways: the line box's middle on the face's middle.
  float pen = (kAspect - width * k) / 2;
  const float baseline = 0.5f - font.lineHeight() * k / 2 + font.ascent() * k;
  std::vector<Placed> out;
  for (std::uint32_t cp : cps) {
    const Glyph* g = font.glyph(cp);
    if (!g) continue;
    out.push_back({g, pen + g->x0 * k, baseline + g->y0 * k, pen + g->x1 * k, baseline + g->y1 * k});
    pen += g->advance * k;
  }
  return out;
}

float textCoverage(const SignFont& f, const std::vector<Placed>& glyphs, float x, float y) {
  float c = 0.0f;
  for (const Placed& p : glyphs) {
    if (x < p.x0 || x >= p.x1 || y < p.y0 || y >= p.y1) continue;
    const float u = p.g->u0 + (p.g->u1 - p.g->u0) * (x - p.x0) / (p.x1 - p.x0);
    const float v = p.g->v0 + (p.g->v1 - p.g->v0) * (y - p.y0) / (p.y1 - p.y0);
    c = std::max(c, f.coverage(u, v));
  }
  return c;
}

}  // namespace

bool buildSignTexture(const std::string& name, TextureImage& out) {
  const std::string_view prefix = kSignTexturePrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const SignFont& f = signFont();
  const std::vector<Placed> glyphs =
      f.atlas.empty() ? std::vector<Placed>{} : layout(f.font, std::string_view(name).substr(prefix.size()));
  std::vector<std::uint8_t> drawn(std::size_t(kDrawSize) * kDrawSize * 3);
  for (int row = 0; row < kDrawSize; ++row) {
    const float x = kAspect * (1.0f - (row + 0.5f) / kDrawSize);  // V runs right to left
    for (int col = 0; col < kDrawSize; ++col) {
      const float y = 1.0f - (col + 0.5f) / kDrawSize;  // U runs up
      const bool rim = y < kRim || y > 1 - kRim || x < kRim || x > kAspect - kRim;
      const float white = rim ? 1.0f : textCoverage(f, glyphs, x, y);
      std::uint8_t* px = &drawn[(std::size_t(row) * kDrawSize + col) * 3];
      for (int k = 0; k < 3; ++k)
        px[k] = static_cast<std::uint8_t>(std::lround(kBlue[k] + (255 - kBlue[k]) * std::clamp(white, 0.0f, 1.0f)));
    }
  }
  // Halved as the renderer's first mipmap would be: each texel the mean of two by two.
  out.size = kSize;
  out.rgba.assign(std::size_t(kSize) * kSize * 4, 255);
  for (int row = 0; row < kSize; ++row)
    for (int col = 0; col < kSize; ++col)
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (int dr = 0; dr < 2; ++dr)
          for (int dc = 0; dc < 2; ++dc)
            sum += drawn[(std::size_t(2 * row + dr) * kDrawSize + std::size_t(2 * col + dc)) * 3 + std::size_t(k)];
        out.rgba[(std::size_t(row) * kSize + col) * 4 + std::size_t(k)] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return true;
}

void releaseSignFont() { g_font.reset(); }

}  // namespace engine
