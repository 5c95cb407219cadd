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

constexpr int kAtlasSize = 1024;   // [px], one channel
constexpr int kFontRows = 768;     // rows given to the font
constexpr int kCell = 128;         // sprite mask cells in two rows along the bottom, [px]
constexpr int kCellsPerRow = kAtlasSize / kCell;
constexpr float kSolid = -1.0f;    // texture coordinate of a quad that reads no texel
constexpr float kMinTextPx = 14.0f;    // [px] on screen, the smallest text drawn where it fits
constexpr float kCornerRadius = 12.0f;  // [reference px], the theme's rounded corner
// The "rounded" mask's corner: a 22.4 texel arc one texel in from the cell's edge, inside the
// outer 32 texels that the nine-part drawing keeps unstretched.
constexpr float kCornerTexels = 32.0f, kCornerArc = 23.4f;

// Atlas cells in order; the index is the Sprite.
const char* const kSprites[] = {"",     "round", "rounded", "ring",    "pause",       "brake", "horn",
                                "camera", "star", "padlock", "speaker", "speaker_off", "lever", "arc", "needle"};
constexpr int kSpriteCount = int(sizeof kSprites / sizeof kSprites[0]);
static_assert(kSpriteCount <= 2 * kCellsPerRow, "the sprite rows are full");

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

bool hasHandle(const GameObject& o) {
  for (GameObject* c : o.children())
    if (c->name() == "Handle" || hasHandle(*c)) return true;
  return false;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

UiRenderer::~UiRenderer() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

bool UiRenderer::init() {
  program_ = gl::program("interface", kVs, kFs);
  if (!program_) return false;
  screenLoc_ = glGetUniformLocation(program_, "uScreen");

  std::vector<std::uint8_t> atlas(std::size_t(kAtlasSize) * kAtlasSize, 0);
  const std::string path = Font::findSystemFont();
  if (path.empty() || !font_.load(path, atlas, kAtlasSize, kAtlasSize, kFontRows))
    Log::warn("render: no DejaVu Sans font found (install fonts-dejavu-core); text is not drawn");
  std::vector<std::uint8_t> mask;
  for (int i = 0; i < kSpriteCount; ++i) {
    buildSpriteMask(kSprites[i], kCell, mask);
    const int row = kFontRows + (i / kCellsPerRow) * kCell, col = (i % kCellsPerRow) * kCell;
    for (int y = 0; y < kCell; ++y)
      std::copy_n(&mask[std::size_t(y) * kCell], kCell, &atlas[std::size_t(row + y) * kAtlasSize + col]);
  }
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::begin() {
  verts_.clear();
  glyphs_ = 0;
}

void UiRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c) {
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
  u0 = (col + inset) / kAtlasSize;
  u1 = u0 + ((col + kCell - inset) / kAtlasSize - u0) * fill;
  v0 = (row + inset) / kAtlasSize;
  v1 = (row + kCell - inset) / kAtlasSize;
}

void UiRenderer::nineSlice(const Rect& r, const Color& c, Sprite s, float corner) {
  const float col = float((s % kCellsPerRow) * kCell), row = float(kFontRows + (s / kCellsPerRow) * kCell);
  const float in = 0.5f, k = kCornerTexels, n = float(kCell);
  const float us[4] = {(col + in) / kAtlasSize, (col + k) / kAtlasSize, (col + n - k) / kAtlasSize, (col + n - in) / kAtlasSize};
  const float vs[4] = {(row + in) / kAtlasSize, (row + k) / kAtlasSize, (row + n - k) / kAtlasSize, (row + n - in) / kAtlasSize};
  const float xs[4] = {r.min.x, r.min.x + corner, r.max.x - corner, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + corner, r.max.y - corner, r.max.y};  // bottom up
  for (int j = 0; j < 3; ++j)    // bands from the bottom: mask rows from the bottom up
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && s == Rounded) solid(xs[1], ys[1], xs[2], ys[2], c);  // inside the corners' arcs
      else quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[2 - j], us[i + 1], vs[3 - j], c);
    }
}

void UiRenderer::rect(const Rect& r, const Color& c, Sprite s, float fill) {
  if (c.a <= 0.0f) return;
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  if (s == Rounded && fill >= 1.0f && corner_ > 0.0f) {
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
  if (radians == 0.0f || !std::isfinite(radians)) return rect(r, c, s, fill);
  if (c.a <= 0.0f) return;
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  float u0, v0, u1, v1;
  cell(s, fill, u0, v0, u1, v1);
  if (s == Plain) u0 = v0 = u1 = v1 = kSolid;
  const float x1 = r.min.x + (r.max.x - r.min.x) * fill;
  const float cs = std::cos(radians), sn = std::sin(radians);
  const std::array<std::uint8_t, 4> rgba{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  auto corner = [&](float x, float y, float u, float v) {
    const float dx = x - pivot.x, dy = y - pivot.y;
    return Vertex{pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs, u, v, {rgba[0], rgba[1], rgba[2], rgba[3]}};
  };
  const Vertex a = corner(r.min.x, r.min.y, u0, v1), b = corner(x1, r.min.y, u1, v1);
  const Vertex t = corner(x1, r.max.y, u1, v0), d = corner(r.min.x, r.max.y, u0, v0);
  verts_.insert(verts_.end(), {a, b, t, a, t, d});
}

// Lines: explicit breaks, then word wrap at the rectangle's width.
void UiRenderer::wrap(const std::string& s, float width, float k, std::vector<std::vector<std::uint32_t>>& lines,
                      std::vector<float>& widths) const {
  lines.assign(1, {});
  widths.assign(1, 0.0f);
  const std::vector<std::uint32_t> cps = Font::decode(s);
  std::size_t i = 0;
  while (i < cps.size()) {
    if (cps[i] == '\n') {
      lines.emplace_back();
      widths.push_back(0);
      ++i;
      continue;
    }
    std::size_t j = i;  // one word and the spaces after it
    while (j < cps.size() && cps[j] != '\n' && cps[j] != ' ') ++j;
    while (j < cps.size() && cps[j] == ' ') ++j;
    float w = 0;
    for (std::size_t t = i; t < j; ++t) w += font_.glyph(cps[t])->advance * k;
    if (!lines.back().empty() && widths.back() + w > width + 0.5f) {
      while (!lines.back().empty() && lines.back().back() == ' ') {
        widths.back() -= font_.glyph(' ')->advance * k;
        lines.back().pop_back();
      }
      lines.emplace_back();
      widths.push_back(0);
    }
    lines.back().insert(lines.back().end(), cps.begin() + long(i), cps.begin() + long(j));
    widths.back() += w;
    i = j;
  }
}

bool UiRenderer::fits(const std::string& s, const Rect& r, float sizePx) const {
  const float k = sizePx / Font::kBakedSize;
  std::vector<std::vector<std::uint32_t>> lines;
  std::vector<float> widths;
  wrap(s, r.size().x, k, lines, widths);
  const float space = font_.glyph(' ')->advance * k;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float w = widths[i];
    for (std::size_t t = lines[i].size(); t > 0 && lines[i][t - 1] == ' '; --t) w -= space;
    if (w > r.size().x + 0.5f) return false;
  }
  return font_.lineHeight() * k * float(lines.size()) <= r.size().y + 0.5f;
}

void UiRenderer::text(const std::string& s, const Rect& r, float sizePx, int alignment, const Color& c) {
  if (!font_.loaded() || s.empty() || sizePx <= 0 || c.a <= 0) return;
  const float k = sizePx / Font::kBakedSize;
  std::vector<std::vector<std::uint32_t>> lines;
  std::vector<float> widths;
  wrap(s, r.size().x, k, lines, widths);
  const int row = alignment / 3, col = alignment % 3;
  const float lh = font_.lineHeight() * k;
  const float blockH = lh * float(lines.size());
  float top = row == 0 ? r.max.y : row == 1 ? r.center().y + blockH * 0.5f : r.min.y + blockH;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    float lineW = widths[li];
    for (std::size_t t = lines[li].size(); t > 0 && lines[li][t - 1] == ' '; --t) lineW -= font_.glyph(' ')->advance * k;
    float x = col == 0 ? r.min.x : col == 1 ? r.center().x - lineW * 0.5f : r.max.x - lineW;
    const float base = std::round(top - font_.ascent() * k - lh * float(li));
    x = std::round(x);
    for (std::uint32_t cp : lines[li]) {
      const Glyph* g = font_.glyph(cp);
      if (cp != ' ') {
        quad(x + g->x0 * k, base - g->y1 * k, x + g->x1 * k, base - g->y0 * k, g->u0, g->v0, g->u1, g->v1, c);
        ++glyphs_;
      }
      x += g->advance * k;
    }
  }
}

UiRenderer::Sprite UiRenderer::spriteFor(const std::string& name) {
  if (name == "circle" || name == "knob") return Round;
  for (int i = 0; i < kSpriteCount; ++i)
    if (name == kSprites[i]) return i;
  warnOnce("sprite:" + name, "render: unknown sprite '" + name + "', drawn as a plain rectangle");
  return Plain;
}

void UiRenderer::warnOnce(const std::string& key, const std::string& line) {
  if (warned_.insert(key).second) Log::warn(line);
}

void UiRenderer::defaultSlider(const UiNode& n, float scale) {
  const Slider& s = *n.slider;
  const bool horizontal = s.direction == Slider::LeftToRight || s.direction == Slider::RightToLeft;
  const bool reversed = s.direction == Slider::RightToLeft || s.direction == Slider::TopToBottom;
  const float dim = s.interactable ? 1.0f : 0.5f;
  const Rect r = n.rect;
  const int a = horizontal ? 0 : 1, b = 1 - a;
  const float cross = r.size()[b];
  const float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  Rect track = r;
  track.min[b] = r.center()[b] - cross * 0.2f;
  track.max[b] = r.center()[b] + cross * 0.2f;
  rect(track, Color(0.18f, 0.19f, 0.22f, 0.9f * dim), Rounded);
  Rect fill = track;
  const float at = r.min[a] + r.size()[a] * (reversed ? 1.0f - t : t);
  if (reversed) fill.min[a] = at; else fill.max[a] = at;
  rect(fill, Color(0.30f, 0.62f, 0.95f, dim), Plain);
  const float d = std::max(cross, 8.0f * scale);
  Rect h;
  h.min[a] = at - d * 0.5f;
  h.max[a] = at + d * 0.5f;
  h.min[b] = r.center()[b] - d * 0.5f;
  h.max[b] = r.center()[b] + d * 0.5f;
  rect(h, Color(0.97f, 0.97f, 0.97f, dim), Round);
}

void UiRenderer::widgets(const std::vector<UiNode>& nodes, float scale) {
  corner_ = kCornerRadius * scale * kCornerTexels / kCornerArc;
  for (const UiNode& n : nodes) {
    const GameObject& o = *n.object;
    const Button* btn = o.getComponent<Button>();
    const Image* img = o.getComponent<Image>();
    if (n.slider && &n.slider->gameObject() == &o && n.slider->enabled() && !hasHandle(o)) defaultSlider(n, scale);
    if (img && img->enabled()) {
      Color c = img->color;
      if (btn && btn->enabled()) c *= btn->currentTint();
      if (img->rotation != 0.0f) {
        const RectTransform* rt = o.getComponent<RectTransform>();
        const Vec2 pivotAt = n.rect.min + n.rect.size() * (rt ? rt->pivot : Vec2(0.5f));
        rect(n.rect, c, spriteFor(img->sprite), img->fillAmount, pivotAt, glm::radians(img->rotation));
      } else {
        rect(n.rect, c, spriteFor(img->sprite), img->fillAmount);
      }
    } else if (btn && btn->enabled()) {
      rect(n.rect, Color(0.92f, 0.93f, 0.95f, 1.0f) * btn->currentTint(), Rounded);
    }
    if (const Text* t = o.getComponent<Text>(); t && t->enabled()) {
      int align = t->alignment;
      if (align < 0 || align > 8) {
        const Scene* sc = o.scene();
        warnOnce("align:" + o.path(), (sc ? sc->name() : std::string("?")) + ": " + o.path() +
                                          ": Text.alignment: " + std::to_string(align) + " is outside 0..8, using 4");
        align = 4;
      }
      float size = float(t->fontSize) * scale;
      // Small print stays readable on a small window: up to kMinTextPx where the box holds it.
      if (size < kMinTextPx && font_.loaded() && !t->text.empty()) {
        float f = kMinTextPx;
        while (f > size && !fits(t->text, n.rect, f)) f -= 1.0f;
        size = std::max(size, f);
      }
      // Large text grows as far as the label's rectangle still holds it, so no layout breaks.
      if (largeText_ && font_.loaded() && !t->text.empty()) {
        for (float f = UiOptions::kLargeText; f > 1.0f; f -= 0.05f)
          if (fits(t->text, n.rect, size * f)) {
            size *= f;
            break;
          }
      }
      text(t->text, n.rect, size, align, t->color);
    }
  }
}

void UiRenderer::flush(int width, int height) {
  if (verts_.empty() || !program_) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenLoc_, float(width), float(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * sizeof(Vertex)), verts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace engine
