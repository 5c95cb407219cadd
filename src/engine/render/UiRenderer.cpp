/*
 * Collects the interface as coloured, textured triangles in one CPU vertex list and draws them
 * with a single call over a one-channel atlas that holds both glyphs and sprite masks. init()
 * builds the GL objects once; each frame then runs begin(), any number of rect(), text() and
 * widgets() calls, and flush(). widgets() turns laid-out nodes into rect() and text() calls, which
 * end in quads appended to verts_. Depth testing is off, so append order is stacking order.
 * Coordinates are screen pixels with y up.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/GlUtil.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;   // [px], one channel
constexpr int kGlyphPageRows = 256;  // [px] a page of glyphs: a 200 px glyph fits
constexpr int kGlyphPages = 4;
constexpr int kFontRows = kGlyphPageRows * kGlyphPages;  // rows given to the glyphs
constexpr int kCell = 128;         // sprite mask cells in two rows along the bottom, [px]
// 4 pages of 256 rows give 1024 glyph rows, and two mask rows of 128 bring the height to 1280.
constexpr int kAtlasHeight = kFontRows + 2 * kCell;
constexpr int kCellsPerRow = kAtlasWidth / kCell;
// The fragment shader tests only the sign of u, so a negative value in all corners keeps the
// interpolated u negative across the whole quad.
constexpr float kSolid = -1.0f;    // texture coordinate of a quad that reads no texel
constexpr float kCornerRadius = 12.0f;  // [reference px], the theme's rounded corner
// The "rounded" mask's corner: a 22.4 texel arc one texel in from the cell's edge, inside the
// outer 32 texels that the nine-part drawing keeps unstretched.
constexpr float kCornerTexels = 32.0f, kCornerArc = 23.4f;

// Atlas cells in order; the index is the Sprite.
const char* const kSprites[] = {"",     "round", "rounded", "ring",    "pause",       "brake", "horn",
                                "camera", "star", "padlock", "speaker", "speaker_off", "lever", "arc", "needle"};
constexpr int kSpriteCount = int(sizeof kSprites / sizeof kSprites[0]);
// Two rows of 1024 / 128 = 8 cells hold 16 sprites. A further row would also need a larger
// kAtlasHeight, since init() would otherwise copy masks past the end of the atlas.
static_assert(kSpriteCount <= 2 * kCellsPerRow, "the sprite rows are full");

// Maps pixels to clip space: with uScreen.x = 960, x = 0 gives -1, x = 480 gives 0 and x = 960
// gives 1. Y is not flipped, so y = 0 is the bottom edge.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// The mask scales alpha alone, which is why flush() blends with GL_SRC_ALPHA. textureLod names its
// level because implicit derivatives are undefined inside a branch that neighbouring pixels may
// take differently.
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
  // A solid quad (u < 0) reads no texel: filtered reads are most of what a pixel of the
  // interface costs software GL, and panels are mostly solid.
  float mask = vUv.x < 0.0 ? 1.0 : textureLod(uAtlas, vUv, 0.0).r;
  oColor = vec4(vColor.rgb, vColor.a * mask);
})";

// Searches the descendants at any depth, but not `o` itself. One match is enough to suppress the
// default slider drawing.
bool hasHandle(const GameObject& o) {
  for (GameObject* c : o.children())
    if (c->name() == "Handle" || hasHandle(*c)) return true;
  return false;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Handles still at 0 are skipped, so an object that never ran init() makes no GL call here. After
// init() the GL context must still be current.
UiRenderer::~UiRenderer() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

bool UiRenderer::init() {
  program_ = gl::program("interface", kVs, kFs);
  // Leaves the other handles at 0. flush() checks program_ and then draws nothing.
  if (!program_) return false;
  screenLoc_ = glGetUniformLocation(program_, "uScreen");

  // Glyph rows start at zero, meaning no coverage, until the glyph cache fills them.
  std::vector<std::uint8_t> atlas(std::size_t(kAtlasWidth) * kAtlasHeight, 0);
  std::vector<std::uint8_t> mask;
  for (int i = 0; i < kSpriteCount; ++i) {
    buildSpriteMask(kSprites[i], kCell, mask);
    // Sprite 9 lands in column 1 of the second row: col = 128, row = 1024 + 128 = 1152. cell() and
    // nineSlice() repeat this arithmetic and must change with it.
    const int row = kFontRows + (i / kCellsPerRow) * kCell, col = (i % kCellsPerRow) * kCell;
    for (int y = 0; y < kCell; ++y)
      std::copy_n(&mask[std::size_t(y) * kCell], kCell, &atlas[std::size_t(row + y) * kAtlasWidth + col]);
  }
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Mask rows are packed bytes, while GL assumes rows aligned to 4 bytes by default. This is
  // context state and stays set after init().
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
  // Only level 0 is uploaded. The default minifying filter expects mipmaps, and the texture would
  // be incomplete with it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The glyph pages take rows 0..1023, ending exactly where the sprite masks begin.
  glyphCache_.attach(atlas_, kAtlasWidth, kAtlasHeight, 0, kGlyphPageRows, kGlyphPages);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The pointer calls record the buffer bound at that moment in the vertex array, so vbo_ must be
  // bound first. Locations 0 to 2 match the layout qualifiers in kVs.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);
  return true;
}

// Must run once a frame before anything is added: flush() leaves verts_ as it is, so without this
// the previous frame's quads would be drawn again. It also advances the frame count by which the
// layout drops unused words.
void UiRenderer::begin() {
  verts_.clear();
  glyphs_ = 0;
  glyphCache_.newBatch();
  layout_.endFrame();
}

void UiRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c) {
  // Corner a is the lower left and takes v1, because mask rows run downwards while screen y runs
  // up. The two triangles a, b, cc and a, cc, d share the diagonal.
  const Vertex a{x0, y0, u0, v1, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};
  Vertex b = a, cc = a, d = a;
  b.x = x1, b.u = u1;
  cc.x = x1, cc.y = y1, cc.u = u1, cc.v = v0;
  d.y = y1, d.v = v0;
  verts_.insert(verts_.end(), {a, b, cc, a, cc, d});
}

void UiRenderer::solid(float x0, float y0, float x1, float y1, const Color& c) {
  quad(x0, y0, x1, y1, kSolid, kSolid, kSolid, kSolid, c);
}

// The sprite's atlas cell, its right edge cropped to `fill`.
void UiRenderer::cell(Sprite s, float fill, float& u0, float& v0, float& u1, float& v1) const {
  const float inset = 0.5f;  // texels: keep linear filtering inside the cell
  s = std::clamp(s, 0, kSpriteCount - 1);
  const float col = float((s % kCellsPerRow) * kCell), row = float(kFontRows + (s / kCellsPerRow) * kCell);
  u0 = (col + inset) / kAtlasWidth;
  // Crops rather than squeezes: with fill = 0.5 the quad is half as wide and reads the left half
  // of the cell, so the visible part keeps its shape.
  u1 = u0 + ((col + kCell - inset) / kAtlasWidth - u0) * fill;
  v0 = (row + inset) / kAtlasHeight;
  v1 = (row + kCell - inset) / kAtlasHeight;
}

// Cuts the rectangle at `corner` pixels and the cell at kCornerTexels from each edge. Corners keep
// their proportions, while edge bands stretch along one axis. The caller limits `corner` to half
// the shorter side, or the inner cuts would cross.
void UiRenderer::nineSlice(const Rect& r, const Color& c, Sprite s, float corner) {
  const float col = float((s % kCellsPerRow) * kCell), row = float(kFontRows + (s / kCellsPerRow) * kCell);
  const float in = 0.5f, k = kCornerTexels, n = float(kCell);
  const float us[4] = {(col + in) / kAtlasWidth, (col + k) / kAtlasWidth, (col + n - k) / kAtlasWidth,
                       (col + n - in) / kAtlasWidth};
  const float vs[4] = {(row + in) / kAtlasHeight, (row + k) / kAtlasHeight, (row + n - k) / kAtlasHeight,
                       (row + n - in) / kAtlasHeight};
  const float xs[4] = {r.min.x, r.min.x + corner, r.max.x - corner, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + corner, r.max.y - corner, r.max.y};  // bottom up
  for (int j = 0; j < 3; ++j)    // bands from the bottom: mask rows from the bottom up
    for (int i = 0; i < 3; ++i) {
      // Texture rows are taken in reverse: the bottom band j = 0 reads vs[2]..vs[3], the last rows
      // of the mask.
      if (i == 1 && j == 1 && s == Rounded) solid(xs[1], ys[1], xs[2], ys[2], c);  // inside the corners' arcs
      else quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[2 - j], us[i + 1], vs[3 - j], c);
    }
}

void UiRenderer::rect(const Rect& r, const Color& c, Sprite s, float fill) {
  if (c.a <= 0.0f) return;
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  // A partly filled rounded rectangle skips the nine parts and crops the stretched cell instead.
  // corner_ is 0 until widgets() first sets it, and later keeps its last value.
  if (s == Rounded && fill >= 1.0f && corner_ > 0.0f) {
    // At scale 1 corner_ is about 16.4 px. A 100 x 20 rectangle limits it to 10, which shrinks the
    // visible radius to about 7.3 px.
    const float corner = std::min(corner_, std::min(r.size().x, r.size().y) * 0.5f);
    if (corner > 0.0f) return nineSlice(r, c, s, corner);
  }
  const float x1 = r.min.x + (r.max.x - r.min.x) * fill;
  if (s == Plain) return solid(r.min.x, r.min.y, x1, r.max.y, c);
  float u0, v0, u1, v1;
  cell(s, fill, u0, v0, u1, v1);
  // quad() puts v0 (the mask's top row) at the top edge.
  quad(r.min.x, r.min.y, x1, r.max.y, u0, v0, u1, v1, c);
}

void UiRenderer::rect(const Rect& r, const Color& c, Sprite s, float fill, Vec2 pivot, float radians) {
  // Zero, NaN or infinite angles take the unrotated path, which also has the nine-part corners. A
  // turned rounded rectangle stretches its whole cell.
  if (radians == 0.0f || !std::isfinite(radians)) return rect(r, c, s, fill);
  if (c.a <= 0.0f) return;
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  float u0, v0, u1, v1;
  cell(s, fill, u0, v0, u1, v1);
  if (s == Plain) u0 = v0 = u1 = v1 = kSolid;
  // The crop comes before the turn, and the pivot does not depend on `fill`, so a changing fill
  // never shifts the rotated shape.
  const float x1 = r.min.x + (r.max.x - r.min.x) * fill;
  const float cs = std::cos(radians), sn = std::sin(radians);
  const std::array<std::uint8_t, 4> rgba{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  auto corner = [&](float x, float y, float u, float v) {
    const float dx = x - pivot.x, dy = y - pivot.y;
    // Standard counter-clockwise rotation with y up: at 90 degrees a point 10 px right of the
    // pivot moves to 10 px above it.
    return Vertex{pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs, u, v, {rgba[0], rgba[1], rgba[2], rgba[3]}};
  };
  const Vertex a = corner(r.min.x, r.min.y, u0, v1), b = corner(x1, r.min.y, u1, v1);
  const Vertex t = corner(x1, r.max.y, u1, v0), d = corner(r.min.x, r.max.y, u0, v0);
  verts_.insert(verts_.end(), {a, b, t, a, t, d});
}

Vec2 UiRenderer::measure(const std::string& s, float boxWidth, float sizePx) {
  const float size = std::max(1.0f, std::round(sizePx));
  float w = 0;
  // The half pixel keeps rounding from wrapping a line that just fits: a 100 px box at size 20
  // allows 5.025 size units. Rounding the size as text() does makes the measured and drawn breaks
  // agree.
  const std::vector<LaidLine>& lines = layout_.cachedLines(s, boxWidth > 0 ? (boxWidth + 0.5f) / size : 0.0f);
  for (const LaidLine& l : lines) w = std::max(w, l.width);
  return Vec2(w * size, fonts_.lineHeight() * size * float(lines.size()));
}

bool UiRenderer::fits(const std::string& s, const Rect& r, float sizePx) {
  const Vec2 m = measure(s, r.size().x, sizePx);
  return m.x <= r.size().x + 0.5f && m.y <= r.size().y + 0.5f;
}

void UiRenderer::text(const std::string& s, const Rect& r, float sizePx, int alignment, const Color& c) {
  // The negated comparison also rejects a NaN size.
  if (!fonts_.ok() || s.empty() || !(sizePx > 0) || c.a <= 0) return;
  // Whole pixels: the layout is measured at the size the glyphs are rasterised at.
  const float size = std::max(1.0f, std::round(sizePx));
  // Glyphs are rasterised no larger than kMaxSizePx. Beyond that k enlarges their quads, so at
  // twice the limit k = 2, while line positions still use the full size.
  const int raster = std::min(int(size), GlyphCache::kMaxSizePx);
  const float k = size / float(raster);  // 1 but for the largest text
  const std::vector<LaidLine>& lines = layout_.cachedLines(s, (r.size().x + 0.5f) / size);
  // Expects 0..8, which widgets() ensures for its labels. For example, 5 gives row 1 and column 2:
  // middle right.
  const int row = alignment / 3, col = alignment % 3;
  const float lh = fonts_.lineHeight() * size;
  const float blockH = lh * float(lines.size());
  // A block taller than the rectangle is not clipped. It runs out below when top-aligned, above
  // when bottom-aligned and equally on both sides when centred.
  const float top = row == 0 ? r.max.y : row == 1 ? r.center().y + blockH * 0.5f : r.min.y + blockH;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const LaidLine& line = lines[li];
    const float lineW = line.width * size;
    const float x = std::round(col == 0 ? r.min.x : col == 1 ? r.center().x - lineW * 0.5f : r.max.x - lineW);
    const float base = std::round(top - fonts_.ascent() * size - lh * float(li));
    for (const LaidGlyph& lg : line.glyphs) {
      const CachedGlyph* g = glyphCache_.get(lg.face, lg.index, raster);
      // A glyph without pixels adds no quad and is not counted. Its gap remains, since pen
      // positions come from the layout.
      if (!g || g->width == 0) continue;
      // Each glyph on whole pixels: its texels land one to one on the screen's.
      const float px = x + std::round(lg.x * size), py = base + std::round(lg.y * size);
      // left and top offset the bitmap's upper left corner from the pen, so the quad extends right
      // and down from there.
      const float x0 = px + float(g->left) * k, y1 = py + float(g->top) * k;
      quad(x0, y1 - float(g->height) * k, x0 + float(g->width) * k, y1, g->u0, g->v0, g->u1, g->v1, c);
      ++glyphs_;
    }
  }
}

// An empty name matches entry 0 and gives Plain without a warning.
UiRenderer::Sprite UiRenderer::spriteFor(const std::string& name) {
  if (name == "circle" || name == "knob") return Round;
  for (int i = 0; i < kSpriteCount; ++i)
    if (name == kSprites[i]) return i;
  warnOnce("sprite:" + name, "render: unknown sprite '" + name + "', drawn as a plain rectangle");
  return Plain;
}

void UiRenderer::warnOnce(const std::string& key, const std::string& line) {
  // insert() reports true only for a new key, so a problem met every frame is logged once per
  // renderer.
  if (warned_.insert(key).second) Log::warn(line);
}

void UiRenderer::defaultSlider(const UiNode& n, float scale) {
  const Slider& s = *n.slider;
  const bool horizontal = s.direction == Slider::LeftToRight || s.direction == Slider::RightToLeft;
  const bool reversed = s.direction == Slider::RightToLeft || s.direction == Slider::TopToBottom;
  const float dim = s.interactable ? 1.0f : 0.5f;
  const Rect r = n.rect;
  // a is the axis the handle moves along and b the one across it, so the same code serves both
  // orientations.
  const int a = horizontal ? 0 : 1, b = 1 - a;
  const float cross = r.size()[b];
  const float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  Rect track = r;
  track.min[b] = r.center()[b] - cross * 0.2f;
  track.max[b] = r.center()[b] + cross * 0.2f;
  rect(track, Color(0.18f, 0.19f, 0.22f, 0.9f * dim), Rounded);
  Rect fill = track;
  // For a reversed slider 200 px long starting at 100, t = 0.25 gives at = 100 + 200 * 0.75 = 250,
  // and the fill covers 250 to 300.
  const float at = r.min[a] + r.size()[a] * (reversed ? 1.0f - t : t);
  if (reversed) fill.min[a] = at; else fill.max[a] = at;
  rect(fill, Color(0.30f, 0.62f, 0.95f, dim), Plain);
  // The handle is as wide as the slider is thick, but at least 8 reference pixels. It is centred
  // on the value, so at either end half of it extends past the rectangle.
  const float d = std::max(cross, 8.0f * scale);
  Rect h;
  h.min[a] = at - d * 0.5f;
  h.max[a] = at + d * 0.5f;
  h.min[b] = r.center()[b] - d * 0.5f;
  h.max[b] = r.center()[b] + d * 0.5f;
  rect(h, Color(0.97f, 0.97f, 0.97f, dim), Round);
}

void UiRenderer::widgets(const std::vector<UiNode>& nodes, float scale) {
  // The arc fills 23.4 of the corner's 32 texels, so the corner cell must be larger than the
  // radius: 12 * 32 / 23.4 = 16.4 px shows a 12 px arc.
  corner_ = kCornerRadius * scale * kCornerTexels / kCornerArc;
  for (const UiNode& n : nodes) {
    const GameObject& o = *n.object;
    const Button* btn = o.getComponent<Button>();
    const Image* img = o.getComponent<Image>();
    // A node's slider may belong to another object, so the identity test draws it only at the node
    // that carries it.
    if (n.slider && &n.slider->gameObject() == &o && n.slider->enabled() && !hasHandle(o)) defaultSlider(n, scale);
    if (img && img->enabled()) {
      Color c = img->color;
      if (btn && btn->enabled()) c *= btn->currentTint();
      if (img->rotation != 0.0f) {
        const RectTransform* rt = o.getComponent<RectTransform>();
        // The pivot is a fraction of the rectangle: min (100, 50), size (80, 40) and pivot (0, 1)
        // give (100, 90).
        const Vec2 pivotAt = n.rect.min + n.rect.size() * (rt ? rt->pivot : Vec2(0.5f));
        rect(n.rect, c, spriteFor(img->sprite), img->fillAmount, pivotAt, glm::radians(img->rotation));
      } else {
        rect(n.rect, c, spriteFor(img->sprite), img->fillAmount);
      }
    } else if (btn && btn->enabled()) {
      rect(n.rect, Color(0.92f, 0.93f, 0.95f, 1.0f) * btn->currentTint(), Rounded);
    }
    // Text comes last within a node, so it lies over the node's own image or panel.
    if (const Text* t = o.getComponent<Text>(); t && t->enabled()) {
      int align = t->alignment;
      if (align < 0 || align > 8) {
        const Scene* sc = o.scene();
        warnOnce("align:" + o.path(), (sc ? sc->name() : std::string("?")) + ": " + o.path() +
                                          ": Text.alignment: " + std::to_string(align) + " is outside 0..8, using 4");
        align = 4;
      }
      // Small print raised towards 14 px, large text grown: where it still fits its box.
      const float size = placement_.drawnSize(*t, n.rect, scale, largeText_);
      text(t->text, n.rect, size, align, t->color);
    }
  }
}

void UiRenderer::flush(int width, int height) {
  if (verts_.empty() || !program_) return;
  glViewport(0, 0, width, height);
  // Vertices all have depth 0, so a depth test could hide them behind the scene. Only blending is
  // restored to off at the end; depth test, culling and scissor stay disabled for whatever draws
  // next.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so coverage accumulates in the target: 0.5 over 0.5 gives 0.75, where
  // GL_SRC_ALPHA would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenLoc_, float(width), float(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Each flush replaces the buffer's whole storage, so the batch may have any size from frame to
  // frame.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * sizeof(Vertex)), verts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace engine
