#include "engine/render/SignTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

// Drawn at kDrawSize and kept at half that: seen from the track a board's height spans fewer
// pixels than the texture has texels, so the full size only ever fed the smaller mipmaps.
constexpr int kDrawSize = 256;            // [px] square
constexpr int kSize = kDrawSize / 2;      // [px] square, as stored; mipmapped by the renderer
constexpr float kAspect = 16.0f / 3.0f;   // the board face, width over height
constexpr float kTextHeight = 0.55f;      // the text size over the face height
constexpr float kTextWidth = 0.88f;       // the widest text over the face width
constexpr float kRim = 0.06f;             // white rim over the face height
constexpr std::uint8_t kBlue[3] = {26, 51, 115};
// The name is drawn upright on a face kLineRows high (one row per texel across the face's
// height) and kLineCols wide, then read at each texel's centre.
constexpr int kLineRows = kDrawSize;
constexpr int kLineCols = int(kDrawSize * kAspect);

// The interface's fonts, opened only while boards are being made: a running level needs none.
struct SignFont {
  FontLibrary fonts;
  TextLayout layout{fonts};
};

std::unique_ptr<SignFont> g_font;

SignFont& signFont() {
  if (!g_font) g_font = std::make_unique<SignFont>();
  return *g_font;
}

// The name in white on black, shaped as the interface shapes text, centred on the face.
std::vector<float> drawName(SignFont& f, std::string_view text) {
  std::vector<float> ink(std::size_t(kLineRows) * kLineCols, 0.0f);
  if (!f.fonts.ok() || text.empty()) return ink;
  std::vector<LaidLine> lines;
  f.layout.lines(text, 0.0f, lines);
  if (lines.empty() || lines[0].width <= 0.0f) return ink;
  const LaidLine& line = lines[0];
  const float size = std::min(kTextHeight * kLineRows, kTextWidth * kLineCols / line.width);  // [px]
  const float left = (kLineCols - line.width * size) / 2;
  // The line box's middle on the face's middle.
  const float baseline = kLineRows / 2.0f - f.fonts.lineHeight() * size / 2 + f.fonts.ascent() * size;
  for (const LaidGlyph& g : line.glyphs) {
    FT_Face face = f.fonts.ftFace(g.face);
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size * f.fonts.emPerSize() * 64.0f)), 72, 72) != 0 ||
        FT_Load_Glyph(face, g.index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
      continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    const int x0 = int(std::lround(left + g.x * size)) + face->glyph->bitmap_left;
    const int y0 = int(std::lround(baseline - g.y * size)) - face->glyph->bitmap_top;
    for (int r = 0; r < int(bm.rows); ++r)
      for (int c = 0; c < int(bm.width); ++c) {
        const int x = x0 + c, y = y0 + r;
        if (x < 0 || y < 0 || x >= kLineCols || y >= kLineRows) continue;
        float& v = ink[std::size_t(y) * kLineCols + std::size_t(x)];
        v = std::max(v, bm.buffer[std::ptrdiff_t(r) * bm.pitch + c] / 255.0f);
      }
  }
  return ink;
}

// The ink at face point (x, y), read between the two nearest columns of its row.
float inkAt(const std::vector<float>& ink, float x, float y) {
  const int row = std::clamp(int(y * kLineRows), 0, kLineRows - 1);
  const float at = x * kLineRows - 0.5f;
  const int c0 = int(std::floor(at));
  const float f = at - float(c0);
  auto column = [&](int c) { return c < 0 || c >= kLineCols ? 0.0f : ink[std::size_t(row) * kLineCols + std::size_t(c)]; };
  return column(c0) * (1 - f) + column(c0 + 1) * f;
}

}  // namespace

bool buildSignTexture(const std::string& name, TextureImage& out) {
  const std::string_view prefix = kSignTexturePrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::vector<float> ink = drawName(signFont(), std::string_view(name).substr(prefix.size()));
  std::vector<std::uint8_t> drawn(std::size_t(kDrawSize) * kDrawSize * 3);
  for (int row = 0; row < kDrawSize; ++row) {
    const float x = kAspect * (1.0f - (row + 0.5f) / kDrawSize);  // V runs right to left
    for (int col = 0; col < kDrawSize; ++col) {
      const float y = 1.0f - (col + 0.5f) / kDrawSize;  // U runs up
      const bool rim = y < kRim || y > 1 - kRim || x < kRim || x > kAspect - kRim;
      const float white = rim ? 1.0f : inkAt(ink, x, y);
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
